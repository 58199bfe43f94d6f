/*
 * Drives Form1's face-click handlers through a FakeForm built from the stored layout, then checks
 * the score boxes and the message line. A click reads the face's box as a number, adds the face's
 * points and writes back the whole result. It then walks that face's cheer rows, rereading the box
 * for each row and writing a caption to Label1 for every threshold the score exceeds. The fake's
 * log and its per-operation failures show the order of control calls and where a raised error
 * stops a click. The dispatcher test shows a failed click reported and play going on.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/runtime/dispatch.h"
#include "platform/runtime/runtime_error.h"
#include "tests/game/fake_form.h"
#include "window/faces.h"
#include "window/form1.h"
#include "window/form1_layout.h"

namespace {

using Captions = std::vector<std::u16string>;

// Label1's stored caption, which stands on the line until some click writes a cheer.
constexpr std::u16string_view kHint = u"速い顔を狙え！";

// Widens the decimal text one char at a time, which is exact because every char is ASCII; e.g. 21
// gives u"21".
std::u16string digits(int n) {
    const std::string text = std::to_string(n);
    return {text.begin(), text.end()};
}

std::string narrow(std::u16string_view text) {
    std::string out;
    for (char16_t c : text)
        out += c < 0x80 ? char(c) : '?';
    return out;
}

struct Clicks : ::testing::Test {
    // Declared before window, so the form exists when window is built from it and is destroyed
    // after it.
    fake::FakeForm form{game::form1Layout()};
    game::Form1 window{form, form};

    // Clicks face 1, 2 or 3.
    void click(int face) { window.raise(game::kFaces[face - 1].picture, platform::Event::Click); }
    // These accessors reach the fake's fields directly, so setting up a box or reading back a
    // caption logs nothing and cannot fail.
    std::u16string& text(int face) { return form.box("Text" + std::to_string(face)).text_; }
    Captions& captions() { return form.lbl("Label1").captions; }
    std::u16string& caption() { return form.lbl("Label1").caption_; }

    // Runs a click that must raise; returns the error's cause.
    std::optional<platform::Cause> failingClick(int face) {
        // Only platform::RuntimeError is caught, so any other exception escapes and fails the
        // test; a click that returns normally is recorded as a failure and yields nullopt, which
        // equals no expected cause.
        try {
            click(face);
        } catch (const platform::RuntimeError& e) {
            return e.cause();
        }
        ADD_FAILURE() << "the click raised nothing";
        return std::nullopt;
    }
};

struct ScoreCase {
    int face;
    std::u16string before;
    std::u16string after;
};

// Points are 1, 2 and 3 → 1, 3 and 5, as the empty-box cases show. Leading spaces and full-width
// digits are read, reading stops at the first character that cannot continue a number, and text
// with no leading number counts as 0. 9007199254740992 plus 1 comes back unchanged, because the
// sum is held as a double.
TEST_F(Clicks, AddTheFacesPointsToTheNumberReadAndReplaceTheWholeText) {
    // 99,999 characters: "5" followed by junk still reads as 5, and junk alone reads as 0, so
    // length does not change the result.
    const std::u16string junk(99'999, u'x');
    const std::vector<ScoreCase> cases = {
        {1, u"", u"1"},
        {2, u"", u"3"},
        {3, u"", u"5"},
        {1, u"14", u"15"},
        {1, u"2.5", u"3.5"},
        {2, u"2.5", u"5.5"},
        {1, u"-7", u"-6"},
        {1, u"-1", u"0"},
        {1, u"-0.5", u"0.5"},
        {1, u"12abc", u"13"},
        {1, u"  7", u"8"},
        {1, u"１２", u"13"},
        {3, u"\u3000１２点", u"17"},
        {1, u"abc", u"1"},
        {1, u"9007199254740992", u"9007199254740992"},
        {2, u"1e20", u"100000000000000000000"},
        {1, u"5" + junk, u"6"},
        {1, junk + u"x", u"1"},
    };
    for (const auto& [face, before, after] : cases) {
        // Every box is refilled each case, so a write to any box other than the clicked one shows
        // as a change from 40.
        for (int other : {1, 2, 3})
            text(other) = u"40";
        text(face) = before;
        click(face);
        EXPECT_EQ(text(face), after) << "face " << face << " from " << narrow(before);
        for (int other : {1, 2, 3}) {
            if (other != face) {
                EXPECT_EQ(text(other), u"40") << "face " << face << " touched Text" << other;
            }
        }
    }
}

TEST_F(Clicks, ScoreThenWalkTheRowsReadingOnlyTheirOwnBoxAfresh) {
    text(2) = u"18";
    // From 18, face 2 scores 21, which passes all three of its rows. The log shows one read and
    // one write of the score, then, for each row, a fresh read of Text2 followed by that row's
    // caption write.
    click(2);
    EXPECT_EQ(form.log, (std::vector<std::string>{"Text2.text", "Text2.setText",      //
                                                  "Text2.text", "Label1.setCaption",  //
                                                  "Text2.text", "Label1.setCaption",  //
                                                  "Text2.text", "Label1.setCaption"}));
    EXPECT_EQ(captions(), (Captions{u"よーし！", u"いい感じ～", u"すごいじゃん！"}));
    EXPECT_EQ(caption(), u"すごいじゃん！");
    EXPECT_EQ(text(2), u"21");
}

// From empty boxes, the captions each click writes, by the score it makes.
struct Stage {
    // The first score at which this stage's writes apply; each sequence's first stage equals one
    // click's points.
    int fromScore;
    Captions writes;
};

struct Sequence {
    int face;
    int clicks;
    std::vector<Stage> stages;  // ascending; each holds until the next begins
};

// In a fresh form each face is clicked from empty boxes, so click i scores i times its points.
// That click writes the captions of the latest stage reached, and the line keeps the last caption
// written, or the hint while none has been.
TEST(ClicksFromEmptyBoxes, EachFaceCheersAsItsScorePassesItsThresholds) {
    const std::vector<Sequence> sequences = {
        {1,
         17,
         {{1, {}},
          {5, {u"まだまだ！"}},
          {10, {u"まだまだ！", u"これからが勝負！"}},
          {15, {u"まだまだ！", u"これからが勝負！", u"やったネ"}}}},
        {2,
         8,
         {{3, {}},
          {6, {u"よーし！"}},
          {15, {u"よーし！", u"いい感じ～"}},
          {21, {u"よーし！", u"いい感じ～", u"すごいじゃん！"}}}},
        {3, 3, {{5, {u"やったネ☆"}}, {10, {u"やったネ☆", u"★Wow☆"}}}},
    };
    for (const Sequence& sequence : sequences) {
        fake::FakeForm fresh{game::form1Layout()};
        game::Form1 game{fresh, fresh};
        const game::Face& face = game::kFaces[sequence.face - 1];
        fake::Label& line = fresh.lbl("Label1");
        std::u16string standing(kHint);
        for (int i = 1; i <= sequence.clicks; ++i) {
            const int score = i * int(face.points);
            // front() is only a starting value; because stages ascend, the loop leaves the last
            // one whose fromScore the score has reached.
            const Stage* stage = &sequence.stages.front();
            for (const Stage& s : sequence.stages) {
                if (s.fromScore <= score)
                    stage = &s;
            }
            // Cleared so the check sees only this click's writes. Each click rewrites every row it
            // passes, e.g. face 2's fifth click scores 15 and writes the first two messages.
            line.captions.clear();
            game.raise(face.picture, platform::Event::Click);
            EXPECT_EQ(fresh.box(face.scoreBox).text_, digits(score));
            EXPECT_EQ(line.captions, stage->writes) << face.picture << " at " << score;
            if (!stage->writes.empty())
                standing = stage->writes.back();
            EXPECT_EQ(line.caption_, standing) << face.picture << " at " << score;
        }
    }
}

struct Cheer {
    int threshold;
    std::u16string_view message;
};

struct FaceCheers {
    int face;
    int points;
    std::vector<Cheer> rows;
};

// Every row the new score exceeds writes its message in row order: a click that makes a row's
// threshold writes the rows below it, one that makes one more writes the row itself last.
TEST_F(Clicks, EachRowCheersOneAboveItsThresholdAndNotAtIt) {
    const FaceCheers faces[] = {
        {1, 1, {{4, u"まだまだ！"}, {9, u"これからが勝負！"}, {14, u"やったネ"}}},
        {2, 3, {{5, u"よーし！"}, {14, u"いい感じ～"}, {20, u"すごいじゃん！"}}},
        {3, 5, {{4, u"やったネ☆"}, {9, u"★Wow☆"}}},
    };
    for (const auto& [face, points, rows] : faces) {
        for (std::size_t row = 0; row < rows.size(); ++row) {
            for (const int above : {0, 1}) {
                // The box starts at score minus points, so one click lands exactly on the
                // threshold (above 0) or one past it (above 1). E.g. face 2, row 1: from 11 the
                // click makes 14 and writes row 0 only; from 12 it makes 15 and writes rows 0 and
                // 1.
                const int score = rows[row].threshold + above;
                Captions writes;
                for (std::size_t i = 0; i < row + std::size_t(above); ++i)
                    writes.emplace_back(rows[i].message);

                text(face) = digits(score - points);
                captions().clear();
                // Reset so that, when the click writes nothing, the caption still expected is the
                // hint.
                caption() = kHint;
                click(face);
                const std::string what =
                    "face " + std::to_string(face) + " at " + std::to_string(score);
                // The caption checks depend on the score, so a wrong score ends this test here.
                ASSERT_EQ(text(face), digits(score)) << what;
                EXPECT_EQ(captions(), writes) << what;
                EXPECT_EQ(caption(), writes.empty() ? kHint : writes.back()) << what;
            }
        }
    }
}

// Label1 is shared by all faces: a click that passes no row leaves another face's cheer standing,
// and a later cheer from any face replaces it.
TEST_F(Clicks, TheLineShowsTheLastCheerWrittenByAnyFace) {
    text(3) = u"5";
    click(3);
    EXPECT_EQ(caption(), u"★Wow☆");
    click(1);
    EXPECT_EQ(text(1), u"1");
    EXPECT_EQ(caption(), u"★Wow☆");
    text(1) = u"4";
    click(1);
    EXPECT_EQ(caption(), u"まだまだ！");

    // Lowering a score by hand never takes a cheer back.
    text(2) = u"18";
    click(2);
    // From 0 and -40, face 2 scores 3 and -37. Both are below every row, so nothing is written and
    // the earlier cheer stays.
    for (const std::u16string typed : {u"0", u"-40"}) {
        text(2) = typed;
        captions().clear();
        click(2);
        EXPECT_TRUE(captions().empty()) << narrow(typed);
        EXPECT_EQ(caption(), u"すごいじゃん！");
    }
    // Only the clicked face's score counts.
    text(3) = u"1000";
    text(1) = u"";
    click(1);
    EXPECT_EQ(caption(), u"すごいじゃん！");
}

struct Failure {
    std::string operation;
    std::vector<std::string> log;
    std::u16string textAfter;
};

TEST_F(Clicks, AFailingControlOperationEndsTheClickThere) {
    // Each case switches on one failing operation. The fake logs an operation before raising, so
    // the log ends with it, and a failing write leaves its control unchanged, which is why the
    // caption stays the hint.
    const std::vector<Failure> failures = {
        {"Text1.text", {"Text1.text"}, u"14"},
        {"Text1.setText", {"Text1.text", "Text1.setText"}, u"14"},
        // The score written stays; the rows after the failing write do not run.
        {"Label1.setCaption",
         {"Text1.text", "Text1.setText", "Text1.text", "Label1.setCaption"},
         u"15"},
    };
    for (const auto& [operation, log, textAfter] : failures) {
        text(1) = u"14";
        form.log.clear();
        // Assigned rather than added to, so only this case's operation fails.
        form.failing = {operation};
        EXPECT_EQ(failingClick(1), fake::kFailedOperation) << operation;
        EXPECT_EQ(form.log, log) << operation;
        EXPECT_EQ(text(1), textAfter) << operation;
        EXPECT_EQ(caption(), kHint) << operation;
    }
}

TEST_F(Clicks, ANumberBeyondDoubleRangeRaisesOverflowAndChangesNothing) {
    text(2) = u"1e400";
    EXPECT_EQ(failingClick(2), platform::Cause::Overflow);
    EXPECT_EQ(text(2), u"1e400");
    EXPECT_EQ(caption(), kHint);
    // Only the read is logged: the out-of-range number raises before the score is written or any
    // row is walked.
    EXPECT_EQ(form.log, std::vector<std::string>{"Text2.text"});
}

TEST_F(Clicks, FlagsLeftByOtherCodeDoNotFailTheClick) {
    text(1) = u"14";
    // The status flags are set before the click, not by it; the click must still score, so flags
    // left over from earlier code are not taken for an overflow.
    std::feraiseexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    click(1);
    EXPECT_EQ(text(1), u"15");
    EXPECT_EQ(caption(), u"やったネ");
}

TEST_F(Clicks, AfterAFailedClickTheGameGoesOn) {
    std::ostringstream errors;
    // The dispatcher writes a failed handler's error to the stream, prefixed with the given name,
    // instead of passing it on; deliver still returns true because Image1_Click is bound.
    platform::EventDispatcher dispatcher(window, errors, "nanten");
    text(1) = u"1e400";
    EXPECT_TRUE(dispatcher.deliver("Image1", platform::Event::Click));
    EXPECT_EQ(errors.str(), "nanten: Image1_Click ended: a number is out of range\n");
    // The same window and form go on: the next click reads 4, scores 5 and passes face 1's first
    // row.
    text(1) = u"4";
    dispatcher.deliver("Image1", platform::Event::Click);
    EXPECT_EQ(text(1), u"5");
    EXPECT_EQ(caption(), u"まだまだ！");
}

}  // namespace
