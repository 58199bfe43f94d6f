#include "platform/qt/display.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QPluginLoader>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <future>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace platform {
namespace {

// Long enough for a display forwarded over a slow link to answer its first request; short
// enough that the player hears of a stalled one soon.
constexpr std::chrono::seconds kXAnswerTime{5};
// What Qt starts on a Linux desktop when neither the session nor the user names a platform.
constexpr std::string_view kDefaultPlatform = "xcb";
constexpr std::string_view kWaylandDefaultDisplay = "wayland-0";
constexpr std::string_view kPlatformInterface =
    "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface";

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The value of a Qt option given as "-name value" or "--name value"; the last one counts.
std::string option(int argc, char** argv, std::string_view name) {
    std::string value;
    for (int i = 1; i + 1 < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg.starts_with("--"))
            arg.remove_prefix(1);
        if (arg.starts_with('-') && arg.substr(1) == name)
            value = argv[++i];
    }
    return value;
}

// Qt's own choice, in its order; each entry may carry ":arguments", and names are not
// case-sensitive.
std::vector<std::string> platformsToTry(int argc, char** argv) {
    std::string names(kDefaultPlatform);
    const std::string session = environment("XDG_SESSION_TYPE");
    if (session == "x11")
        names = "xcb";
    else if (session == "wayland")
        names = "wayland;" + names;
    if (const std::string named = environment("QT_QPA_PLATFORM"); !named.empty())
        names = named;
    if (const std::string named = option(argc, argv, "platform"); !named.empty())
        names = named;

    std::vector<std::string> platforms;
    for (const QString& entry : QString::fromStdString(names).split(u';', Qt::SkipEmptyParts)) {
        const QString name = entry.section(u':', 0, 0).toLower();
        if (!name.isEmpty())
            platforms.push_back(name.toStdString());
    }
    return platforms;
}

// Where Qt looks for platform plugins: a directory named for them alone first, then the
// "platforms" folder of every plugin directory.
QStringList platformPluginDirs(int argc, char** argv) {
    std::string direct = option(argc, argv, "platformpluginpath");
    if (direct.empty())
        direct = environment("QT_QPA_PLATFORM_PLUGIN_PATH");
    QStringList dirs;
    if (!direct.empty())
        dirs << QString::fromStdString(direct);
    for (const QString& path : QCoreApplication::libraryPaths())
        dirs << path + QStringLiteral("/platforms");
    return dirs;
}

// Reads each plugin's stored keys without loading it.
bool pluginAvailable(const QStringList& dirs, const QString& platform) {
    const QString interface =
        QString::fromUtf8(kPlatformInterface.data(), kPlatformInterface.size());
    for (const QString& dir : dirs) {
        for (const QFileInfo& file : QDir(dir).entryInfoList(QDir::Files)) {
            if (!QLibrary::isLibrary(file.fileName()))
                continue;
            const QJsonObject meta = QPluginLoader(file.absoluteFilePath()).metaData();
            if (!meta.value(u"IID").toString().startsWith(interface))
                continue;
            const QJsonArray keys = meta.value(u"MetaData").toObject().value(u"Keys").toArray();
            if (std::ranges::any_of(keys, [&](const QJsonValue& key) {
                    return key.toString().compare(platform, Qt::CaseInsensitive) == 0;
                }))
                return true;
        }
    }
    return false;
}

// xcb_connect waits for the server's reply without a limit, so it is made on a thread of its
// own, left behind should no reply come in time; the program ends soon after.
std::optional<bool> xServerAccepts(const std::string& display) {
    std::promise<bool> accepted;
    std::future<bool> answer = accepted.get_future();
    std::thread([display, accepted = std::move(accepted)]() mutable {
        xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
        const bool connected = xcb_connection_has_error(connection) == 0;
        xcb_disconnect(connection);
        accepted.set_value(connected);
    }).detach();
    if (answer.wait_for(kXAnswerTime) != std::future_status::ready)
        return std::nullopt;
    return answer.get();
}

std::optional<std::string> xServerProblem(int argc, char** argv) {
    std::string display = option(argc, argv, "display");
    if (display.empty())
        display = environment("DISPLAY");
    if (display.empty())
        return "no display to show the window on: DISPLAY is not set";
    const std::optional<bool> accepts = xServerAccepts(display);
    if (!accepts)
        return "display \"" + display + "\" did not answer within " +
               std::to_string(kXAnswerTime.count()) + " seconds";
    if (!*accepts)
        return "cannot connect to display \"" + display + "\"";
    return std::nullopt;
}

bool socketAnswers(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool connected =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

// Finds the compositor's socket as the Wayland client library does.
std::optional<std::string> waylandProblem() {
    if (!environment("WAYLAND_SOCKET").empty())
        return std::nullopt;  // a connection handed down already open
    std::string display = environment("WAYLAND_DISPLAY");
    if (display.empty())
        display = kWaylandDefaultDisplay;
    std::string path = display;
    if (!display.starts_with('/')) {
        const std::string runtimeDir = environment("XDG_RUNTIME_DIR");
        if (runtimeDir.empty())
            return "no Wayland display to show the window on: XDG_RUNTIME_DIR is not set";
        path = runtimeDir + '/' + display;
    }
    if (!socketAnswers(path))
        return "cannot connect to Wayland display \"" + display + "\"";
    return std::nullopt;
}

std::optional<std::string> platformProblem(const std::string& platform, const QStringList& dirs,
                                           int argc, char** argv) {
    if (!pluginAvailable(dirs, QString::fromStdString(platform)))
        return "the platform plugin \"" + platform + "\" is not available";
    if (platform == "xcb")
        return xServerProblem(argc, argv);
    if (platform.starts_with("wayland"))
        return waylandProblem();
    return std::nullopt;
}

}  // namespace

std::optional<std::string> unreachableDisplay(int argc, char** argv) {
    const std::vector<std::string> platforms = platformsToTry(argc, argv);
    if (platforms.empty())
        return "no platform to show the window on is named";
    const QStringList dirs = platformPluginDirs(argc, argv);
    std::string reasons;
    for (const std::string& platform : platforms) {
        const std::optional<std::string> problem = platformProblem(platform, dirs, argc, argv);
        if (!problem)
            return std::nullopt;
        reasons += (reasons.empty() ? "" : "; ") + *problem;
    }
    return reasons;
}

}  // namespace platform
