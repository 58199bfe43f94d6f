#include "platform/qt/display.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <future>
#include <optional>
#include <string>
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
constexpr std::string_view kWaylandDefaultDisplay = "wayland-0";

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The value of a toolkit option given as "-name value" or "--name value"; the last one counts.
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

// A named platform is a list "name[:arguments];..." whose names are not case-sensitive.
std::vector<std::string> windowSystems(int argc, char** argv) {
    std::string named = option(argc, argv, "platform");
    if (named.empty())
        named = environment("QT_QPA_PLATFORM");
    if (named.empty()) {
        if (environment("XDG_SESSION_TYPE") == "wayland")
            return {"wayland", "xcb"};
        return {"xcb"};
    }
    std::vector<std::string> systems;
    std::string_view rest = named;
    while (!rest.empty()) {
        const std::string_view entry = rest.substr(0, rest.find(';'));
        rest.remove_prefix(std::min(rest.size(), entry.size() + 1));
        std::string name(entry.substr(0, entry.find(':')));
        std::ranges::transform(name, name.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (!name.empty())
            systems.push_back(std::move(name));
    }
    return systems;
}

enum class Reach : std::uint8_t { Reached, Unreached, Stalled, NotJudged };

struct Judgement {
    Reach reach = Reach::NotJudged;
    std::string why;
};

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

Judgement xServer(int argc, char** argv) {
    std::string display = option(argc, argv, "display");
    if (display.empty())
        display = environment("DISPLAY");
    if (display.empty())
        return {Reach::Unreached, "no display to show the window on: DISPLAY is not set"};
    const std::optional<bool> accepts = xServerAccepts(display);
    if (!accepts)
        return {Reach::Stalled, "display \"" + display + "\" did not answer within " +
                                    std::to_string(kXAnswerTime.count()) + " seconds"};
    if (!*accepts)
        return {Reach::Unreached, "cannot connect to display \"" + display + "\""};
    return {Reach::Reached, {}};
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
Judgement waylandCompositor() {
    if (!environment("WAYLAND_SOCKET").empty())
        return {Reach::Reached, {}};  // a connection handed down already open
    std::string display = environment("WAYLAND_DISPLAY");
    if (display.empty())
        display = kWaylandDefaultDisplay;
    std::string path = display;
    if (!display.starts_with('/')) {
        const std::string runtimeDir = environment("XDG_RUNTIME_DIR");
        if (runtimeDir.empty())
            return {Reach::Unreached,
                    "no Wayland display to show the window on: XDG_RUNTIME_DIR is not set"};
        path = runtimeDir + '/' + display;
    }
    if (!socketAnswers(path))
        return {Reach::Unreached, "cannot connect to Wayland display \"" + display + "\""};
    return {Reach::Reached, {}};
}

Judgement judge(const std::string& system, int argc, char** argv) {
    if (system == "xcb")
        return xServer(argc, argv);
    if (system.starts_with("wayland"))
        return waylandCompositor();
    return {};
}

}  // namespace

std::optional<std::string> unreachableDisplay(int argc, char** argv) {
    std::string reasons;
    for (const std::string& system : windowSystems(argc, argv)) {
        const Judgement judgement = judge(system, argc, argv);
        if (judgement.reach == Reach::Reached || judgement.reach == Reach::NotJudged)
            return std::nullopt;
        reasons += (reasons.empty() ? "" : "; ") + judgement.why;
        // Qt would wait on it for ever, whatever comes after it.
        if (judgement.reach == Reach::Stalled)
            return reasons;
    }
    if (reasons.empty())
        return std::nullopt;
    return reasons;
}

}  // namespace platform
