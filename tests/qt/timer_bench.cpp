// How evenly the real window's timers tick at the intervals that the game's own speed-up rows
// give them, and what a tick costs. The scores are typed into the score boxes, and the timers
// run half a second to take up their intervals before the measured run. Prints, per timer, the
// interval it runs at, its ticks, the mean, median and 99th percentile of the periods between
// ticks and the CPU time its procedure takes; then the ticks per second, the process's CPU time
// per tick (user and system), the pixels painted per tick and, when it started the X server
// itself, the server's CPU time per tick. Asserts nothing.
//
//     QT_QPA_PLATFORM=offscreen build/tests/qt/qt_timer_bench --scores 25,50,10 --seconds 10
//     build/tests/qt/qt_timer_bench --xvfb --scores 25,50,10 --seconds 10
//
// With --xvfb it starts its own Xvfb on the first free display from :200 and runs on it;
// otherwise it runs on whatever platform and display it is given. The window paces its painting
// to the screen's frames as the program's does; --unpaced paints every tick on its own.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/qt/desktop.h"
#include "platform/qt/form.h"
#include "platform/qt/repaint_pacer.h"
#include "tests/qt/paint_counter.h"
#include "window/faces.h"
#include "window/form1.h"
#include "window/form1_layout.h"
#include "window/project.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;
using Microseconds = std::chrono::duration<double, std::micro>;

constexpr int kFirstDisplay = 200;
constexpr int kDisplaysTried = 100;
constexpr int kServerStartMilliseconds = 10000;
constexpr int kSettleMilliseconds = 500;

struct Options {
    QStringList scores{"", "", ""};  // typed into Text1, Text2, Text3
    int seconds = 10;
    bool xvfb = false;
    bool paced = true;
};

std::optional<Options> parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        if (name == "--xvfb") {
            options.xvfb = true;
            continue;
        }
        if (name == "--unpaced") {
            options.paced = false;
            continue;
        }
        if (i + 1 == argc)
            return std::nullopt;
        const std::string_view value = argv[++i];
        if (name == "--scores") {
            const QStringList typed = QString::fromLocal8Bit(value).split(',');
            if (typed.size() > options.scores.size())
                return std::nullopt;
            for (qsizetype box = 0; box < typed.size(); ++box)
                options.scores[box] = typed[box];
        } else if (name == "--seconds") {
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), options.seconds);
            if (error != std::errc() || end != value.data() + value.size() || options.seconds < 1)
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    return options;
}

std::chrono::nanoseconds threadCpuTime() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

std::chrono::microseconds toDuration(const timeval& t) {
    return std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec);
}

std::chrono::nanoseconds processCpuTime() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return toDuration(usage.ru_utime) + toDuration(usage.ru_stime);
}

// A private Xvfb, stopped when this goes. Xvfb writes its display number to the -displayfd
// pipe once it takes connections, and exits at once when the display is taken; so each free
// number is tried in turn until one answers.
class PrivateXServer {
public:
    PrivateXServer() {
        for (int display = kFirstDisplay; display < kFirstDisplay + kDisplaysTried; ++display) {
            if (std::filesystem::exists("/tmp/.X" + std::to_string(display) + "-lock"))
                continue;
            if (tryStart(display)) {
                display_ = display;
                return;
            }
        }
        throw std::runtime_error("no Xvfb could be started");
    }
    ~PrivateXServer() {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    std::string display() const { return ":" + std::to_string(display_); }

    // User and system time, as the kernel counts it in clock ticks.
    std::chrono::nanoseconds cpuTime() const {
        std::ifstream file("/proc/" + std::to_string(pid_) + "/stat");
        const std::string stat{std::istreambuf_iterator<char>(file), {}};
        // The name in parentheses may hold spaces; the fields after it start with the state.
        std::istringstream fields(stat.substr(stat.rfind(')') + 1));
        std::string field;
        long long user = 0;
        long long system = 0;
        for (int i = 0; i < 11; ++i)
            fields >> field;
        fields >> user >> system;
        const long ticksPerSecond = sysconf(_SC_CLK_TCK);
        return std::chrono::nanoseconds((user + system) * 1'000'000'000LL / ticksPerSecond);
    }

private:
    bool tryStart(int display) {
        int ready[2];
        if (pipe(ready) != 0)
            throw std::runtime_error("no pipe for Xvfb");
        fcntl(ready[0], F_SETFD, FD_CLOEXEC);
        const std::string name = ":" + std::to_string(display);
        const std::string fd = std::to_string(ready[1]);
        const char* argv[] = {"Xvfb", name.c_str(),  "-displayfd", fd.c_str(), "-screen",
                              "0",    "1024x768x24", "-nolisten",  "tcp",      nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int spawned =
            posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(ready[1]);
        if (spawned != 0) {
            close(ready[0]);
            throw std::runtime_error("Xvfb could not be started");
        }
        const bool answered = readsLine(ready[0]);
        close(ready[0]);
        if (answered)
            return true;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        return false;
    }

    // Xvfb writes the number and the line's end apart, and dies if the pipe is closed
    // between them.
    static bool readsLine(int fd) {
        char c = 0;
        while (c != '\n') {
            pollfd answer{fd, POLLIN, 0};
            if (poll(&answer, 1, kServerStartMilliseconds) != 1 || read(fd, &c, 1) != 1)
                return false;
        }
        return true;
    }

    pid_t pid_ = 0;
    int display_ = 0;
};

// One tick as the window delivered it: when it came, and the interval its procedure left for
// the timer to run at until the next.
struct Tick {
    Clock::time_point at;
    std::int32_t interval;
};

struct TimerRecord {
    std::vector<Tick> ticks;
    std::chrono::nanoseconds cpuInProcedure{};
};

// The game's window object, with every tick of the measured run timed around the game's own
// procedure.
class TimedForm final : public platform::FormObject {
public:
    TimedForm(platform::FormHost& self, platform::FormHost& programForm1)
        : self_(self), game_(self, programForm1) {}

    bool raise(std::string_view control, platform::Event event) override {
        if (event != platform::Event::Timer || !recording)
            return game_.raise(control, event);
        const Clock::time_point at = Clock::now();
        const std::chrono::nanoseconds cpu = threadCpuTime();
        const bool ran = game_.raise(control, event);
        TimerRecord& record = timers[std::string(control)];
        record.cpuInProcedure += threadCpuTime() - cpu;
        record.ticks.push_back({at, self_.timer(control).interval()});
        return ran;
    }

    bool recording = false;
    std::map<std::string, TimerRecord, std::less<>> timers;

private:
    platform::FormHost& self_;
    game::Form1 game_;
};

// The periods that the timer ran at the interval: those that began with a tick after which
// the interval stood.
std::vector<double> periodsAt(const std::vector<Tick>& ticks, std::int32_t interval) {
    std::vector<double> periods;
    for (std::size_t i = 1; i < ticks.size(); ++i) {
        if (ticks[i - 1].interval == interval)
            periods.push_back(Milliseconds(ticks[i].at - ticks[i - 1].at).count());
    }
    std::ranges::sort(periods);
    return periods;
}

// Nearest rank.
double percentile(const std::vector<double>& sorted, double p) {
    const auto rank = std::size_t(std::ceil(p * double(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

void report(std::string_view name, int interval, const TimerRecord& record) {
    const std::vector<double> periods = periodsAt(record.ticks, interval);
    const double cpu = Microseconds(record.cpuInProcedure).count();
    std::printf("%.*s  %3d ms  ticks %6zu", int(name.size()), name.data(), interval,
                record.ticks.size());
    if (periods.empty()) {
        std::printf("  no period at this interval\n");
        return;
    }
    const double mean = std::accumulate(periods.begin(), periods.end(), 0.0) / periods.size();
    const double p99 = percentile(periods, 0.99);
    std::printf("  mean %7.3f (%+.2f%%)  median %7.3f  p99 %7.3f (x%.2f)  max %7.3f ms", mean,
                100 * (mean / interval - 1), percentile(periods, 0.5), p99, p99 / interval,
                periods.back());
    std::printf("  CPU in procedure %.2f us/tick\n", cpu / double(record.ticks.size()));
}

void printLoad(const char* when) {
    double load[3] = {};
    if (getloadavg(load, 3) == 3)
        std::printf("load average %s: %.2f %.2f %.2f\n", when, load[0], load[1], load[2]);
}

// What the measured run cost, from its start to its end.
struct Costs {
    Clock::duration wall{};
    std::chrono::nanoseconds processCpu{};
    std::optional<std::chrono::nanoseconds> serverCpu;
};

void printCosts(const Costs& costs, std::size_t ticks, const PaintCounter& painted) {
    const double perTick = ticks > 0 ? 1.0 / double(ticks) : 0.0;
    const double seconds = std::chrono::duration<double>(costs.wall).count();
    std::printf("ticks %zu in %.2f s: %.1f per second\n", ticks, seconds, double(ticks) / seconds);
    std::printf("process CPU (user + system) %.1f ms: %.1f us per tick\n",
                Milliseconds(costs.processCpu).count(),
                Microseconds(costs.processCpu).count() * perTick);
    std::printf("pixels painted %.0f per tick (", double(painted.pixels()) * perTick);
    const char* separator = "";
    for (const auto& [name, pixels] : painted.byName()) {
        std::printf("%s%s %.0f", separator, name.isEmpty() ? "window" : qPrintable(name),
                    double(pixels) * perTick);
        separator = ", ";
    }
    std::printf(")\n");
    if (costs.serverCpu) {
        std::printf("X server CPU (user + system) %.1f ms: %.1f us per tick\n",
                    Milliseconds(*costs.serverCpu).count(),
                    Microseconds(*costs.serverCpu).count() * perTick);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = parse(argc, argv);
    if (!options) {
        std::cerr << "usage: qt_timer_bench [--xvfb] [--unpaced] [--scores TEXT1,TEXT2,TEXT3] "
                     "[--seconds N]\n";
        return 2;
    }
    std::unique_ptr<PrivateXServer> server;
    if (options->xvfb) {
        server = std::make_unique<PrivateXServer>();
        setenv("DISPLAY", server->display().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
    QApplication application(argc, argv);
    platform::applyHeader(application, game::projectHeader());
    platform::QtForm form(
        game::form1Layout(),
        [](platform::FormHost& self, platform::FormHost& programForm1) {
            return std::make_unique<TimedForm>(self, programForm1);
        },
        std::cerr);
    form.load();
    form.show();
    if (options->paced)
        platform::paceRepaints(form.window());
    if (!QTest::qWaitForWindowExposed(&form.window())) {
        std::cerr << "the window was never shown\n";
        return 1;
    }
    for (std::size_t face = 0; face < game::kFaces.size(); ++face) {
        const QString box = QString::fromUtf8(game::kFaces[face].scoreBox);
        QTest::keyClicks(form.clientArea().findChild<QLineEdit*>(box),
                         options->scores[qsizetype(face)]);
    }
    QTest::qWait(kSettleMilliseconds);

    std::printf("scores typed: \"%s\"  platform %s%s  %s\n",
                qPrintable(options->scores.join("\",\"")),
                qPrintable(QGuiApplication::platformName()),
                server ? (" on Xvfb " + server->display()).c_str() : "",
                options->paced ? "painting paced to the screen's frames" : "every tick painted");
    printLoad("before");
    auto& timed = dynamic_cast<TimedForm&>(form.object());
    PaintCounter painted(form.window());
    timed.recording = true;
    const Clock::time_point wallBefore = Clock::now();
    const std::chrono::nanoseconds cpuBefore = processCpuTime();
    const std::optional<std::chrono::nanoseconds> serverBefore =
        server ? std::optional(server->cpuTime()) : std::nullopt;
    QTimer::singleShot(options->seconds * 1000, Qt::PreciseTimer,
                       [] { QCoreApplication::exit(0); });
    QApplication::exec();
    Costs costs{Clock::now() - wallBefore, processCpuTime() - cpuBefore, std::nullopt};
    if (server)
        costs.serverCpu = server->cpuTime() - *serverBefore;
    timed.recording = false;
    printLoad("after");

    std::size_t ticks = 0;
    for (const game::Face& face : game::kFaces) {
        const auto it = timed.timers.find(face.timer);
        if (it == timed.timers.end())
            continue;
        const int interval =
            form.window().findChild<QTimer*>(QString::fromUtf8(face.timer))->interval();
        report(face.timer, interval, it->second);
        ticks += it->second.ticks.size();
    }
    printCosts(costs, ticks, painted);
    return 0;
}
