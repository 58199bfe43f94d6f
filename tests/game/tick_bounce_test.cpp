// The faces bouncing off the window's edges, whatever its size.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>
#include "tests/game/tick_fixture.h"

namespace tick_test {
namespace {

// Image2 is 1095 x 825 twips; in the stored window its far limits are 9915 and 8610.
TEST_F(Ticking, FacesTurnStrictlyBeyondEachEdgeOnlyWhileHeadingOut) {
    struct Case {
        const char* what;
        Position window;  // the extents across and down
        Position start;
        Steps steps;
        Position end;
        Steps endSteps;
    };
    constexpr Position kStored{11010, 9435};
    constexpr Position kSmall{1000, 700};  // far limits -95 and -125: smaller than the face
    const Case cases[] = {
        {"onto both near edges", kStored, {50, 50}, {-50, -50}, {0, 0}, {-50, -50}},
        {"one step beyond both near edges", kStored, {0, 0}, {-50, -50}, {-50, -50}, {50, 50}},
        {"onto both far edges", kStored, {9865, 8560}, {50, 50}, {9915, 8610}, {50, 50}},
        {"one beyond both far edges", kStored, {9915, 8610}, {50, 50}, {9965, 8660}, {-50, -50}},
        {"half a twip beyond", kStored, {9865.5f, 100}, {50, 50}, {9915.5f, 150}, {-50, 50}},
        {"beyond the near edge across", kStored, {0, 4000}, {-50, 50}, {-50, 4050}, {50, 50}},
        {"beyond the far edge down", kStored, {4000, 8600}, {-50, 50}, {3950, 8650}, {-50, -50}},
        {"coming back in", kStored, {-30, 8650}, {50, -50}, {20, 8600}, {50, -50}},
        {"far beyond the far edges, heading in",
         kStored,
         {12000, 11000},
         {-50, -50},
         {11950, 10950},
         {-50, -50}},
        {"far beyond the near edges, heading in",
         kStored,
         {-900, -700},
         {50, 50},
         {-850, -650},
         {50, 50}},
        {"far beyond the near edges, heading out",
         kStored,
         {-900, -700},
         {-50, -50},
         {-950, -750},
         {50, 50}},
        // Smaller than the face: the near test turns a face heading out at the near side and
        // the far test turns it back at once, so between the limits it always heads for the
        // far limit.
        {"between the limits, heading left",
         kSmall,
         {-20, -50},
         {-50, -50},
         {-70, -100},
         {-50, -50}},
        {"between the limits, heading right",
         kSmall,
         {-70, -100},
         {50, 50},
         {-20, -50},
         {-50, -50}},
        {"on the far limit: near alone", kSmall, {-45, -75}, {-50, -50}, {-95, -125}, {50, 50}},
        {"on 0: far alone", kSmall, {-50, -50}, {50, 50}, {0, 0}, {-50, -50}},
        {"on 0 heading left: neither", kSmall, {50, 50}, {-50, -50}, {0, 0}, {-50, -50}},
    };
    for (const Case& c : cases) {
        form.horizontal = c.window.left;
        form.vertical = c.window.top;
        form.pic("Image2").place(c.start.left, c.start.top);
        setSteps(c.steps);
        tick();
        EXPECT_EQ(at("Image2"), c.end) << c.what;
        EXPECT_EQ(steps(), c.endSteps) << c.what;
    }
}

// Where a face stands against a window's far limits: beyond > 0 puts it that far beyond the
// far edge, beyond < 0 that far beyond the near edge (left or top below 0).
float placed(float beyond, float limit) {
    return beyond > 0 ? limit + beyond : beyond;
}

// The window shrinks by 300 px (4500 twips) across and down, leaving each face beyond the new
// edges; it comes back in at one step a tick and then bounces at the edges as before.
TEST_F(Ticking, AFaceLeftBeyondTheEdgesWalksBackInThenBouncesAsBefore) {
    struct Case {
        const char* what;
        Position beyond;
        Steps steps;
        int ticks;  // until it lies wholly inside on both axes
    };
    const Case cases[] = {
        // One step further out, turns, then 4550 twips back.
        {"on the grown window's far limits, heading out", {4500, 4500}, {50, 50}, 92},
        {"one step beyond them, just turned", {4550, 4550}, {-50, -50}, 91},
        {"beyond the far edge across only", {4500, 0}, {50, -50}, 92},
        {"beyond the near edges, heading in", {-500, -500}, {50, 50}, 10},
        {"beyond the near edges, heading out", {-500, -500}, {-50, -50}, 12},
    };
    constexpr Position kStored{11010, 9435};
    for (const Case& c : cases) {
        for (int face = 1; face <= 3; ++face) {
            const game::Face& f = faceNumbered(face);
            fake::Picture& picture = form.pic(f.picture);
            const Position limit{kStored.left - picture.width(), kStored.top - picture.height()};
            const auto inside = [&] {
                const Position p = at(f.picture);
                return p.left >= 0 && p.left <= limit.left && p.top >= 0 && p.top <= limit.top;
            };
            form.horizontal = kStored.left;
            form.vertical = kStored.top;
            // Beyond on one axis only: the other starts in the middle.
            picture.place(c.beyond.left == 0 ? limit.left / 2 : placed(c.beyond.left, limit.left),
                          c.beyond.top == 0 ? limit.top / 2 : placed(c.beyond.top, limit.top));
            (window.*f.stepX) = Variant::integer(std::int16_t(c.steps.x));
            (window.*f.stepY) = Variant::integer(std::int16_t(c.steps.y));

            int ticks = 0;
            while (!inside() && ticks < 1000) {
                tick(face);
                ++ticks;
            }
            EXPECT_EQ(ticks, c.ticks) << c.what << ": " << f.picture;

            // Back inside it goes no more than a step beyond any edge, and meets both sides.
            std::set<int> turnsX;
            std::set<int> turnsY;
            for (int i = 0; i < 600; ++i) {
                tick(face);
                const Position p = at(f.picture);
                ASSERT_GE(p.left, -50) << c.what << ": " << f.picture << " tick " << i;
                ASSERT_LE(p.left, limit.left + 50) << c.what << ": " << f.picture << " tick " << i;
                ASSERT_GE(p.top, -50) << c.what << ": " << f.picture << " tick " << i;
                ASSERT_LE(p.top, limit.top + 50) << c.what << ": " << f.picture << " tick " << i;
                turnsX.insert(steps(face).x);
                turnsY.insert(steps(face).y);
            }
            EXPECT_EQ(turnsX.size(), 2u) << c.what << ": " << f.picture;
            EXPECT_EQ(turnsY.size(), 2u) << c.what << ": " << f.picture;
        }
    }
}

// A window smaller than every face across and down: each face comes to its far limits, where
// its right and bottom sides lie on the window's far edges, and trembles there one step either
// way: never more than a step outside the positions at which it covers the whole window.
TEST_F(Ticking, InAWindowSmallerThanTheFaceItTremblesAcrossTheFarEdge) {
    constexpr Position kTiny{600, 450};
    const Position starts[] = {{3000, 2000}, {-3000, -2500}, {-100, -100}, {-300, 300}};
    for (int face = 1; face <= 3; ++face) {
        const game::Face& f = faceNumbered(face);
        fake::Picture& picture = form.pic(f.picture);
        const Position limit{kTiny.left - picture.width(), kTiny.top - picture.height()};
        for (const Position start : starts) {
            for (const Steps s : {Steps{50, 50}, Steps{-50, -50}}) {
                form.horizontal = kTiny.left;
                form.vertical = kTiny.top;
                picture.place(start.left, start.top);
                (window.*f.stepX) = Variant::integer(std::int16_t(s.x));
                (window.*f.stepY) = Variant::integer(std::int16_t(s.y));
                // Far enough for the farthest start to arrive.
                for (int i = 0; i < 80; ++i)
                    tick(face);
                std::set<float> lefts;
                std::set<float> tops;
                for (int i = 0; i < 20; ++i) {
                    tick(face);
                    lefts.insert(at(f.picture).left);
                    tops.insert(at(f.picture).top);
                }
                const std::string what =
                    std::string(f.picture) + " from " + std::to_string(start.left) + ", " +
                    std::to_string(start.top) + " stepping " + std::to_string(s.x);
                ASSERT_EQ(lefts.size(), 2u) << what;
                ASSERT_EQ(tops.size(), 2u) << what;
                EXPECT_LE(*lefts.begin(), limit.left) << what;
                EXPECT_GT(*lefts.begin() + 50, limit.left) << what;
                EXPECT_EQ(*lefts.rbegin(), *lefts.begin() + 50) << what;
                EXPECT_LE(*tops.begin(), limit.top) << what;
                EXPECT_GT(*tops.begin() + 50, limit.top) << what;
                EXPECT_EQ(*tops.rbegin(), *tops.begin() + 50) << what;
            }
        }
    }
}

TEST_F(Ticking, TheFarEdgesAreThoseOfTheProgramWideWindow) {
    fake::FakeForm program{game::form1Layout()};
    program.horizontal = 5000;
    program.vertical = 4000;
    game::Form1 other{form, program};
    other.Form_Load();
    form.pic("Image2").place(4000, 3200);
    form.log.clear();

    platform::clearFloatingPointStatus();
    other.Timer2_Timer();

    EXPECT_EQ(other.StepX2, Variant::integer(-50));
    EXPECT_EQ(other.StepY2, Variant::integer(-50));
    EXPECT_EQ(program.log,
              (std::vector<std::string>{"Form.horizontalExtent", "Form.verticalExtent"}));
    for (const std::string& entry : form.log)
        EXPECT_NE(entry.rfind("Form.", 0), 0u) << entry;
}

TEST_F(Ticking, FacesMoveOnDiagonalsOfFiftyWithTheirSizeKept) {
    for (int face = 1; face <= 3; ++face) {
        const game::Face& f = faceNumbered(face);
        fake::Picture& picture = form.pic(f.picture);
        const float width = picture.width();
        const float height = picture.height();
        for (int i = 0; i < 4000; ++i) {
            // A spell in a smaller window, then back.
            form.horizontal = i % 1000 < 200 ? 7000 : 11010;
            form.vertical = i % 1000 < 200 ? 5000 : 9435;
            const Position before = at(f.picture);
            tick(face);
            const Position after = at(f.picture);
            const Steps s = steps(face);
            ASSERT_EQ(std::abs(s.x), 50) << i;
            ASSERT_EQ(std::abs(s.y), 50) << i;
            ASSERT_EQ(std::abs(after.left - before.left), 50) << i;
            ASSERT_EQ(std::abs(after.top - before.top), 50) << i;
            // The smaller window lies inside the stored one, so in neither does a face go
            // more than a step beyond the stored window's edges.
            ASSERT_GE(after.left, -50) << i;
            ASSERT_LE(after.left, 11010 - width + 50) << i;
            ASSERT_GE(after.top, -50) << i;
            ASSERT_LE(after.top, 9435 - height + 50) << i;
        }
        EXPECT_EQ(picture.width(), width);
        EXPECT_EQ(picture.height(), height);
    }
}

}  // namespace
}  // namespace tick_test
