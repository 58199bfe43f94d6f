// The start routine as the program runs it: it makes its own application, so these tests run
// without the window tests' runner, with a window object of their own in place of the game's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QIcon>
#include <QMainWindow>
#include <QObject>
#include <QSize>
#include <QString>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <memory>
#include <span>
#include <string_view>

#include "platform/form/program.h"
#include "platform/qt/form.h"
#include "platform/runtime/seam.h"
#include "window/project.h"

namespace {

using namespace std::chrono_literals;

// Load comes at once; this only bounds a start routine that never delivers it.
constexpr std::chrono::milliseconds kLoadDeadline = 30s;
constexpr int kNoLoad = 2;

// The test's own, which the start routine puts back whichever way it returns.
void testMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

template <typename Look>
std::unique_ptr<platform::FormObject> create(platform::FormHost& self, platform::FormHost&) {
    return std::make_unique<Look>(self);
}

// Runs the start routine on the game's header with another window object.
int startWith(std::unique_ptr<platform::FormObject> (*makeLook)(platform::FormHost&,
                                                                platform::FormHost&)) {
    platform::ProjectHeader header = game::projectHeader();
    platform::FormDescriptor form1 = header.forms[0];
    form1.create = makeLook;
    header.forms = std::span(&form1, 1);
    char name[] = "nanten";
    char* argv[] = {name, nullptr};
    const QtMessageHandler before = qInstallMessageHandler(&testMessages);
    const int status = platform::ThunRTMain(header, 1, argv);
    EXPECT_EQ(qInstallMessageHandler(before), &testMessages)
        << "the start routine left its message handler in place";
    return status;
}

// Made with the window object, before Load: were Load never delivered, the start routine would
// show the window and wait on it for ever; this ends it with a failure instead.
class LoadWatch {
public:
    LoadWatch() {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [] {
            ADD_FAILURE() << "Load was never delivered";
            QCoreApplication::exit(kNoLoad);
        });
        timer_.start(kLoadDeadline);
    }
    void loaded() { timer_.stop(); }

private:
    QTimer timer_;
};

void expectTheProgramsIcon(const QIcon& icon, const char* where) {
    const QList<QSize> sizes = icon.availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(16, 16))) << where;
    EXPECT_TRUE(sizes.contains(QSize(32, 32))) << where;
    EXPECT_EQ(icon.pixmap(32, 32).toImage().pixelColor(14, 15), QColor(Qt::white)) << where;
}

// Looks at the icons once the window is built, then ends the program in Load.
struct IconLook final : platform::FormObject {
    explicit IconLook(platform::FormHost& form) : self(form) {}

    bool raise(std::string_view, platform::Event event) override {
        if (event != platform::Event::Load)
            return false;
        watch.loaded();
        expectTheProgramsIcon(QApplication::windowIcon(), "the application");
        expectTheProgramsIcon(dynamic_cast<platform::QtForm&>(self).window().windowIcon(),
                              "the window");
        self.end();
        return true;
    }

    platform::FormHost& self;
    LoadWatch watch;
};

TEST(StartRoutine, ShowsTheProgramsIconAtBothSizes) {
    EXPECT_EQ(startWith(&create<IconLook>), 0);
}

}  // namespace
