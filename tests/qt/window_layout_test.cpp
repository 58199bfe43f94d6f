// The loaded window: its size, controls, pictures, texts, menu and timers as stored.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <utility>
#include <vector>

#include "platform/qt/form.h"
#include "platform/runtime/runtime_error.h"
#include "tests/qt/window_fixture.h"
#include "window/faces.h"
#include "window/form1.h"
#include "window/form1_layout.h"

namespace {

using platform::Variant;
using window_test::qs;
using window_test::Window;

// The widget that the Tab key moves the focus to.
QWidget* nextTabStop(QWidget* from) {
    QWidget* next = from->nextInFocusChain();
    while (next != from && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    return next;
}

using GameWindow = Window<game::Form1>;
// The game with its ticks held back: the timers run, yet no face leaves its stored place
// however late the test looks.
using HeldWindow = Window<window_test::HeldTicks>;

// The expected extents are the stored client area in pixels times 15: 734 × 15 = 11010 and 629 ×
// 15 = 9435.
TEST_F(GameWindow, OpensWithTheStoredClientAreaAndTitle) {
    show();
    EXPECT_EQ(form.window().windowTitle(), "Form1");
    EXPECT_EQ(form.clientArea().size(), QSize(734, 629));
    // The client area must start right below the menu bar, so its top edge in window coordinates
    // equals the bar's height.
    EXPECT_EQ(form.clientArea().mapTo(&form.window(), QPoint(0, 0)).y(),
              form.window().menuBar()->height());
    EXPECT_EQ(form.horizontalExtent(), 11010.0f);
    EXPECT_EQ(form.verticalExtent(), 9435.0f);
}

TEST_F(GameWindow, ExtentsFollowTheClientAreaWhenThePlayerResizes) {
    show();
    // The window is resized by its frame, but the client area is what must end up 834 × 589; each
    // extent then follows it at 15 units per pixel.
    resizeClientArea(QSize(834, 589));
    EXPECT_EQ(form.horizontalExtent(), 834.0f * 15);
    EXPECT_EQ(form.verticalExtent(), 589.0f * 15);
}

// This runs on the held window, so no tick moves a face away from its stored rectangle before the
// geometry is compared.
TEST_F(HeldWindow, EveryControlStandsOnTheStoredPixels) {
    show();
    int widgets = 0;
    for (const platform::ControlLayout& stored : layout.controls) {
        QWidget* widget = control(stored.name);
        // Timers and menu entries are in the layout but have no widget in the client area, so the
        // lookup must come back null for them.
        if (stored.kind == platform::ControlKind::Timer ||
            stored.kind == platform::ControlKind::Menu) {
            EXPECT_EQ(widget, nullptr) << stored.name << " shows nothing in the client area";
            continue;
        }
        ASSERT_NE(widget, nullptr) << stored.name;
        ++widgets;
        const platform::Rect& r = stored.rect;
        // Each stored rectangle is divided by 15 in integer arithmetic to give the widget's pixel
        // geometry.
        EXPECT_EQ(widget->geometry(), QRect(r.left / 15, r.top / 15, r.width / 15, r.height / 15))
            << stored.name;
        EXPECT_TRUE(widget->isVisible()) << stored.name;
    }
    // Seven of the stored controls have widgets: the three faces, the three score boxes and the
    // message line.
    EXPECT_EQ(widgets, 7);
    for (const char* face : {"Image1", "Image2", "Image3"}) {
        // A zero internal window id means the faces were never given native windows of their own.
        EXPECT_EQ(control(face)->internalWinId(), 0u) << face << " has no native window";
    }
}

TEST_F(GameWindow, BackgroundIsDrawnUnscaledAtTheTopLeftOnWhite) {
    show();
    const QImage picture = platform::decodePicture(layout.picture);
    ASSERT_EQ(picture.size(), QSize(898, 598));
    const auto at = [&](QPoint p) { return form.clientArea().grab().toImage().pixel(p); };
    // Each sample point lies inside both the 898 × 598 picture and the 734 × 629 client area, so
    // the picture must be drawn one to one from the top-left corner.
    for (QPoint p : {QPoint(0, 0), QPoint(600, 40), QPoint(700, 100), QPoint(733, 597)}) {
        EXPECT_EQ(at(p), picture.pixel(p)) << p.x() << "," << p.y();
    }
    // The point (300, 620) is below the picture's last row (597), so only the white background can
    // show there.
    EXPECT_EQ(at(QPoint(300, 620)), qRgb(255, 255, 255));

    // Widening the client area by 200 pixels makes it 934 wide; column 897 is still the picture's
    // last column, and 920 is past it, so it must be white.
    resizeClientArea(form.clientArea().size() + QSize(200, 0));
    EXPECT_EQ(at(QPoint(897, 100)), picture.pixel(897, 100));
    EXPECT_EQ(at(QPoint(920, 100)), qRgb(255, 255, 255));
}

TEST_F(GameWindow, FacesAreDrawnAtTheirOwnSizeAndOpaque) {
    show();
    for (const char* face : {"Image1", "Image2", "Image3"}) {
        const QImage expected = platform::decodePicture(layout.find(face)->picture);
        // The grab is converted to the stored image's format so that the two images compare pixel
        // for pixel; any blending with the background would break equality.
        const QImage drawn = control(face)->grab().toImage().convertToFormat(expected.format());
        EXPECT_EQ(drawn, expected) << face;
    }
}

TEST_F(GameWindow, ScoreBoxesStartEmptyAndTabFromLeftToRight) {
    show();
    // Text1 must hold the focus as soon as the window is shown.
    EXPECT_EQ(form.window().focusWidget(), control("Text1"));
    for (const char* box : {"Text1", "Text2", "Text3"}) {
        ASSERT_NE(control<QLineEdit>(box), nullptr) << box;
        EXPECT_TRUE(control<QLineEdit>(box)->text().isEmpty()) << box;
        EXPECT_EQ(form.textBox(box).text(), u"");
    }
    // Tab goes from Text1 to Text2 to Text3; because Label1 takes no focus, Tab skips it.
    EXPECT_EQ(nextTabStop(control("Text1")), control("Text2"));
    EXPECT_EQ(nextTabStop(control("Text2")), control("Text3"));
    EXPECT_EQ(control("Label1")->focusPolicy(), Qt::NoFocus);
}

TEST_F(GameWindow, MessageLineShowsTheHintInItsOwnColoursAndFont) {
    const auto* line = control<QLabel>("Label1");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), qs(u"速い顔を狙え！"));
    EXPECT_EQ(line->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    EXPECT_EQ(line->palette().color(QPalette::Window), QColor(255, 255, 255));
    EXPECT_TRUE(line->autoFillBackground());
    const QFont font = line->font();
    EXPECT_EQ(font.family(), qs(u"HGS創英角ﾎﾟｯﾌﾟ体"));
    EXPECT_TRUE(font.italic());
    EXPECT_EQ(font.weight(), QFont::Normal);
    EXPECT_EQ(font.pixelSize(), 27);
    EXPECT_FALSE(font.underline());
    EXPECT_FALSE(font.strikeOut());
    // The requested family is kept as stored, and QFontInfo reports the family actually resolved,
    // which must be RocknRoll One.
    EXPECT_EQ(QFontInfo(font).family(), "RocknRoll One");
}

TEST_F(GameWindow, MenuHoldsOneEntryWithStartAboveQuitAndNoAccessKeys) {
    const QList<QAction*> bar = form.window().menuBar()->actions();
    ASSERT_EQ(bar.size(), 1);
    EXPECT_EQ(bar[0]->text(), qs(u"何点はいるかな？"));
    ASSERT_NE(bar[0]->menu(), nullptr);
    const QList<QAction*> items = bar[0]->menu()->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), qs(u"始める？"));
    EXPECT_EQ(items[1]->text(), qs(u"もうやめる？"));
    for (QAction* action : {bar[0], items[0], items[1]}) {
        EXPECT_FALSE(action->isSeparator());
        // An empty mnemonic means the text has no ampersand access key.
        EXPECT_TRUE(QKeySequence::mnemonic(action->text()).isEmpty())
            << action->text().toStdString();
        EXPECT_TRUE(action->shortcut().isEmpty());
    }
    // The form's own MenuEnd entry gives the same caption as the second item in the menu.
    EXPECT_EQ(form.menuItem("MenuEnd").caption(), u"もうやめる？");
}

TEST_F(GameWindow, TimersRunPreciselyAtTheStoredIntervals) {
    const std::vector<std::pair<const char*, int>> expected = {
        {"Timer1", 100}, {"Timer2", 50}, {"Timer3", 13}};
    for (const auto& [name, interval] : expected) {
        QTimer* qtimer = timer(name);
        ASSERT_NE(qtimer, nullptr) << name;
        EXPECT_TRUE(qtimer->isActive()) << name;
        EXPECT_EQ(qtimer->interval(), interval) << name;
        // Every timer must be precise as well as active, and the form's timer must report the same
        // interval as the QTimer.
        EXPECT_EQ(qtimer->timerType(), Qt::PreciseTimer) << name;
        EXPECT_EQ(form.timer(name).interval(), interval);
    }
}

TEST_F(GameWindow, AfterLoadEveryStepIsFiftyAndTheFacesStandWhereStored) {
    for (const game::Face& face : game::kFaces) {
        // The step fields are member pointers into game::Form1 and are applied to the window
        // object as it stands after loading.
        EXPECT_EQ(object().*face.stepX, Variant::integer(50));
        EXPECT_EQ(object().*face.stepY, Variant::integer(50));
        const platform::Rect& stored = layout.find(face.picture)->rect;
        platform::Picture& picture = form.picture(face.picture);
        // The picture reports the stored rectangle exactly, converted to float.
        EXPECT_EQ(picture.left(), float(stored.left));
        EXPECT_EQ(picture.top(), float(stored.top));
        EXPECT_EQ(picture.width(), float(stored.width));
        EXPECT_EQ(picture.height(), float(stored.height));
    }
}

TEST_F(GameWindow, PicturesKeepThePositionAsSetAndShowItAtTheNearestPixel) {
    platform::Picture& face = form.picture("Image2");
    QWidget* widget = control("Image2");
    face.move(1234.5f, Variant::single(-7.25f));
    EXPECT_EQ(face.left(), 1234.5f);
    EXPECT_EQ(face.top(), -7.25f);
    // The widget shows the position divided by 15 and rounded to the nearest pixel: 1234.5 / 15 =
    // 82.3 gives 82, and -7.25 / 15 = -0.48 gives 0.
    EXPECT_EQ(widget->pos(), QPoint(82, 0));
    face.move(22.5f, Variant::integer(300));
    EXPECT_EQ(face.left(), 22.5f);
    EXPECT_EQ(face.top(), 300.0f);
    // 22.5 / 15 = 1.5 rounds up to 2, and 300 / 15 = 20.
    EXPECT_EQ(widget->pos(), QPoint(2, 20));
    face.move(-40.0f, Variant::missing());
    EXPECT_EQ(face.top(), 300.0f) << "a missing top keeps the top";
    // -40 / 15 = -2.67 rounds to -3; the width stays 1095 / 15 = 73 and the height 825 / 15 = 55.
    EXPECT_EQ(widget->geometry(), QRect(-3, 20, 73, 55)) << "the size never changes";
    EXPECT_EQ(face.width(), 1095.0f);
    EXPECT_EQ(face.height(), 825.0f);

    // A top of 1e300 does not fit in a single, so the move must throw an overflow error before
    // anything changes.
    try {
        face.move(15.0f, Variant::dbl(1e300));
        ADD_FAILURE() << "a top beyond single range moved the picture";
    } catch (const platform::RuntimeError& e) {
        EXPECT_EQ(e.cause(), platform::Cause::Overflow);
    }
    EXPECT_EQ(face.left(), -40.0f) << "a failed move leaves the picture where it was";

    face.move(1e30f, Variant::single(-1e30f));
    EXPECT_EQ(face.left(), 1e30f);
    EXPECT_EQ(face.top(), -1e30f);
    // Positions this far out are kept exactly in left and top, while the widget is clamped to
    // ±2^24 pixels.
    EXPECT_EQ(widget->pos(), QPoint(1 << 24, -(1 << 24))) << "held beyond any screen";
}

TEST_F(GameWindow, TextCrossesAsUtf16AndUnknownNamesRaiseNoSuchControl) {
    form.textBox("Text2").setText(u"１２三");
    EXPECT_EQ(control<QLineEdit>("Text2")->text(), qs(u"１２三"));
    control<QLineEdit>("Text2")->setText(qs(u"★7"));
    EXPECT_EQ(form.textBox("Text2").text(), u"★7");
    form.label("Label1").setCaption(u"★Wow☆");
    EXPECT_EQ(control<QLabel>("Label1")->text(), qs(u"★Wow☆"));

    // Each call either names no control at all, names a control of another kind, or uses the wrong
    // case, so every one must raise NoSuchControl.
    const std::vector<std::function<void()>> wrongNames = {
        [&] { form.picture("Image4"); }, [&] { form.picture("Text1"); },
        [&] { form.textBox("Label1"); }, [&] { form.label("label1"); },
        [&] { form.timer("Timer0"); },   [&] { form.menuItem("MenuQuit"); },
    };
    for (const auto& call : wrongNames) {
        try {
            call();
            ADD_FAILURE() << "no error raised";
        } catch (const platform::RuntimeError& e) {
            EXPECT_EQ(e.cause(), platform::Cause::NoSuchControl);
        }
    }
}

}  // namespace
