// The start routine as the program runs it: it makes its own application, so these tests run
// without the window tests' runner, each with a window object of its own in place of the game's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QElapsedTimer>
#include <QEvent>
#include <QIcon>
#include <QMainWindow>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <memory>
#include <span>
#include <string_view>

#include "platform/form/program.h"
#include "platform/qt/form.h"
#include "platform/qt/repaint_pacer.h"
#include "platform/runtime/seam.h"
#include "window/project.h"

namespace {

using namespace std::chrono_literals;

// Load comes at once; this only bounds a start routine that never delivers it.
constexpr std::chrono::milliseconds kLoadDeadline = 30s;
constexpr int kNoLoad = 2;
constexpr int kPaintRequests = 40;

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

// Counts the paints of the widget it watches.
class PaintCount final : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Once the shown window is exposed, asks for many small paints as fast as the event loop takes
// them, then ends the program. Paced, the window paints at most once a frame of its screen;
// unpaced, it would paint once for every request.
struct PaceLook final : platform::FormObject {
    explicit PaceLook(platform::FormHost& form) : self(dynamic_cast<platform::QtForm&>(form)) {}

    bool raise(std::string_view, platform::Event event) override {
        if (event != platform::Event::Load)
            return false;
        watch.loaded();
        QTimer::singleShot(0, [this] {
            look();
            self.end();
        });
        return true;
    }

    void look() {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&self.window()));
        QWidget& client = self.clientArea();
        PaintCount count;
        client.installEventFilter(&count);
        QElapsedTimer took;
        took.start();
        for (int i = 0; i < kPaintRequests; ++i) {
            client.update(QRect(10 * i, 0, 10, 10));
            QCoreApplication::processEvents();
        }
        const auto frame = platform::screenFrame(self.window());
        const auto frames = std::chrono::milliseconds(took.elapsed()) / frame;
        // One paint may open the span and a held one close it.
        EXPECT_LE(count.paints, frames + 2) << kPaintRequests << " requests in " << took.elapsed()
                                            << " ms, frames of " << frame.count() << " ms";
    }

    platform::QtForm& self;
    LoadWatch watch;
};

TEST(StartRoutine, PacesTheShownWindowsPaintingToItsScreensFrames) {
    EXPECT_EQ(startWith(&create<PaceLook>), 0);
}

}  // namespace
