#include <QApplication>
#include <QFileInfo>
#include <QString>
#include <QStringView>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// How Qt tells of a platform plugin it could not use, the plugin's name in quotes after it,
// and what that means in the program's words.
struct PluginFailure {
    QStringView qtSays;
    std::string_view meaning;
};

constexpr PluginFailure kPluginFailures[] = {
    {u"Could not find the Qt platform plugin", "is not available"},
    {u"Could not load the Qt platform plugin", "failed to start"},
};

std::optional<std::string> pluginFailure(const QString& message) {
    for (const PluginFailure& failure : kPluginFailures) {
        if (!message.startsWith(failure.qtSays))
            continue;
        const qsizetype open = message.indexOf(u'"', failure.qtSays.size());
        const qsizetype close = open < 0 ? -1 : message.indexOf(u'"', open + 1);
        if (close < 0)
            return std::nullopt;
        return "the platform plugin \"" + message.mid(open + 1, close - open - 1).toStdString() +
               "\" " + std::string(failure.meaning);
    }
    return std::nullopt;
}

// Qt ends in a fatal error, an abort, when no window system it tries starts (a platform plugin
// missing, a display gone since it was checked). Until the window shows, that is a failed
// start: one line, naming the plugins Qt could not use where it said so, and status 1. While
// the window system starts, Qt's other messages are held back, so that a failed start says no
// more; once it is up they follow. The handler before it comes back when the report goes.
class StartReport {
public:
    explicit StartReport(std::string program) : program_(std::move(program)) {
        inForce = this;
        previous_ = qInstallMessageHandler(&handle);
    }
    ~StartReport() {
        qInstallMessageHandler(previous_);
        inForce = nullptr;
    }
    StartReport(const StartReport&) = delete;
    StartReport& operator=(const StartReport&) = delete;

    // Prints what was held back, and from now on each message as it comes.
    void windowSystemStarted() {
        const std::scoped_lock lock(mutex_);
        holding_ = false;
        for (const std::string& line : held_)
            std::cerr << line << '\n';
        held_.clear();
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        const std::scoped_lock lock(inForce->mutex_);
        if (type == QtFatalMsg)
            inForce->endStart(message);
        if (!inForce->holding_) {
            std::cerr << qFormatLogMessage(type, context, message).toStdString() << '\n';
            return;
        }
        if (std::optional<std::string> failure = pluginFailure(message))
            inForce->pluginFailures_.push_back(std::move(*failure));
        inForce->held_.push_back(qFormatLogMessage(type, context, message).toStdString());
    }

    [[noreturn]] void endStart(const QString& fatal) const {
        std::string line;
        for (const std::string& failure : pluginFailures_)
            line += (line.empty() ? "" : "; ") + failure;
        if (line.empty())
            line = "the window system failed to start: " + fatal.section(u'\n', 0, 0).toStdString();
        std::cerr << program_ << ": " << line << std::endl;
        std::_Exit(1);
    }

    // Qt's message handler is a plain function, so it finds the report through this.
    static inline StartReport* inForce = nullptr;

    std::string program_;
    QtMessageHandler previous_ = nullptr;
    std::mutex mutex_;
    bool holding_ = true;
    std::vector<std::string> held_;
    std::vector<std::string> pluginFailures_;
};

}  // namespace

int ThunRTMain(const ProjectHeader& header, int argc, char** argv) {
    // A window whose description does not hold together is not built at all.
    std::optional<StartupWindow> startup = loadStartupWindow(header, std::cerr);
    if (!startup)
        return 1;
    const std::string program = programName(argc, argv);
    if (const auto problem = unreachableDisplay(argc, argv)) {
        std::cerr << program << ": " << *problem << '\n';
        return 1;
    }
    std::optional<StartReport> report(std::in_place, program);
    QApplication application(argc, argv);
    report->windowSystemStarted();
    applyHeader(application, header);

    QtForm form(std::move(startup->layout), startup->descriptor->create, std::cerr);
    form.load();
    // A Load procedure that ends the program leaves no window to show.
    if (form.ended())
        return 0;
    form.show();
    paceRepaints(form.window());
    report.reset();
    return QApplication::exec();
}

}  // namespace platform
