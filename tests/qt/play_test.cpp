#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QRect>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/qt/controls.h"
#include "platform/runtime/seam.h"
#include "platform/runtime/variant.h"
#include "tests/qt/window_fixture.h"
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
        object().handedOver = true;
        for (int i = 0; i < count; ++i)
            form.deliver(timer, Event::Timer);
        object().handedOver = false;
    }

    // A left click through the window system at a point of the client area: it reaches
    // whatever control lies under the pointer there.
    void click(QPoint inClientArea) {
        QTest::mouseClick(form.window().windowHandle(), Qt::LeftButton, {},
                          form.clientArea().mapTo(&form.window(), inClientArea));
    }
    void click(std::string_view name) { click(control(name)->geometry().center()); }

    // A left press and its release through the window system, the given time after the last
    // mouse event on the test's clock: presses close enough together are double clicks to Qt.
    void pressAndRelease(QPoint inClientArea, int afterMilliseconds) {
        QWindow* window = form.window().windowHandle();
        const QPointF local = form.clientArea().mapTo(&form.window(), inClientArea);
        const QPointF global = window->mapToGlobal(local.toPoint());
        QTest::lastMouseTimestamp += afterMilliseconds;
        qt_handleMouseEvent(window, local, global, Qt::LeftButton, Qt::LeftButton,
                            QEvent::MouseButtonPress, {}, QTest::lastMouseTimestamp);
        qt_handleMouseEvent(window, local, global, Qt::NoButton, Qt::LeftButton,
                            QEvent::MouseButtonRelease, {}, QTest::lastMouseTimestamp);
    }
    // Moves the test's clock past the double-click time: the next press starts afresh.
    void pause() { QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval; }

    // Clicks into the box, as the player does, and types over what it holds.
    void type(std::string_view box, const QString& text) {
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
    Variant step(Variant game::Form1::*variable) { return object().game.*variable; }

    using Window::resizeClientArea;
    void resizeClientArea(int width) { resizeClientArea({width, form.clientArea().height()}); }

    // Where the face stands in twips, as the game reads it.
    QPointF position(const game::Face& face) {
        platform::Picture& picture = form.picture(face.picture);
        return {picture.left(), picture.top()};
    }
    QPointF stored(const game::Face& face) {
        const platform::Rect& r = layout.find(face.picture)->rect;
        return {double(r.left), double(r.top)};
    }

    // What the client area shows in the rectangle, as drawn on screen.
    QImage shown(const QRect& rect) {
        return form.clientArea().grab(rect).toImage().convertToFormat(QImage::Format_RGB32);
    }
    QImage picture(const game::Face& face) {
        return platform::decodePicture(layout.find(face.picture)->picture);
    }
};

// The image with its corners blanked: a style may round a box's frame and smooth its edge,
// and what lies beneath shows through the few pixels at the rounding.
QImage squared(QImage image) {
    constexpr int kRounding = 3;
    const QSize corner(kRounding, kRounding);
    const QPoint far = image.rect().bottomRight() - QPoint(kRounding - 1, kRounding - 1);
    for (QPoint at : {QPoint(0, 0), QPoint(far.x(), 0), QPoint(0, far.y()), far}) {
        for (int y = at.y(); y < at.y() + corner.height(); ++y) {
            for (int x = at.x(); x < at.x() + corner.width(); ++x)
                image.setPixel(x, y, qRgb(0, 0, 0));
        }
    }
    return image;
}

QPoint nearestPixel(QPointF twips) {
    return {int(std::lround(twips.x() / 15)), int(std::lround(twips.y() / 15))};
}

TEST_F(Play, AClickOnAFaceScoresOnlyItsOwnBoxAndCheersByItsRows) {
    struct Case {
        const char* face;
        Scores scores;
        QString message;
    };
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

// Counts the double clicks a widget is given.
struct DoubleClicks final : QObject {
    explicit DoubleClicks(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::MouseButtonDblClick ? 1 : 0;
        return false;
    }
    int count = 0;
};

// Fast clicking is how the game is played: ten clicks 50 ms apart on a face standing still
// score ten times its points, though Qt makes double clicks of some of them.
TEST_F(Play, EveryClickOnAFaceScoresHoweverFastTheClicksCome) {
    constexpr int kClicks = 10;
    constexpr int kApart = 50;  // milliseconds
    ASSERT_GT(QGuiApplication::styleHints()->mouseDoubleClickInterval(), kApart);
    const Scores after = {"10", "30", "50"};
    for (std::size_t i = 0; i < game::kFaces.size(); ++i) {
        const game::Face& face = game::kFaces[i];
        const DoubleClicks doubleClicks(control(face.picture));
        for (int n = 0; n < kClicks; ++n)
            pressAndRelease(control(face.picture)->geometry().center(), kApart);
        pause();
        EXPECT_TRUE(test_wait::until([&] { return scores()[i] == after[i]; }))
            << face.picture << " scored " << scores()[i].toStdString();
        EXPECT_GT(doubleClicks.count, 0) << face.picture;
    }
    EXPECT_EQ(scores(), after);
}

// The score boxes keep their own double click.
TEST_F(Play, ADoubleClickInAScoreBoxSelectsAWordAndScoresNothing) {
    type("Text2", "12345 678");
    QLineEdit* box = control<QLineEdit>("Text2");
    const QPoint onFirstWord = box->geometry().topLeft() + QPoint(8, box->height() / 2);
    pause();
    pressAndRelease(onFirstWord, 50);
    pressAndRelease(onFirstWord, 50);
    pause();
    EXPECT_EQ(box->selectedText(), "12345");
    EXPECT_EQ(scores(), (Scores{"", "12345 678", ""}));
    EXPECT_EQ(message(), qs(kHint));
}

TEST_F(Play, TheWholeRectangleOfAFaceTakesItsClicks) {
    for (const game::Face& face : game::kFaces) {
        const QRect rect = control(face.picture)->geometry();
        for (QPoint corner :
             {rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight()}) {
            EXPECT_EQ(shown(QRect(corner, QSize(1, 1))).pixel(0, 0), qRgb(255, 255, 255))
                << face.picture << ": the corner is the white surround";
            click(corner);
        }
    }
    EXPECT_EQ(scores(), (Scores{"4", "12", "20"}));
    EXPECT_EQ(message(), qs(u"★Wow☆"));
}

TEST_F(Play, ClicksBesideTheFacesScoreNothing) {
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

// A score too long for its box: the player's typing shows where the cursor is, at its end;
// the number a click writes shows from its start, and typing on goes where the player puts it.
TEST_F(Play, AScoreWrittenByAClickShowsItsStartAndTypingKeepsThePlayersCursor) {
    QLineEdit* box = control<QLineEdit>("Text1");
    // The character the box shows at its edge, as drawn: Qt settles the view when it paints.
    const auto shownAt = [box](int x) {
        box->grab();
        return box->cursorPositionAt(QPoint(x, box->height() / 2));
    };
    const int leftEdge = 0;
    const int rightEdge = box->width() - 1;

    type("Text1", "10000000000");
    EXPECT_GT(shownAt(leftEdge), 0) << "the typed number shows its end";

    click("Image1");
    ASSERT_EQ(box->text(), "10000000001");
    EXPECT_EQ(shownAt(leftEdge), 0) << "the written number shows its start";
    ASSERT_LT(shownAt(rightEdge), box->text().size()) << "and its end lies beyond the box";

    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClicks(box, "2");
    EXPECT_EQ(box->text(), "100000000012");
    EXPECT_EQ(shownAt(rightEdge), box->text().size()) << "typing shows its end";
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClick(box, Qt::Key_Right);
    QTest::keyClicks(box, "9");
    EXPECT_EQ(box->text(), "1900000000012");
    EXPECT_EQ(box->cursorPosition(), 2);
}

TEST_F(Play, EachTickMovesItsOwnFaceOneDiagonalStepShownAtTheNearestPixel) {
    for (const game::Face& face : game::kFaces) {
        const QPointF start = stored(face);
        for (int n = 1; n <= 10; ++n) {
            tick(face.timer);
            const QPointF expected = start + QPointF(50, 50) * n;
            ASSERT_EQ(position(face), expected) << face.picture << " after " << n;
            const QRect onScreen(nearestPixel(expected), picture(face).size());
            EXPECT_EQ(control(face.picture)->geometry(), onScreen)
                << face.picture << " after " << n;
            EXPECT_EQ(shown(onScreen), picture(face)) << face.picture << " after " << n;
        }
    }
    for (const game::Face& face : game::kFaces)
        EXPECT_EQ(position(face), stored(face) + QPointF(500, 500)) << "moved by its own timer";
}

// Image3's right side passes the client area's right edge, 11010 twips, when its left passes
// 11010 - 735 = 10275: at its 26th step from 9000. Its top goes on down.
TEST_F(Play, AFaceTurnsOnTheTickItsRightSidePassesTheClientArea) {
    const game::Face& face = game::kFaces[2];
    tick(face.timer, 25);
    EXPECT_EQ(position(face), QPointF(10250, 5210));
    EXPECT_EQ(step(face.stepX), Variant::integer(50));

    tick(face.timer);
    EXPECT_EQ(position(face), QPointF(10300, 5260));
    EXPECT_EQ(step(face.stepX), Variant::integer(-50));
    EXPECT_EQ(step(face.stepY), Variant::integer(50));
    EXPECT_GT(control(face.picture)->geometry().right(), form.clientArea().width() - 1)
        << "its right side stands just beyond the edge";

    tick(face.timer);
    EXPECT_EQ(position(face), QPointF(10250, 5310));
    EXPECT_EQ(control(face.picture)->pos(), nearestPixel(QPointF(10250, 5310)));
}

// 100 px wider, the client area is 834 px = 12510 twips across, and Image3's left passes
// 12510 - 735 = 11775 at its 56th step from 9000. Back at 734 px it stands beyond the edge.
TEST_F(Play, AfterTheWindowIsResizedAFaceTurnsAtTheNewRightEdge) {
    const game::Face& face = game::kFaces[2];
    resizeClientArea(834);
    tick(face.timer, 55);
    EXPECT_EQ(position(face).x(), 11750);
    EXPECT_EQ(step(face.stepX), Variant::integer(50));
    tick(face.timer);
    EXPECT_EQ(position(face).x(), 11800);
    EXPECT_EQ(step(face.stepX), Variant::integer(-50));

    resizeClientArea(734);
    tick(face.timer);
    EXPECT_EQ(position(face).x(), 11750);
    EXPECT_EQ(step(face.stepX), Variant::integer(-50)) << "beyond the edge, heading back in";
}

// The window grows by 300 px each way and the faces stand beyond where its stored size ends,
// as far as they get there: at the far limits heading out, or a step beyond having just
// turned. Shrunk back, each face walks in at one step (3.33 px) a tick, wholly inside after
// its distance beyond the edge in steps and one more; one heading out takes one step further
// first, and so one more again. Then it bounces at the edges as before.
TEST_F(Play, FacesLeftBeyondAShrunkWindowComeBackInAndBounceAsBefore) {
    struct Case {
        float beyond;  // twips beyond the stored far limits, on both axes
        std::int16_t step;
    };
    const std::array<Case, 3> cases{{{4500, 50}, {4550, -50}, {4500, 50}}};
    const QSize storedSize = form.clientArea().size();
    resizeClientArea(storedSize + QSize(300, 300));
    for (std::size_t i = 0; i < game::kFaces.size(); ++i) {
        const game::Face& face = game::kFaces[i];
        platform::Picture& picture = form.picture(face.picture);
        const float left = float(storedSize.width() * 15) - picture.width() + cases[i].beyond;
        const float top = float(storedSize.height() * 15) - picture.height() + cases[i].beyond;
        picture.move(left, Variant::single(top));
        object().game.*face.stepX = Variant::integer(cases[i].step);
        object().game.*face.stepY = Variant::integer(cases[i].step);
    }
    resizeClientArea(storedSize);

    const QRect client = form.clientArea().rect();
    for (std::size_t i = 0; i < game::kFaces.size(); ++i) {
        const game::Face& face = game::kFaces[i];
        const int bound = int(cases[i].beyond / 50) + (cases[i].step > 0 ? 2 : 1);
        int ticks = 0;
        while (!client.contains(control(face.picture)->geometry()) && ticks <= bound) {
            tick(face.timer);
            ++ticks;
        }
        EXPECT_LE(ticks, bound) << face.picture;

        // A step rounds to at most 4 px on screen.
        const QRect withinAStep = client.adjusted(-4, -4, 4, 4);
        std::set<int> stepsX;
        std::set<int> stepsY;
        for (int n = 0; n < 600; ++n) {
            tick(face.timer);
            ASSERT_TRUE(withinAStep.contains(control(face.picture)->geometry()))
                << face.picture << " after " << n;
            stepsX.insert(step(face.stepX).get<std::int16_t>());
            stepsY.insert(step(face.stepY).get<std::int16_t>());
        }
        EXPECT_EQ(stepsX, (std::set<int>{-50, 50})) << face.picture << " turns across";
        EXPECT_EQ(stepsY, (std::set<int>{-50, 50})) << face.picture << " turns down";
    }
}

// A face moved to cover part of a score box, then part of the message line: the control keeps
// every pixel it showed before, the face shows beside it, and a click there goes to the
// control while a click on the face's uncovered part scores.
TEST_F(Play, ScoreBoxesAndTheMessageLineLieAboveTheFaces) {
    struct Case {
        const char* face;
        const char* control;
        Scores afterCoveredClick;
        Scores afterUncoveredClick;
    };
    const std::array<Case, 2> cases{{
        {"Image2", "Text2", {"", "8888", ""}, {"", "8891", ""}},
        {"Image3", "Label1", {"", "8891", ""}, {"", "8891", "5"}},
    }};
    form.textBox("Text2").setText(u"8888");
    for (const Case& c : cases) {
        const game::Face& face =
            *std::ranges::find(game::kFaces, std::string_view(c.face), &game::Face::picture);
        const QRect covering = control(c.control)->geometry();
        const QImage before = shown(covering);

        // Over the control's text, reaching below it.
        const QPoint at = covering.topLeft() + QPoint(covering.width() / 4, covering.height() / 3);
        form.picture(c.face).move(float(at.x() * 15), Variant::single(float(at.y() * 15)));
        const QRect faceRect = control(c.face)->geometry();
        ASSERT_EQ(faceRect.topLeft(), at);
        const QRect covered = faceRect & covering;
        const QRect uncovered(faceRect.left(), covering.bottom() + 1, faceRect.width(),
                              faceRect.bottom() - covering.bottom());
        ASSERT_FALSE(covered.isEmpty());

        EXPECT_EQ(squared(shown(covering)), squared(before)) << c.face << " under " << c.control;
        EXPECT_EQ(shown(uncovered), picture(face).copy(uncovered.translated(-at)))
            << c.face << " beside " << c.control;

        click(covered.center());
        EXPECT_EQ(scores(), c.afterCoveredClick) << c.face << " under " << c.control;
        click(uncovered.center());
        EXPECT_EQ(scores(), c.afterUncoveredClick) << c.face << " beside " << c.control;
    }
}

// Where faces cross, the one stored later lies on top: Image1, then Image3, then Image2.
TEST_F(Play, AmongTheFacesTheStoredOrderStands) {
    for (const game::Face& face : game::kFaces)
        form.picture(face.picture).move(6000, Variant::single(7500));
    const QRect all = control("Image1")->geometry() & control("Image2")->geometry() &
                      control("Image3")->geometry();
    EXPECT_EQ(shown(all), picture(game::kFaces[1]).copy(all.translated(-all.topLeft())));
    click(all.center());
    EXPECT_EQ(scores(), (Scores{"", "3", ""}));

    form.picture("Image2").move(1000, Variant::single(1000));
    click(all.center());
    EXPECT_EQ(scores(), (Scores{"", "3", "5"}));
}

TEST_F(Play, AScoreTypedIntoTheBoxSetsTheTimerAtTheFacesNextTick) {
    const game::Face& face = game::kFaces[1];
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

    tick("Timer1");
    tick("Timer3");
    EXPECT_EQ(timer("Timer1")->interval(), 100) << "only a face's own score sets its timer";
    EXPECT_EQ(timer("Timer3")->interval(), 13);
}

}  // namespace
