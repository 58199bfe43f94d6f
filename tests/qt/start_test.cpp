// The start routine as the program runs it: it makes its own application, so these tests run
// without the window tests' runner.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QIcon>
#include <QMainWindow>
#include <QSize>
#include <QString>
#include <cstdio>
#include <memory>
#include <string_view>

#include "platform/form/program.h"
#include "platform/qt/form.h"
#include "platform/runtime/seam.h"
#include "window/project.h"

namespace {

void expectTheProgramsIcon(const QIcon& icon, const char* where) {
    const QList<QSize> sizes = icon.availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(16, 16))) << where;
    EXPECT_TRUE(sizes.contains(QSize(32, 32))) << where;
    EXPECT_EQ(icon.pixmap(32, 32).toImage().pixelColor(14, 15), QColor(Qt::white)) << where;
}

// Looks at the icons once the window is built, then ends the program, so that the start
// routine returns. Were Load never delivered, the start routine would not return.
struct IconLook final : platform::FormObject {
    IconLook(platform::FormHost& form, platform::FormHost&) : self(form) {}

    bool raise(std::string_view, platform::Event event) override {
        if (event != platform::Event::Load)
            return false;
        expectTheProgramsIcon(QApplication::windowIcon(), "the application");
        expectTheProgramsIcon(dynamic_cast<platform::QtForm&>(self).window().windowIcon(),
                              "the window");
        self.end();
        return true;
    }

    platform::FormHost& self;
};

std::unique_ptr<platform::FormObject> createIconLook(platform::FormHost& self,
                                                     platform::FormHost& programForm1) {
    return std::make_unique<IconLook>(self, programForm1);
}

// The test's own, which the start routine puts back whichever way it returns.
void testMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

TEST(StartRoutine, ShowsTheProgramsIconAtBothSizes) {
    platform::ProjectHeader header = game::projectHeader();
    platform::FormDescriptor form1 = header.forms[0];
    form1.create = &createIconLook;
    header.forms = std::span(&form1, 1);
    char name[] = "nanten";
    char* argv[] = {name, nullptr};
    const QtMessageHandler before = qInstallMessageHandler(&testMessages);
    EXPECT_EQ(platform::ThunRTMain(header, 1, argv), 0);
    EXPECT_EQ(qInstallMessageHandler(before), &testMessages)
        << "the start routine left its message handler in place";
}

}  // namespace
