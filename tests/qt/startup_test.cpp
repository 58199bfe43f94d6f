// The program itself. Started where no window can be shown, it says why in one line and ends
// with status 1, on its own and in time, instead of aborting with a core. Started under the
// offscreen platform with a driver loaded into it, it shows its window, plays and quits.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kDeadline = 5s;
// The program gives a display that does not answer a few seconds of its own.
constexpr auto kSilentDisplayDeadline = 10s;
// Far above the display numbers servers and the other tests take.
constexpr int kFirstSilentDisplay = 6000;
constexpr int kSilentDisplaysToTry = 1000;
// A whole start, a face's first moves and the quit, under a sanitizer on a busy machine.
constexpr auto kPlayDeadline = 60s;

// What decides where Qt shows a window; each case names its own.
constexpr std::string_view kWindowSystemVariables[] = {
    "DISPLAY",
    "WAYLAND_DISPLAY",
    "WAYLAND_SOCKET",
    "QT_QPA_PLATFORM",
    "XDG_SESSION_TYPE",
    "XDG_RUNTIME_DIR",
    "QT_QPA_PLATFORM_PLUGIN_PATH",
};

std::vector<std::string> environmentWith(const std::vector<std::string>& settings) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view name = std::string_view(*entry).substr(0, std::strcspn(*entry, "="));
        if (std::ranges::find(kWindowSystemVariables, name) == std::end(kWindowSystemVariables))
            result.emplace_back(*entry);
    }
    result.insert(result.end(), settings.begin(), settings.end());
    return result;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (std::string& s : strings)
        result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

struct Outcome {
    int status = 0;  // as waitpid gives it
    bool inTime = true;
    std::string errors;
};

// Runs the program with no input, collecting its standard error, and kills it at the deadline.
Outcome run(std::vector<std::string> args, std::vector<std::string> environment,
            std::chrono::seconds timeLimit = kDeadline) {
    int pipeEnds[2];
    EXPECT_EQ(::pipe2(pipeEnds, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    args.insert(args.begin(), NANTEN_PATH);
    const std::vector<char*> argv = pointers(args);
    const std::vector<char*> envp = pointers(environment);
    pid_t child = 0;
    const int spawned =
        ::posix_spawn(&child, NANTEN_PATH, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    Outcome outcome;
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << NANTEN_PATH << ": " << std::strerror(spawned);
        ::close(pipeEnds[0]);
        return outcome;
    }

    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    pollfd readable{pipeEnds[0], POLLIN, 0};
    char buffer[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left <= 0ms || ::poll(&readable, 1, static_cast<int>(left.count())) <= 0) {
            outcome.inTime = false;
            break;
        }
        const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        outcome.errors.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeEnds[0]);
    if (!outcome.inTime)
        ::kill(child, SIGKILL);
    ::waitpid(child, &outcome.status, 0);
    return outcome;
}

std::string howItEnded(int status) {
    if (WIFSIGNALED(status))
        return "killed by signal " + std::to_string(WTERMSIG(status));
    return "exit " + std::to_string(WEXITSTATUS(status));
}

// A display number no X server on this machine answers at.
std::string missingDisplay() {
    for (int n = 1000;; ++n) {
        const std::string number = std::to_string(n);
        if (!fs::exists("/tmp/.X11-unix/X" + number) && !fs::exists("/tmp/.X" + number + "-lock"))
            return ":" + number;
    }
}

// Takes the connection as an X server at ":n" would and never answers, as a stopped server or a
// stalled forwarded display does. It listens on the abstract socket the X library tries first,
// which is bound by one socket alone and leaves nothing behind on disk.
class SilentDisplay {
public:
    SilentDisplay() {
        for (int n = kFirstSilentDisplay; n < kFirstSilentDisplay + kSilentDisplaysToTry; ++n) {
            fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const std::string path = "/tmp/.X11-unix/X" + std::to_string(n);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path + 1, path.data(), path.size());
            const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + path.size());
            if (::bind(fd_, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
                ::listen(fd_, SOMAXCONN) == 0) {
                name_ = ":" + std::to_string(n);
                return;
            }
            ::close(fd_);
        }
        fd_ = -1;
    }
    ~SilentDisplay() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    SilentDisplay(const SilentDisplay&) = delete;
    SilentDisplay& operator=(const SilentDisplay&) = delete;

    // Empty when every number tried was taken.
    const std::string& name() const { return name_; }

private:
    int fd_ = -1;
    std::string name_;
};

struct Case {
    const char* what;
    std::vector<std::string> environment;
    std::vector<std::string> args;
    std::string line;
};

TEST(StartUp, WithoutAWindowSystemSaysWhyAndEndsWithStatusOne) {
    const fs::path runtimeDir =
        fs::temp_directory_path() / ("startup-" + std::to_string(::getpid()));
    fs::create_directories(runtimeDir);
    const std::string display = missingDisplay();
    const std::vector<Case> cases = {
        {"no display", {}, {}, "nanten: no display to show the window on: DISPLAY is not set"},
        {"a server that is not there",
         {"DISPLAY=" + display},
         {},
         "nanten: cannot connect to display \"" + display + "\""},
        {"a platform that does not exist",
         {"QT_QPA_PLATFORM=xyz"},
         {},
         "nanten: the platform plugin \"xyz\" is not available"},
        {"the command line names the platform",
         {"QT_QPA_PLATFORM=offscreen"},
         {"-platform", "xyz"},
         "nanten: the platform plugin \"xyz\" is not available"},
        {"a Wayland session without its compositor",
         {"XDG_SESSION_TYPE=wayland", "XDG_RUNTIME_DIR=" + runtimeDir.string()},
         {},
         "nanten: cannot connect to Wayland display \"wayland-0\"; "
         "no display to show the window on: DISPLAY is not set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome outcome = run(c.args, environmentWith(c.environment));
        EXPECT_TRUE(outcome.inTime);
        EXPECT_EQ(howItEnded(outcome.status), "exit 1");
        EXPECT_EQ(outcome.errors, c.line + "\n");
    }
    fs::remove_all(runtimeDir);
}

TEST(StartUp, ADisplayThatNeverAnswersIsGivenUpOnWithOneLineNamingIt) {
    const SilentDisplay display;
    ASSERT_FALSE(display.name().empty()) << "no display number free to listen on";
    const Outcome outcome =
        run({}, environmentWith({"DISPLAY=" + display.name()}), kSilentDisplayDeadline);
    EXPECT_TRUE(outcome.inTime);
    EXPECT_EQ(howItEnded(outcome.status), "exit 1");
    EXPECT_THAT(outcome.errors, testing::AllOf(testing::StartsWith("nanten: "),
                                               testing::HasSubstr("\"" + display.name() + "\""),
                                               testing::EndsWith("\n")));
    EXPECT_EQ(std::ranges::count(outcome.errors, '\n'), 1) << outcome.errors;
}

// The driver's findings, in order.
std::vector<std::string> driverLines(const std::string& errors) {
    constexpr std::string_view kPrefix = "drive: ";
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < errors.size()) {
        const std::size_t end = std::min(errors.find('\n', start), errors.size());
        const std::string_view line(errors.data() + start, end - start);
        if (line.starts_with(kPrefix))
            lines.emplace_back(line.substr(kPrefix.size()));
        start = end + 1;
    }
    return lines;
}

// The window comes from the stored description through the start routine, as the player gets
// it; the driver needs the sanitizer's leave to come before it in the load order.
TEST(StartUp, TheProgramShowsItsWindowPlaysAndQuitsThroughTheMenuWithStatusZero) {
    std::vector<std::string> environment =
        environmentWith({"QT_QPA_PLATFORM=offscreen", std::string("LD_PRELOAD=") + DRIVER_PATH});
    std::string asan = "ASAN_OPTIONS=verify_asan_link_order=0";
    std::erase_if(environment, [&](const std::string& entry) {
        if (!entry.starts_with("ASAN_OPTIONS="))
            return false;
        asan += ":" + entry.substr(asan.find('=') + 1);
        return true;
    });
    environment.push_back(asan);
    const Outcome outcome = run({}, environment, kPlayDeadline);
    EXPECT_TRUE(outcome.inTime);
    EXPECT_EQ(howItEnded(outcome.status), "exit 0") << outcome.errors;
    EXPECT_THAT(driverLines(outcome.errors),
                testing::ElementsAre("shown", "title Form1", "desktop " NANTEN_APP_ID,
                                     "Label1 速い顔を狙え！", "Image1 moves right and down",
                                     "Text1 1", "quit もうやめる？"))
        << outcome.errors;
}

}  // namespace
