/*
 * Checks how Form1 loads and routes events, and that the face table ties each timer to its own
 * picture and step fields, using a FakeForm built from the stored layout. raise reports whether a
 * control and event pair is bound to a procedure. Steps are Variant fields of the window, reached
 * through member pointers held in kFaces.
 */
#include "window/form1.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "platform/runtime/variant.h"
#include "tests/game/fake_form.h"
#include "window/faces.h"
#include "window/form1_layout.h"

namespace {

using platform::Event;
using platform::Variant;

struct LoadedGame : ::testing::Test {
    fake::FakeForm form{game::form1Layout()};
    game::Form1 window{form, form};
};

// Before Form_Load every step Variant is empty; loading sets all six to the integer 50 without
// calling any control, as the empty log shows.
TEST_F(LoadedGame, StepsHoldNoValueUntilLoadThenFiftyEach) {
    for (const game::Face& face : game::kFaces) {
        EXPECT_TRUE((window.*face.stepX).isEmpty());
        EXPECT_TRUE((window.*face.stepY).isEmpty());
    }
    ASSERT_TRUE(window.raise("Form", Event::Load));
    for (const game::Face& face : game::kFaces) {
        EXPECT_EQ(window.*face.stepX, Variant::integer(50));
        EXPECT_EQ(window.*face.stepY, Variant::integer(50));
    }
    EXPECT_TRUE(form.log.empty()) << "loading touches no control";
}

TEST_F(LoadedGame, OnlyTheEightBoundEventsRunAProcedure) {
    const std::vector<std::tuple<std::string, Event, bool>> cases = {
        {"Form", Event::Load, true},       {"Image1", Event::Click, true},
        {"Image2", Event::Click, true},    {"Image3", Event::Click, true},
        {"MenuEnd", Event::Click, true},   {"Timer1", Event::Timer, true},
        {"Timer2", Event::Timer, true},    {"Timer3", Event::Timer, true},
        {"Form", Event::Click, false},     {"Image1", Event::DblClick, false},
        {"Text1", Event::Click, false},    {"Label1", Event::Click, false},
        {"MenuGame", Event::Click, false}, {"MenuStart", Event::Click, false},
        {"Image1", Event::Timer, false},   {"Timer1", Event::Click, false},
    };
    // Loaded first, so the timer events in the table run with the steps Form_Load sets.
    window.Form_Load();
    for (const auto& [control, event, runs] : cases) {
        // MenuEnd's click sets ended, so it is reset before each case.
        form.ended = false;
        EXPECT_EQ(window.raise(control, event), runs) << control;
    }
}

// Unbound pairs run nothing: no control is called, the program does not end and Label1 keeps its
// stored caption.
TEST_F(LoadedGame, UnboundEventsChangeNothing) {
    window.Form_Load();
    const auto before = form.log.size();
    for (const char* control : {"Form", "Text1", "Label1", "MenuGame", "MenuStart"}) {
        window.raise(control, Event::Click);
    }
    EXPECT_EQ(form.log.size(), before);
    EXPECT_FALSE(form.ended);
    EXPECT_EQ(form.lbl("Label1").caption_, u"速い顔を狙え！");
}

// Quitting calls end on the form and makes no other logged call.
TEST_F(LoadedGame, QuitEndsTheProgramAndTouchesNothingElse) {
    window.Form_Load();
    window.MenuEnd_Click();
    EXPECT_TRUE(form.ended);
    EXPECT_EQ(form.log, std::vector<std::string>{"Form.end"});
}

// The click and tick tests show each face's picture, score box, points and timer; they read
// the steps through the face table, so that each face moves by its own two steps is shown here.
TEST(FaceTable, EachTimerMovesItsFaceByItsOwnSteps) {
    using Step = Variant game::Form1::*;
    struct Case {
        void (game::Form1::*timer)();
        const char* picture;
        Step stepX;
        Step stepY;
    };
    const Case cases[] = {
        {&game::Form1::Timer1_Timer, "Image1", &game::Form1::StepX1, &game::Form1::StepY1},
        {&game::Form1::Timer2_Timer, "Image2", &game::Form1::StepX2, &game::Form1::StepY2},
        {&game::Form1::Timer3_Timer, "Image3", &game::Form1::StepX3, &game::Form1::StepY3},
    };
    for (const Case& c : cases) {
        fake::FakeForm form{game::form1Layout()};
        game::Form1 window{form, form};
        // Every other step points the other way, so a step taken from the wrong variable shows.
        for (const Case& other : cases) {
            window.*other.stepX = Variant::integer(50);
            window.*other.stepY = Variant::integer(-50);
        }
        window.*c.stepX = Variant::integer(-50);
        window.*c.stepY = Variant::integer(50);
        fake::Picture& picture = form.pic(c.picture);
        const float left = picture.left();
        const float top = picture.top();
        (window.*c.timer)();
        // One tick moves the picture 50 left and 50 down, as this face's steps say; a step read
        // from another face's fields would move it the other way on both axes.
        EXPECT_EQ(picture.left(), left - 50) << c.picture;
        EXPECT_EQ(picture.top(), top + 50) << c.picture;
    }
}

}  // namespace
