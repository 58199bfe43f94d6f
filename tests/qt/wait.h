#pragma once

#include <QObject>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <chrono>

// Waits on what a check needs, never on a span of time: the event loop runs until the
// condition holds, and a condition that never holds fails the test once the patience is spent.
namespace test_wait {

using namespace std::chrono_literals;

// Far beyond what any wait takes, also in the sanitizer build on a machine loaded to the full,
// so that only a fault reaches it; short enough that a test failing on it still ends in time.
constexpr std::chrono::milliseconds kPatience = 10s;

template <typename Condition>
[[nodiscard]] bool until(Condition condition) {
    return QTest::qWaitFor(condition, int(kPatience.count()));
}

[[nodiscard]] inline bool exposed(QWidget& widget) {
    return QTest::qWaitForWindowExposed(&widget, int(kPatience.count()));
}

// Runs the event loop until a timer of its own has ticked twice at the interval. The loop fires
// timers in the order they fall due, so by then every running timer of that interval or less
// has ticked: what must not tick can be shown not to, without a bare sleep.
[[nodiscard]] inline bool twoTicksPass(std::chrono::milliseconds interval) {
    QTimer reference;
    reference.setTimerType(Qt::PreciseTimer);
    int ticks = 0;
    QObject::connect(&reference, &QTimer::timeout, [&ticks] { ++ticks; });
    reference.start(interval);
    return until([&ticks] { return ticks >= 2; });
}

}  // namespace test_wait
