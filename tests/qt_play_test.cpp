/*
 * Drives the game window as a player would: clicks go through the window system to whatever
 * control lies under the pointer, and text is typed into the score boxes with key events. Timer
 * ticks are delivered through the form on demand. The Play fixture shows the window before each
 * test and reads back the score boxes, the message label, each face's position in twips and in
 * pixels, and the game's step variables. The tests check that a click scores only the face it
 * hits. They also check that each tick moves one face one 50-twip diagonal step, that a face turns
 * at the client area's right edge, and that a typed score sets the face's timer interval at its
 * next tick.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QRect>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "platform/qt_controls.h"
#include "platform/seam.h"
#include "platform/variant.h"
#include "qt_window.h"
#include "window/faces.h"
#include "window/form1.h"

namespace {

using platform::Event;
using platform::Variant;
using window_test::qs;

constexpr std::u16string_view kHint = u"速い顔を狙え！";

using Scores = std::array<QString, 3>;

struct Play : window_test::Window<window_test::HeldTicks> {
    void SetUp() override { show(); }

    // Delivers ticks as the face's timer does, through the window.
    void tick(std::string_view timer, int count = 1) {
        // handedOver is set only for the ticks delivered here and is cleared after the last one,
        // so it is false whenever the test's own code runs.
        object().handedOver = true;
        for (int i = 0; i < count; ++i)
            form.deliver(timer, Event::Timer);
        object().handedOver = false;
    }

    // A left click through the window system at a point of the client area: it reaches
    // whatever control lies under the pointer there.
    void click(QPoint inClientArea) {
        // mouseClick on the window handle takes window coordinates, so the client-area point is
        // mapped into the window first.
        QTest::mouseClick(form.window().windowHandle(), Qt::LeftButton, {},
                          form.clientArea().mapTo(&form.window(), inClientArea));
    }
    void click(std::string_view name) { click(control(name)->geometry().center()); }

    // Clicks into the box, as the player does, and types over what it holds.
    void type(std::string_view box, const QString& text) {
        // The click focuses the box, and Ctrl+A then Delete clears what it held. The typed text
        // then replaces the score instead of joining it, and typing an empty text leaves the box
        // empty.
        click(box);
        QTest::keyClick(control(box), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(control(box), Qt::Key_Delete);
        QTest::keyClicks(control(box), text);
    }

    Scores scores() {
        return {control<QLineEdit>("Text1")->text(), control<QLineEdit>("Text2")->text(),
                control<QLineEdit>("Text3")->text()};
    }
    QString message() { return control<QLabel>("Label1")->text(); }
    // Reads one of the game's Variant fields, chosen by member pointer, such as a face's stepX or
    // stepY.
    Variant step(Variant game::Form1::*variable) { return object().game.*variable; }

    // Resizes the window as the player does, by its frame; the client area follows.
    void resizeClientArea(int width) {
        // Only the width changes: the window grows by the difference between the wanted and the
        // current client width, and qWaitFor runs the event loop until the layout has applied it.
        // An ASSERT failing here returns only from this helper.
        form.window().resize(form.window().size() + QSize(width - form.clientArea().width(), 0));
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.clientArea().width() == width; }));
    }

    // Where the face stands in twips, as the game reads it.
    QPointF position(const game::Face& face) {
        platform::Picture& picture = form.picture(face.picture);
        return {picture.left(), picture.top()};
    }
    // The position the layout stores for the face, in twips, which is where it stands before any
    // tick.
    QPointF stored(const game::Face& face) {
        const platform::Rect& r = layout.find(face.picture)->rect;
        return {double(r.left), double(r.top)};
    }

    // What the client area shows in the rectangle, as drawn on screen.
    QImage shown(const QRect& rect) {
        // Converted to RGB32 so that grabs compare with decoded pictures and qRgb values in one
        // format.
        return form.clientArea().grab(rect).toImage().convertToFormat(QImage::Format_RGB32);
    }
    QImage picture(const game::Face& face) {
        return platform::decodePicture(layout.find(face.picture)->picture);
    }
};

// Fifteen twips make a pixel, rounded to the nearest: 10250 twips is 683.3, so 683 px, and 10300
// is 686.7, so 687.
QPoint nearestPixel(QPointF twips) {
    return {int(std::lround(twips.x() / 15)), int(std::lround(twips.y() / 15))};
}

TEST_F(Play, AClickOnAFaceScoresOnlyItsOwnBoxAndCheersByItsRows) {
    struct Case {
        const char* face;
        Scores scores;
        QString message;
    };
    // Each click adds its face's own amount (1, 3 or 5 here) to its own box. The message changes
    // only on some clicks: the fourth, taking Image1 to 2, leaves the message the third click set.
    const std::vector<Case> clicks = {
        {"Image1", {"1", "", ""}, qs(kHint)},
        {"Image2", {"1", "3", ""}, qs(kHint)},
        {"Image3", {"1", "3", "5"}, qs(u"やったネ☆")},
        {"Image1", {"2", "3", "5"}, qs(u"やったネ☆")},
        {"Image3", {"2", "3", "10"}, qs(u"★Wow☆")},
        {"Image2", {"2", "6", "10"}, qs(u"よーし！")},
    };
    for (const Case& c : clicks) {
        click(c.face);
        EXPECT_EQ(scores(), c.scores) << c.face;
        EXPECT_EQ(message(), c.message) << c.face;
    }
}

TEST_F(Play, TheWholeRectangleOfAFaceTakesItsClicks) {
    for (const game::Face& face : game::kFaces) {
        const QRect rect = control(face.picture)->geometry();
        for (QPoint corner :
             {rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight()}) {
            // The corner pixels are white, not the face, yet a click there still scores, so a face
            // takes clicks by its whole rectangle. QRect's right and bottom are inclusive, so
            // every corner lies inside.
            EXPECT_EQ(shown(QRect(corner, QSize(1, 1))).pixel(0, 0), qRgb(255, 255, 255))
                << face.picture << ": the corner is the white surround";
            click(corner);
        }
    }
    // Four clicks on each face give 4 × 1, 4 × 3 and 4 × 5.
    EXPECT_EQ(scores(), (Scores{"4", "12", "20"}));
    EXPECT_EQ(message(), qs(u"★Wow☆"));
}

TEST_F(Play, ClicksBesideTheFacesScoreNothing) {
    // One click per face gives 1, 3 and 5 and a cheer, so any stray score or message change would
    // show.
    for (const game::Face& face : game::kFaces)
        click(face.picture);
    const Scores before = {"1", "3", "5"};
    ASSERT_EQ(scores(), before);
    const QString cheer = message();

    std::vector<QPoint> beside = {
        QPoint(700, 600),  // the white below the background picture
        QPoint(600, 100),  // the heading on the background picture
        QPoint(5, 5),
    };
    for (const game::Face& face : game::kFaces) {
        const QRect rect = control(face.picture)->geometry();
        // bottomRight is the last pixel inside the face, so one pixel further along the diagonal
        // on either side lies outside.
        beside.push_back(rect.topLeft() - QPoint(1, 1));
        beside.push_back(rect.bottomRight() + QPoint(1, 1));
    }
    for (const char* other : {"Text1", "Text2", "Text3", "Label1"})
        beside.push_back(control(other)->geometry().center());

    for (QPoint where : beside) {
        click(where);
        EXPECT_EQ(scores(), before) << where.x() << "," << where.y();
        EXPECT_EQ(message(), cheer) << where.x() << "," << where.y();
    }
}

TEST_F(Play, AClickAddsToTheScoreTypedIntoTheBox) {
    struct Case {
        const char* box;
        QString typed;
        const char* face;
        QString score;
        QString message;
    };
    // The click adds to what the box reads from the typed text: 14 + 1, 2.5 + 3 and -1 + 5. An
    // empty box reads as 0, giving 1.
    const std::vector<Case> cases = {
        {"Text1", "14", "Image1", "15", qs(u"やったネ")},
        {"Text2", "2.5", "Image2", "5.5", qs(u"よーし！")},
        {"Text3", "-1", "Image3", "4", qs(u"よーし！")},  // 4 is no more than 4: no cheer
        {"Text1", "", "Image1", "1", qs(u"よーし！")},
    };
    for (const Case& c : cases) {
        type(c.box, c.typed);
        ASSERT_EQ(control<QLineEdit>(c.box)->text(), c.typed);
        click(c.face);
        EXPECT_EQ(control<QLineEdit>(c.box)->text(), c.score)
            << c.box << " typed " << c.typed.toStdString();
        EXPECT_EQ(message(), c.message) << c.box << " typed " << c.typed.toStdString();
    }
}

TEST_F(Play, EachTickMovesItsOwnFaceOneDiagonalStepShownAtTheNearestPixel) {
    for (const game::Face& face : game::kFaces) {
        const QPointF start = stored(face);
        for (int n = 1; n <= 10; ++n) {
            tick(face.timer);
            const QPointF expected = start + QPointF(50, 50) * n;
            ASSERT_EQ(position(face), expected) << face.picture << " after " << n;
            // 50 twips is 3⅓ px, so each expected screen rectangle comes from rounding the exact
            // twips, not from adding whole-pixel steps.
            const QRect onScreen(nearestPixel(expected), picture(face).size());
            EXPECT_EQ(control(face.picture)->geometry(), onScreen)
                << face.picture << " after " << n;
            EXPECT_EQ(shown(onScreen), picture(face)) << face.picture << " after " << n;
        }
    }
    // Each face had ten ticks of its own timer and twenty of the others'; ending exactly 500 twips
    // away shows that the other timers never moved it.
    for (const game::Face& face : game::kFaces)
        EXPECT_EQ(position(face), stored(face) + QPointF(500, 500)) << "moved by its own timer";
}

// Image3's right side passes the client area's right edge, 11010 twips, when its left passes
// 11010 - 735 = 10275: at its 26th step from 9000. Its top goes on down.
TEST_F(Play, AFaceTurnsOnTheTickItsRightSidePassesTheClientArea) {
    const game::Face& face = game::kFaces[2];
    tick(face.timer, 25);
    // 9000 + 25 × 50 = 10250, which has not passed 10275, so the step is still +50.
    EXPECT_EQ(position(face), QPointF(10250, 5210));
    EXPECT_EQ(step(face.stepX), Variant::integer(50));

    // The 26th tick moves the face to 10300 first and only then turns it, so the position is
    // already past when stepX becomes -50.
    tick(face.timer);
    EXPECT_EQ(position(face), QPointF(10300, 5260));
    EXPECT_EQ(step(face.stepX), Variant::integer(-50));
    EXPECT_EQ(step(face.stepY), Variant::integer(50));
    // 10300 twips is 687 px and 735 twips is 49 px, so the right column is 687 + 49 − 1 = 735,
    // beyond the last column, 733.
    EXPECT_GT(control(face.picture)->geometry().right(), form.clientArea().width() - 1)
        << "its right side stands just beyond the edge";

    // The turned step applies from this tick: the left goes back by 50 while the top goes on down
    // by 50.
    tick(face.timer);
    EXPECT_EQ(position(face), QPointF(10250, 5310));
    EXPECT_EQ(control(face.picture)->pos(), nearestPixel(QPointF(10250, 5310)));
}

// 100 px wider, the client area is 834 px = 12510 twips across, and Image3's left passes
// 12510 - 735 = 11775 at its 56th step from 9000. Back at 734 px it stands beyond the edge.
TEST_F(Play, AfterTheWindowIsResizedAFaceTurnsAtTheNewRightEdge) {
    const game::Face& face = game::kFaces[2];
    resizeClientArea(834);
    // 9000 + 55 × 50 = 11750, which does not pass 11775.
    tick(face.timer, 55);
    EXPECT_EQ(position(face).x(), 11750);
    EXPECT_EQ(step(face.stepX), Variant::integer(50));
    tick(face.timer);
    EXPECT_EQ(position(face).x(), 11800);
    EXPECT_EQ(step(face.stepX), Variant::integer(-50));

    // Back at 11010 twips, the face's right side at 11750 + 735 = 12485 is still past the edge.
    resizeClientArea(734);
    tick(face.timer);
    EXPECT_EQ(position(face).x(), 11750);
    EXPECT_EQ(step(face.stepX), Variant::integer(50)) << "still beyond the edge: turned again";
}

TEST_F(Play, AScoreTypedIntoTheBoxSetsTheTimerAtTheFacesNextTick) {
    const game::Face& face = game::kFaces[1];
    // Timer2 starts at 50 ms, the value previous begins with.
    QTimer* timer2 = timer("Timer2");
    struct Case {
        QString typed;
        int interval;  // milliseconds, from the next tick on
    };
    const std::vector<Case> cases = {
        {"50", 9},
        {"25", 19},
        {"", 19},  // below every threshold: the interval stays
        {"6", 30},
    };
    int previous = 50;
    int ticks = 0;
    for (const Case& c : cases) {
        type("Text2", c.typed);
        EXPECT_EQ(timer2->interval(), previous)
            << "typing " << c.typed.toStdString() << " runs nothing";

        // Only the tick reads the box: typing leaves the interval as the last tick set it, and the
        // empty text keeps 19.
        tick(face.timer);
        ++ticks;
        EXPECT_EQ(timer2->interval(), c.interval) << c.typed.toStdString();
        EXPECT_TRUE(timer2->isActive()) << c.typed.toStdString();
        EXPECT_EQ(form.timer("Timer2").interval(), c.interval) << c.typed.toStdString();
        // The speed is how often the face moves; each move stays one step down and right.
        EXPECT_EQ(position(face), stored(face) + QPointF(50, 50) * ticks) << c.typed.toStdString();
        EXPECT_EQ(step(face.stepX), Variant::integer(50));
        EXPECT_EQ(step(face.stepY), Variant::integer(50));
        previous = c.interval;
    }

    // Text1 and Text3 were never typed into, so these ticks read their own empty boxes, not the 6
    // in Text2.
    tick("Timer1");
    tick("Timer3");
    EXPECT_EQ(timer("Timer1")->interval(), 100) << "only a face's own score sets its timer";
    EXPECT_EQ(timer("Timer3")->interval(), 13);
}

}  // namespace
