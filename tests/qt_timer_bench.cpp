// How evenly the real window's timers tick at the game's fastest intervals while every tick
// rewrites its interval, as the speed-up rows do. Prints the periods seen; asserts nothing.
//
//     QT_QPA_PLATFORM=offscreen build/tests/qt_timer_bench [seconds]

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt_form.h"
#include "window/form1.h"
#include "window/layout.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Target {
    const char* timer;
    std::int32_t interval;  // milliseconds
};

constexpr Target kTargets[] = {{"Timer1", 15}, {"Timer2", 9}, {"Timer3", 9}};

// The game's window object, with every tick timed and each timer's interval rewritten after
// the game's own procedure has run.
class TimedForm final : public platform::FormObject {
public:
    TimedForm(platform::FormHost& self, platform::FormHost& programForm1)
        : self_(self), game_(self, programForm1) {}

    bool raise(std::string_view control, platform::Event event) override {
        const bool ran = game_.raise(control, event);
        if (event == platform::Event::Timer) {
            ticks[std::string(control)].push_back(Clock::now());
            for (const Target& target : kTargets) {
                if (control == target.timer) {
                    for (int i = 0; i < 5; ++i)
                        self_.timer(control).setInterval(target.interval);
                }
            }
        }
        return ran;
    }

    std::map<std::string, std::vector<Clock::time_point>> ticks;

private:
    platform::FormHost& self_;
    game::Form1 game_;
};

void report(const Target& target, const std::vector<Clock::time_point>& ticks) {
    std::vector<double> periods;
    // The first period still runs at the stored interval.
    for (std::size_t i = 2; i < ticks.size(); ++i)
        periods.push_back(
            std::chrono::duration<double, std::milli>(ticks[i] - ticks[i - 1]).count());
    if (periods.empty())
        return;
    std::ranges::sort(periods);
    double sum = 0;
    for (double p : periods)
        sum += p;
    const auto at = [&](double q) { return periods[std::size_t(q * double(periods.size() - 1))]; };
    std::printf("%-7s %4d ms  ticks %5zu  mean %6.2f  p50 %6.2f  p99 %6.2f  max %6.2f ms\n",
                target.timer, target.interval, ticks.size(), sum / double(periods.size()), at(0.5),
                at(0.99), periods.back());
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    QApplication application(argc, argv);
    platform::QtForm form(
        game::form1Layout(),
        [](platform::FormHost& self, platform::FormHost& programForm1) {
            return std::make_unique<TimedForm>(self, programForm1);
        },
        std::cerr);
    form.load();
    form.show();
    QTimer::singleShot(seconds * 1000, [] { QCoreApplication::exit(0); });
    QApplication::exec();
    const auto& timed = dynamic_cast<TimedForm&>(form.object());
    for (const Target& target : kTargets) {
        const auto it = timed.ticks.find(target.timer);
        if (it != timed.ticks.end())
            report(target, it->second);
    }
    return 0;
}
