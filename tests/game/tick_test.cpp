// One tick as a whole: what it reads and writes in order, which face it moves, and how an
// error ends it.
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>
#include <vector>

#include "platform/runtime/runtime_error.h"
#include "tests/game/tick_fixture.h"

namespace tick_test {
namespace {

// Score 15 passes face 2's thresholds 5 and 14, so the first two of the five Text2 reads are each
// followed by an interval write. The other three reads write nothing. The edge checks come between
// the move and the score: X first, then Y.
TEST_F(Ticking, OneTickReadsTenPropertiesMovesOnceThenReadsTheScorePerRow) {
    form.box("Text2").text_ = u"15";
    form.log.clear();
    tick();
    const std::vector<std::string> expected = {
        "Image2.left",
        "Image2.top",
        "Image2.move",
        "Image2.left",
        "Form.horizontalExtent",
        "Image2.width",
        "Image2.left",
        "Image2.top",
        "Form.verticalExtent",
        "Image2.height",
        "Image2.top",
        "Text2.text",
        "Timer2.setInterval 30",
        "Text2.text",
        "Timer2.setInterval 25",
        "Text2.text",
        "Text2.text",
        "Text2.text",
    };
    EXPECT_EQ(form.log, expected);
    EXPECT_EQ(at("Image2"), (Position{1010, 6290}));
}

TEST_F(Ticking, EachTimerMovesOnlyItsOwnFace) {
    for (int face = 1; face <= 3; ++face) {
        std::array<Position, 3> before;
        for (int other = 1; other <= 3; ++other)
            before[other - 1] = at(faceNumbered(other).picture);
        tick(face);
        for (int other = 1; other <= 3; ++other) {
            const Position was = before[other - 1];
            // After Form_Load, each tick moves its face 50 across and 50 down. The same window is
            // ticked for faces 1, 2 and 3 in turn, so the starting positions are read again on
            // each pass.
            const Position expected = other == face ? Position{was.left + 50, was.top + 50} : was;
            EXPECT_EQ(at(faceNumbered(other).picture), expected)
                << "tick of face " << face << ", face " << other;
        }
    }
}

// A failure before the move keeps both position and steps. A failure at the width read or later
// keeps the move to (-50, 3950), and with it the X step already turned at the near edge. Y is not
// past its near edge, so it stays at -50.
TEST_F(Ticking, ARunTimeErrorEndsTheTickWithWhatItDidKept) {
    struct Case {
        const char* failing;
        bool moved;
        int endX;  // the face starts beyond the near edge across, so X turns early
    };
    const Case cases[] = {
        {"Image2.top", false, -50}, {"Image2.move", false, -50},
        {"Image2.width", true, 50}, {"Form.verticalExtent", true, 50},
        {"Text2.text", true, 50},   {"Timer2.setInterval", true, 50},
    };
    for (const Case& c : cases) {
        // The window is shared by all cases, so position, steps, score and recorded writes are
        // reset each time.
        form.pic("Image2").place(0, 4000);
        setSteps({-50, -50});
        form.box("Text2").text_ = u"50";
        form.tmr("Timer2").writes.clear();
        // The operation named here throws the run-time error when it is reached.
        form.failing = {c.failing};
        EXPECT_THROW(tick(), platform::RuntimeError) << c.failing;
        // rfind at position 0 tests whether the last log entry starts with the failing name,
        // because interval entries carry their value after it.
        EXPECT_EQ(form.log.back().rfind(c.failing, 0), 0u) << c.failing << ": nothing runs after";
        form.failing.clear();

        const Position expected = c.moved ? Position{-50, 3950} : Position{0, 4000};
        EXPECT_EQ(at("Image2"), expected) << c.failing;
        EXPECT_EQ(steps(), (Steps{c.endX, -50})) << c.failing;
        // A failed interval write is not recorded, and every case ends before any interval is
        // written successfully.
        EXPECT_TRUE(form.tmr("Timer2").writes.empty()) << c.failing;
    }
}

TEST_F(Ticking, AFloatingPointFaultInAFarEdgeEndsTheTick) {
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    form.box("Text2").text_ = u"50";
    // A move from (-20, -20) by -50 passes both near edges, so both steps turn to 50 before the
    // vertical far-edge check.
    form.pic("Image2").place(-20, -20);
    setSteps({-50, -50});
    form.vertical = kInfinity;
    form.pic("Image2").resize(1095, kInfinity);  // infinity less infinity: invalid

    try {
        tick();
        FAIL() << "no run-time error";
    } catch (const platform::RuntimeError& e) {
        // The invalid subtraction is reported with the Overflow cause.
        EXPECT_EQ(e.cause(), platform::Cause::Overflow);
    }
    EXPECT_EQ(form.log.back(), "Image2.top");
    EXPECT_EQ(at("Image2"), (Position{-70, -70}));
    EXPECT_EQ(steps(), (Steps{50, 50})) << "the turns before the fault stay";
    // The tick ends before the score is read, so no interval is set.
    EXPECT_TRUE(form.tmr("Timer2").writes.empty());
}

}  // namespace
}  // namespace tick_test
