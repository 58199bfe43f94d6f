// How evenly the real window's timers tick at the intervals that the game's own speed-up rows
// give them. The scores are typed into the score boxes before the run. Prints, per timer, the
// interval it runs at, its ticks, the mean, median and 99th percentile of the periods between
// ticks and the CPU time its procedure takes; then the process's CPU time per tick. Asserts
// nothing.
//
//     QT_QPA_PLATFORM=offscreen build/tests/qt_timer_bench --scores 25,50,10 --seconds 10

#include <time.h>

#include <QApplication>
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
#include <ctime>
#include <iostream>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/qt_form.h"
#include "window/faces.h"
#include "window/form1.h"
#include "window/form1_layout.h"

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

struct Options {
    QStringList scores{"", "", ""};  // typed into Text1, Text2, Text3
    int seconds = 10;
};

std::optional<Options> parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view name = argv[i];
        const std::string_view value = argv[i + 1];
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
    if (argc % 2 == 0)
        return std::nullopt;
    return options;
}

std::chrono::nanoseconds threadCpuTime() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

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

// The game's window object, with every tick timed around the game's own procedure.
class TimedForm final : public platform::FormObject {
public:
    TimedForm(platform::FormHost& self, platform::FormHost& programForm1)
        : self_(self), game_(self, programForm1) {}

    bool raise(std::string_view control, platform::Event event) override {
        if (event != platform::Event::Timer)
            return game_.raise(control, event);
        const Clock::time_point at = Clock::now();
        const std::chrono::nanoseconds cpu = threadCpuTime();
        const bool ran = game_.raise(control, event);
        TimerRecord& record = timers[std::string(control)];
        record.cpuInProcedure += threadCpuTime() - cpu;
        record.ticks.push_back({at, self_.timer(control).interval()});
        return ran;
    }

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
    const double cpu = std::chrono::duration<double, std::micro>(record.cpuInProcedure).count();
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

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = parse(argc, argv);
    if (!options) {
        std::cerr << "usage: qt_timer_bench [--scores TEXT1,TEXT2,TEXT3] [--seconds N]\n";
        return 2;
    }
    QApplication application(argc, argv);
    platform::QtForm form(
        game::form1Layout(),
        [](platform::FormHost& self, platform::FormHost& programForm1) {
            return std::make_unique<TimedForm>(self, programForm1);
        },
        std::cerr);
    form.load();
    form.show();
    for (std::size_t face = 0; face < game::kFaces.size(); ++face) {
        const QString box = QString::fromUtf8(game::kFaces[face].scoreBox);
        QTest::keyClicks(form.clientArea().findChild<QLineEdit*>(box),
                         options->scores[qsizetype(face)]);
    }

    std::printf("scores typed: \"%s\"\n", qPrintable(options->scores.join("\",\"")));
    printLoad("before");
    const std::clock_t cpuBefore = std::clock();
    QTimer::singleShot(options->seconds * 1000, [] { QCoreApplication::exit(0); });
    QApplication::exec();
    const double cpu = double(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
    printLoad("after");

    const auto& timed = dynamic_cast<TimedForm&>(form.object());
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
    std::printf("process CPU %.1f ms over %zu ticks: %.1f us per tick\n", cpu * 1e3, ticks,
                ticks > 0 ? cpu * 1e6 / double(ticks) : 0.0);
    return 0;
}
