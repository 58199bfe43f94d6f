// The score speeding a face up: each row it passes sets its timer's interval.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>
#include "tests/game/tick_fixture.h"

namespace tick_test {
namespace {

TEST_F(Ticking, EveryRowTheScoreExceedsWritesItsIntervalInOrder) {
    struct Case {
        int face;
        std::vector<std::u16string> scores;  // one tick for each, in order
        std::vector<std::int32_t> lastTickWrites;
        std::int32_t interval;
    };
    const Case cases[] = {
        {2, {u""}, {}, 50},
        {2, {u"-7"}, {}, 50},
        {2, {u"5"}, {}, 50},
        {2, {u"6"}, {30}, 30},
        {2, {u"14"}, {30}, 30},
        {2, {u"15"}, {30, 25}, 25},
        {2, {u"5.5"}, {30}, 30},
        {2, {u"49.5"}, {30, 25, 19, 15, 9}, 9},
        {2, {u"50"}, {30, 25, 19, 15, 9}, 9},
        {2, {u"50", u"50"}, {30, 25, 19, 15, 9}, 9},
        {2, {u"50", u"25"}, {30, 25, 19}, 19},
        {2, {u"50", u"5"}, {}, 9},
        {2, {u"50", u"0"}, {}, 9},
        {2, {u"50", u"-1"}, {}, 9},
        {2, {u"50", u""}, {}, 9},
        {1, {u"4"}, {}, 100},
        {1, {u"5"}, {70}, 70},
        {1, {u"25"}, {70, 50, 30, 25, 15}, 15},
        {3, {u"9"}, {}, 13},
        {3, {u"10"}, {9}, 9},
        {3, {u"10", u"", u"3", u"9"}, {}, 9},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        fake::FakeForm fresh{game::form1Layout()};
        game::Form1 freshWindow{fresh, fresh};
        freshWindow.Form_Load();
        const game::Face& face = faceNumbered(c.face);
        fake::Timer& timer = fresh.tmr(face.timer);
        for (const std::u16string& score : c.scores) {
            fresh.box(face.scoreBox).text_ = score;
            timer.writes.clear();
            platform::clearFloatingPointStatus();
            (freshWindow.*kTimerProcedures[c.face - 1])();
        }
        EXPECT_EQ(timer.writes, c.lastTickWrites) << "case " << i;
        EXPECT_EQ(timer.interval_, c.interval) << "case " << i;
    }
}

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
