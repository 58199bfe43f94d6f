// The score speeding a face up: each row it passes sets its timer's interval.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>
#include "tests/game/tick_fixture.h"

namespace tick_test {
namespace {

// Each run's result: the interval writes from the final tick only, since writes are cleared before
// every tick, and the interval the timer holds after all ticks.
struct TimerAfter {
    std::vector<std::int32_t> lastTickWrites;
    std::int32_t interval;
};

// A fresh window whose face ticks once for each score typed, in order.
TimerAfter ticksAt(int face, const std::vector<std::u16string>& scores) {
    // A new form and window on each call, so no earlier run's intervals or positions carry over;
    // Form_Load must run before the first tick.
    fake::FakeForm form{game::form1Layout()};
    game::Form1 window{form, form};
    window.Form_Load();
    fake::Timer& timer = form.tmr(faceNumbered(face).timer);
    for (const std::u16string& score : scores) {
        form.box(faceNumbered(face).scoreBox).text_ = score;
        // Cleared before each tick, so the recorded writes belong only to the last score in the
        // list.
        timer.writes.clear();
        // Ticks start from clear floating-point flags, as Ticking::tick does.
        platform::clearFloatingPointStatus();
        (window.*kTimerProcedures[face - 1])();
    }
    return {timer.writes, timer.interval_};
}

// The score box holds UTF-16 text, so the decimal digits are widened one by one; a negative number
// keeps its leading '-'.
std::u16string digits(int n) {
    const std::string text = std::to_string(n);
    return {text.begin(), text.end()};
}

struct SpeedUp {
    int threshold;
    std::int32_t interval;
};

// starting is the interval the timer keeps while no row has been passed.
struct FaceSpeedUps {
    int face;
    std::int32_t starting;
    std::vector<SpeedUp> rows;
};

// Every row the score exceeds writes its interval in row order: at a row's threshold the rows
// below it write, one above it the row itself writes last.
TEST_F(Ticking, EachRowSpeedsUpOneAboveItsThresholdAndNotAtIt) {
    const FaceSpeedUps faces[] = {
        {1, 100, {{4, 70}, {9, 50}, {14, 30}, {19, 25}, {24, 15}}},
        {2, 50, {{5, 30}, {14, 25}, {20, 19}, {29, 15}, {49, 9}}},
        {3, 13, {{9, 9}}},
    };
    for (const auto& [face, starting, rows] : faces) {
        for (std::size_t row = 0; row < rows.size(); ++row) {
            for (const int above : {0, 1}) {
                // Face 2's row with threshold 14 gives score 14, which expects only {30} from the
                // row below, and score 15, which expects {30, 25}.
                const int score = rows[row].threshold + above;
                std::vector<std::int32_t> writes;
                for (std::size_t i = 0; i < row + std::size_t(above); ++i)
                    writes.push_back(rows[i].interval);

                const TimerAfter timer = ticksAt(face, {digits(score)});
                const std::string what =
                    "face " + std::to_string(face) + " at " + std::to_string(score);
                EXPECT_EQ(timer.lastTickWrites, writes) << what;
                // With no write, the timer still holds the face's starting interval.
                EXPECT_EQ(timer.interval, writes.empty() ? starting : writes.back()) << what;
            }
        }
    }
}

// The score is compared unrounded, so 5.5 passes face 2's threshold of 5. Empty or negative text
// writes nothing. A later, lower score writes only the rows it passes and leaves the last interval
// in place: after 50 then 5, the timer stays at 9 rather than going back to 50.
TEST_F(Ticking, TheScoreCountsUnroundedAndTheStartingIntervalNeverComesBack) {
    struct Case {
        int face;
        std::vector<std::u16string> scores;  // one tick for each, in order
        TimerAfter last;
    };
    const Case cases[] = {
        {2, {u""}, {{}, 50}},
        {2, {u"-7"}, {{}, 50}},
        {2, {u"5.5"}, {{30}, 30}},
        {2, {u"49.5"}, {{30, 25, 19, 15, 9}, 9}},
        {2, {u"50", u"50"}, {{30, 25, 19, 15, 9}, 9}},
        {2, {u"50", u"25"}, {{30, 25, 19}, 19}},
        {2, {u"50", u"5"}, {{}, 9}},
        {2, {u"50", u"0"}, {{}, 9}},
        {2, {u"50", u"-1"}, {{}, 9}},
        {2, {u"50", u""}, {{}, 9}},
        {3, {u"10", u"", u"3", u"9"}, {{}, 9}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const TimerAfter timer = ticksAt(c.face, c.scores);
        EXPECT_EQ(timer.lastTickWrites, c.last.lastTickWrites) << "case " << i;
        EXPECT_EQ(timer.interval, c.last.interval) << "case " << i;
    }
}

// Timer2 writes nothing, so its own box's text passes no row, and the 100 typed in the other
// faces' boxes is not read.
TEST_F(Ticking, OnlyTheFacesOwnScoreSetsItsTimer) {
    form.box("Text1").text_ = u"100";
    form.box("Text3").text_ = u"100";
    tick(2);
    for (const char* timer : {"Timer1", "Timer2", "Timer3"})
        EXPECT_TRUE(form.tmr(timer).writes.empty()) << timer;
    EXPECT_EQ(form.tmr("Timer2").interval_, 50);
}

}  // namespace
}  // namespace tick_test
