// What a timer, a click and a pixel are, whatever toolkit shows the window.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "platform/runtime/click_rule.h"
#include "platform/runtime/runtime_error.h"
#include "platform/runtime/timer_rule.h"
#include "platform/runtime/twips.h"

namespace {

using platform::Event;
using platform::MouseButton;
using Change = platform::TimerRule::Change;

// One procedure's writes, and what the clock is told once it has returned.
struct Call {
    std::vector<std::int32_t> writes;
    Change change;
    std::int32_t interval;
};

TEST(TimerRule, TakesUpTheLastWriteOnceTheProcedureReturnsAndOnlyWhenItChanges) {
    platform::TimerRule timer(13);
    const std::vector<Call> calls = {
        {{}, Change::Start, 13},            // the stored interval, once Load has returned
        {{13, 13}, Change::None, 13},       // the same period goes on counting
        {{30, 25, 19}, Change::Start, 19},  // only the last write counts
        {{0}, Change::Stop, 0},
        {{0}, Change::None, 0},
        {{40}, Change::Start, 40},
        {{50, 40}, Change::None, 40},  // a write undone within the call never reaches the clock
    };
    for (const Call& call : calls) {
        for (std::int32_t interval : call.writes)
            timer.setInterval(interval);
        EXPECT_EQ(timer.settle(), call.change) << "after writing up to " << call.interval;
        EXPECT_EQ(timer.interval(), call.interval);
    }
}

TEST(TimerRule, ANegativeIntervalIsAnInvalidPropertyValueAndChangesNothing) {
    platform::TimerRule timer(40);
    timer.settle();
    try {
        timer.setInterval(-1);
        FAIL() << "a negative interval was taken";
    } catch (const platform::RuntimeError& e) {
        EXPECT_EQ(e.cause(), platform::Cause::InvalidPropertyValue);
    }
    EXPECT_EQ(timer.interval(), 40);
    EXPECT_EQ(timer.settle(), Change::None);
}

TEST(TimerRule, AStoredZeroNeverStartsAndAClockStoppedFromOutsideStartsAgain) {
    platform::TimerRule idle(0);
    EXPECT_EQ(idle.settle(), Change::None);

    platform::TimerRule timer(30);
    timer.settle();
    timer.stopped();
    EXPECT_EQ(timer.settle(), Change::Start);
}

// A mouse action on the control, and the event it gives, if any.
struct Action {
    enum Kind { Press, Release, Double } kind;
    MouseButton button;
    std::optional<Event> gives;
};

TEST(ClickRule, AClickIsALeftPressAndItsReleaseAndTheSecondPressOfADoubleClickIsAPressToo) {
    constexpr auto L = MouseButton::Left;
    constexpr auto R = MouseButton::Other;
    const std::vector<std::vector<Action>> sequences = {
        {{Action::Press, L, {}}, {Action::Release, L, Event::Click}},
        {{Action::Release, L, {}}},  // a release without a press on this control
        {{Action::Press, R, {}}, {Action::Release, R, {}}},
        {{Action::Press, R, {}}, {Action::Release, L, {}}},
        {{Action::Press, L, {}}, {Action::Release, R, {}}, {Action::Release, L, Event::Click}},
        {{Action::Press, L, {}},
         {Action::Release, L, Event::Click},
         {Action::Double, L, Event::DblClick},
         {Action::Release, L, Event::Click},
         {Action::Release, L, {}}},
        // A toolkit may hand the second press on as a press too, before its double click.
        {{Action::Press, L, {}},
         {Action::Release, L, Event::Click},
         {Action::Press, L, {}},
         {Action::Double, L, Event::DblClick},
         {Action::Release, L, Event::Click}},
        {{Action::Double, R, {}}, {Action::Release, R, {}}},
        {{Action::Press, L, {}}, {Action::Double, R, {}}, {Action::Release, L, {}}},
    };
    for (std::size_t s = 0; s < sequences.size(); ++s) {
        platform::ClickRule rule;
        for (std::size_t a = 0; a < sequences[s].size(); ++a) {
            const Action& action = sequences[s][a];
            std::optional<Event> given;
            switch (action.kind) {
                case Action::Press:
                    rule.press(action.button);
                    break;
                case Action::Release:
                    given = rule.release(action.button);
                    break;
                case Action::Double:
                    given = rule.doubleClick(action.button);
                    break;
            }
            EXPECT_EQ(given, action.gives) << "sequence " << s << ", action " << a;
        }
    }
}

TEST(Twips, FifteenToThePixelRoundedToTheNearestAndHeldAtTheFarSide) {
    constexpr int kFar = 1 << 24;
    const struct {
        double twips;
        int pixels;
    } cases[] = {
        {0, 0},
        {7, 0},
        {8, 1},
        {-8, -1},
        {8250, 550},
        {11010, 734},
        {1e12, kFar},
        {-1e12, -kFar},
        {std::numeric_limits<double>::infinity(), kFar},
        {-std::numeric_limits<double>::infinity(), -kFar},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::toPixel(c.twips), c.pixels) << c.twips;
    EXPECT_EQ(platform::toPixel(std::nan("")), kFar);
    EXPECT_EQ(platform::toTwips(734), 11010.0f);
}

}  // namespace
