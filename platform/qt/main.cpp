#include <QApplication>
#include <QFileInfo>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <utility>

#include "platform/form/program.h"
#include "platform/qt/desktop.h"
#include "platform/qt/display.h"
#include "platform/qt/form.h"
#include "platform/qt/repaint_pacer.h"

namespace platform {
namespace {

std::string programName(int argc, char** argv) {
    if (argc < 1 || argv[0] == nullptr)
        return "nanten";
    return QFileInfo(QString::fromLocal8Bit(argv[0])).fileName().toStdString();
}

// Qt ends in a fatal error, an abort, when the window system it chose fails to start after
// all (a display gone since it was checked, a platform the check cannot judge). Until the
// window shows, that is a failed start: one line, and status 1.
void endFailedStart(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        std::cerr << qFormatLogMessage(type, context, message).toStdString() << '\n';
        return;
    }
    std::cerr << QCoreApplication::applicationName().toStdString()
              << ": the window system failed to start: "
              << message.section(u'\n', 0, 0).toStdString() << std::endl;
    std::_Exit(1);
}

// Puts back the message handler it replaced when it goes, whichever way that is.
class MessageHandlerScope {
public:
    explicit MessageHandlerScope(QtMessageHandler handler)
        : previous_(qInstallMessageHandler(handler)) {}
    ~MessageHandlerScope() { qInstallMessageHandler(previous_); }
    MessageHandlerScope(const MessageHandlerScope&) = delete;
    MessageHandlerScope& operator=(const MessageHandlerScope&) = delete;

private:
    QtMessageHandler previous_;
};

}  // namespace

int ThunRTMain(const ProjectHeader& header, int argc, char** argv) {
    // A window whose description does not hold together is not built at all.
    std::optional<StartupWindow> startup = loadStartupWindow(header, std::cerr);
    if (!startup)
        return 1;
    if (const auto problem = unreachableDisplay(argc, argv)) {
        std::cerr << programName(argc, argv) << ": " << *problem << '\n';
        return 1;
    }
    std::optional<MessageHandlerScope> failedStart(std::in_place, endFailedStart);
    QApplication application(argc, argv);
    applyHeader(application, header);

    QtForm form(std::move(startup->layout), startup->descriptor->create, std::cerr);
    form.load();
    // A Load procedure that ends the program leaves no window to show.
    if (form.ended())
        return 0;
    form.show();
    paceRepaints(form.window());
    failedStart.reset();
    return QApplication::exec();
}

}  // namespace platform
