/*
 * Drives the game's real window through the Qt form and checks what the player sees and what
 * reaches the game. The fixture loads the form in its constructor, so the Load event is delivered
 * before any test body runs; show() has to come before any click, grab or focus check. Recorder
 * wraps the game's Form1, passes every event on to it, keeps each non-timer event together with
 * whether a procedure ran, and counts ticks per timer; the tests compare these records with the
 * clicks, menu choices and closes they simulate. Further tests check the fonts glyph by glyph
 * through draw(), Qt's translated texts, and how the start routine refuses headers it cannot run.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QGlyphRun>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRawFont>
#include <QSignalSpy>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QTranslator>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/form/program.h"
#include "platform/qt/desktop.h"
#include "platform/qt/form.h"
#include "platform/runtime/runtime_error.h"
#include "tests/qt/window_fixture.h"
#include "window/faces.h"
#include "window/form1.h"
#include "window/form1_layout.h"
#include "window/project.h"

namespace {

using platform::Event;
using platform::Variant;
using namespace std::chrono_literals;
using window_test::qs;
using window_test::Window;

// One event the window handed to its object, and whether a procedure ran.
struct Delivered {
    std::string control;
    Event event;
    bool ran;
    friend bool operator==(const Delivered&, const Delivered&) = default;
    // Prints the event as its integer value, so a failed comparison shows the control, the event
    // number and whether a procedure ran.
    friend void PrintTo(const Delivered& d, std::ostream* out) {
        *out << d.control << '/' << int(d.event) << (d.ran ? " ran" : " ran nothing");
    }
};
using Deliveries = std::vector<Delivered>;

// The game's own window object, with every event it is given recorded (ticks only counted),
// and what the test adds to a tick run after the game's procedure.
struct Recorder final : platform::FormObject {
    Recorder(platform::FormHost& self, platform::FormHost& programForm1)
        : game(self, programForm1) {}

    // The game handles the event before it is recorded, so the recorded result is the game's own,
    // and onTick always runs after the game's tick procedure.
    bool raise(std::string_view control, Event event) override {
        const bool ran = game.raise(control, event);
        if (event != Event::Timer) {
            events.push_back({std::string(control), event, ran});
            return ran;
        }
        // Ticks are only counted and not added to events, so the timers that keep running never
        // fill the event list the tests compare.
        ++ticks[std::string(control)];
        if (onTick)
            onTick(control);
        return ran;
    }

    game::Form1 game;
    Deliveries events;
    std::map<std::string, int> ticks;
    // When set, it runs on every tick after the game's procedure; it may write to the form or
    // throw, and that is how tests inject interval changes or run-time errors.
    std::function<void(std::string_view control)> onTick;
};

// The widget that the Tab key moves the focus to.
QWidget* nextTabStop(QWidget* from) {
    // This walks the focus chain until it reaches a widget that accepts Tab focus. If no other
    // widget does, the loop wraps round and returns from itself.
    QWidget* next = from->nextInFocusChain();
    while (next != from && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    return next;
}

using GameWindow = Window<game::Form1>;
using RecordedWindow = Window<Recorder>;
// The game with its ticks held back: the timers run, yet no face leaves its stored place
// however late the test looks.
using HeldWindow = Window<window_test::HeldTicks>;

TEST_F(GameWindow, OpensWithTheStoredClientAreaAndTitle) {
    show();
    EXPECT_EQ(form.window().windowTitle(), "Form1");
    EXPECT_EQ(form.clientArea().size(), QSize(734, 629));
    EXPECT_EQ(form.clientArea().mapTo(&form.window(), QPoint(0, 0)).y(),
              form.window().menuBar()->height());
    EXPECT_EQ(form.horizontalExtent(), 11010.0f);
    EXPECT_EQ(form.verticalExtent(), 9435.0f);
}

TEST_F(GameWindow, ExtentsFollowTheClientAreaWhenThePlayerResizes) {
    show();
    // The frame is grown by (100, -40), so the client area goes from 734 × 629 to 834 × 589; the
    // wait gives the resize time to reach the client area.
    form.window().resize(form.window().size() + QSize(100, -40));
    QTest::qWait(20);
    EXPECT_EQ(form.clientArea().size(), QSize(834, 589));
    EXPECT_EQ(form.horizontalExtent(), 834.0f * 15);
    EXPECT_EQ(form.verticalExtent(), 589.0f * 15);
}

TEST_F(HeldWindow, EveryControlStandsOnTheStoredPixels) {
    show();
    int widgets = 0;
    for (const platform::ControlLayout& stored : layout.controls) {
        QWidget* widget = control(stored.name);
        if (stored.kind == platform::ControlKind::Timer ||
            stored.kind == platform::ControlKind::Menu) {
            // Timers and menu entries are in the layout but have no widget in the client area.
            EXPECT_EQ(widget, nullptr) << stored.name << " shows nothing in the client area";
            continue;
        }
        ASSERT_NE(widget, nullptr) << stored.name;
        ++widgets;
        const platform::Rect& r = stored.rect;
        // The stored rectangle is divided by 15 with integer arithmetic to give the pixel
        // geometry.
        EXPECT_EQ(widget->geometry(), QRect(r.left / 15, r.top / 15, r.width / 15, r.height / 15))
            << stored.name;
        EXPECT_TRUE(widget->isVisible()) << stored.name;
    }
    // There are seven widgets: the three faces, the three score boxes and Label1.
    EXPECT_EQ(widgets, 7);
    for (const char* face : {"Image1", "Image2", "Image3"}) {
        EXPECT_EQ(control(face)->internalWinId(), 0u) << face << " has no native window";
    }
}

TEST_F(GameWindow, BackgroundIsDrawnUnscaledAtTheTopLeftOnWhite) {
    show();
    const QImage picture = platform::decodePicture(layout.picture);
    ASSERT_EQ(picture.size(), QSize(898, 598));
    const auto at = [&](QPoint p) { return form.clientArea().grab().toImage().pixel(p); };
    // Each sample point lies inside both the 898 × 598 picture and the 734 × 629 client area, so
    // the picture has to be drawn unscaled from the top-left corner.
    for (QPoint p : {QPoint(0, 0), QPoint(600, 40), QPoint(700, 100), QPoint(733, 597)}) {
        EXPECT_EQ(at(p), picture.pixel(p)) << p.x() << "," << p.y();
    }
    EXPECT_EQ(at(QPoint(300, 620)), qRgb(255, 255, 255));

    form.window().resize(form.window().size() + QSize(200, 0));
    QTest::qWait(20);
    // The client area is now 934 wide; column 897 is the picture's last column, and 920 lies past
    // it on the white background.
    EXPECT_EQ(at(QPoint(897, 100)), picture.pixel(897, 100));
    EXPECT_EQ(at(QPoint(920, 100)), qRgb(255, 255, 255));
}

TEST_F(GameWindow, FacesAreDrawnAtTheirOwnSizeAndOpaque) {
    show();
    for (const char* face : {"Image1", "Image2", "Image3"}) {
        const QImage expected = platform::decodePicture(layout.find(face)->picture);
        // The grab is converted to the expected image's format so that the images compare pixel
        // for pixel.
        const QImage drawn = control(face)->grab().toImage().convertToFormat(expected.format());
        EXPECT_EQ(drawn, expected) << face;
    }
}

TEST_F(GameWindow, ScoreBoxesStartEmptyAndTabFromLeftToRight) {
    show();
    EXPECT_EQ(form.window().focusWidget(), control("Text1"));
    for (const char* box : {"Text1", "Text2", "Text3"}) {
        ASSERT_NE(control<QLineEdit>(box), nullptr) << box;
        EXPECT_TRUE(control<QLineEdit>(box)->text().isEmpty()) << box;
        EXPECT_EQ(form.textBox(box).text(), u"");
    }
    // Label1 takes no focus, so Tab goes straight from one score box to the next.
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
    // QFontInfo reports the family actually resolved for the stored name, not the name that was
    // requested.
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
        EXPECT_EQ(qtimer->timerType(), Qt::PreciseTimer) << name;
        EXPECT_EQ(form.timer(name).interval(), interval);
    }
}

TEST_F(GameWindow, AfterLoadEveryStepIsFiftyAndTheFacesStandWhereStored) {
    for (const game::Face& face : game::kFaces) {
        // stepX and stepY are member pointers into game::Form1 and are applied to the loaded
        // window object.
        EXPECT_EQ(object().*face.stepX, Variant::integer(50));
        EXPECT_EQ(object().*face.stepY, Variant::integer(50));
        const platform::Rect& stored = layout.find(face.picture)->rect;
        platform::Picture& picture = form.picture(face.picture);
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
    // The widget position is the picture position divided by 15 and rounded: 1234.5 / 15 = 82.3
    // gives 82, and -7.25 / 15 = -0.48 gives 0.
    EXPECT_EQ(widget->pos(), QPoint(82, 0));
    face.move(22.5f, Variant::integer(300));
    EXPECT_EQ(face.left(), 22.5f);
    EXPECT_EQ(face.top(), 300.0f);
    // 22.5 / 15 = 1.5 rounds to 2, and 300 / 15 = 20.
    EXPECT_EQ(widget->pos(), QPoint(2, 20));
    face.move(-40.0f, Variant::missing());
    EXPECT_EQ(face.top(), 300.0f) << "a missing top keeps the top";
    // -40 / 15 = -2.67 rounds to -3, while the size stays 73 × 55, which is 1095 and 825 divided
    // by 15.
    EXPECT_EQ(widget->geometry(), QRect(-3, 20, 73, 55)) << "the size never changes";
    EXPECT_EQ(face.width(), 1095.0f);
    EXPECT_EQ(face.height(), 825.0f);

    try {
        // 1e300 is beyond single range, so the move must throw an overflow error and leave the
        // picture unmoved.
        face.move(15.0f, Variant::dbl(1e300));
        ADD_FAILURE() << "a top beyond single range moved the picture";
    } catch (const platform::RuntimeError& e) {
        EXPECT_EQ(e.number(), platform::error::kOverflow);
    }
    EXPECT_EQ(face.left(), -40.0f) << "a failed move leaves the picture where it was";

    face.move(1e30f, Variant::single(-1e30f));
    EXPECT_EQ(face.left(), 1e30f);
    EXPECT_EQ(face.top(), -1e30f);
    // The stored position keeps 1e30, but the widget is clamped to ±2^24 pixels.
    EXPECT_EQ(widget->pos(), QPoint(1 << 24, -(1 << 24))) << "held beyond any screen";
}

TEST_F(GameWindow, TextCrossesAsUtf16AndUnknownNamesRaiseObjectRequired) {
    form.textBox("Text2").setText(u"１２三");
    EXPECT_EQ(control<QLineEdit>("Text2")->text(), qs(u"１２三"));
    control<QLineEdit>("Text2")->setText(qs(u"★7"));
    EXPECT_EQ(form.textBox("Text2").text(), u"★7");
    form.label("Label1").setCaption(u"★Wow☆");
    EXPECT_EQ(control<QLabel>("Label1")->text(), qs(u"★Wow☆"));

    // These cover a name that does not exist, a control of another kind and a name in the wrong
    // case; each must raise the object-required error.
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
            EXPECT_EQ(e.number(), platform::error::kObjectRequired);
        }
    }
}

TEST_F(RecordedWindow, MouseClicksReachTheControlUnderThePointer) {
    show();
    // Each tuple holds a control, a point inside it, and whether the game has a click procedure
    // for it; for Image1, both the face and its white corner count as the picture.
    const std::vector<std::tuple<std::string, QPoint, bool>> clicks = {
        {"Image1", QPoint(38, 34), true},   {"Image1", QPoint(1, 1), true},  // face, white surround
        {"Image3", QPoint(48, 70), true},   {"Text1", QPoint(5, 5), false},
        {"Label1", QPoint(300, 20), false},
    };
    for (const auto& [name, where, runs] : clicks) {
        // The list is cleared before each click so that only that click's event is compared, and
        // the Load event is dropped with it.
        object().events.clear();
        QTest::mouseClick(control(name), Qt::LeftButton, {}, where);
        EXPECT_EQ(object().events, (Deliveries{{name, Event::Click, runs}})) << name;
    }
    object().events.clear();
    // The point (700, 600) lies on no control, so the click goes to the form itself.
    QTest::mouseClick(&form.clientArea(), Qt::LeftButton, {}, QPoint(700, 600));
    EXPECT_EQ(object().events, (Deliveries{{"Form", Event::Click, false}}));

    object().events.clear();
    // As a window system delivers it: press, release, press, double click, release.
    QTest::mouseClick(control("Image2"), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mousePress(control("Image2"), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseDClick(control("Image2"), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(control("Image2"), Qt::LeftButton, {}, QPoint(10, 10));
    // Of the whole sequence, only one Click reaches the object, followed by a DblClick that runs
    // no procedure.
    EXPECT_EQ(object().events,
              (Deliveries{{"Image2", Event::Click, true}, {"Image2", Event::DblClick, false}}))
        << "the second press of a double click is no second click";
}

TEST_F(RecordedWindow, OpeningTheMenuAndChoosingStartRunNothing) {
    show();
    QMenu* menu = form.window().menuBar()->actions()[0]->menu();
    QTest::mouseClick(form.window().menuBar(), Qt::LeftButton, {},
                      form.window().menuBar()->actionGeometry(menu->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions()[0]).center());
    // The list was never cleared, so the Load from the fixture's constructor comes first. Opening
    // the menu raises a click on the top entry, and Start raises its own click; neither runs a
    // procedure.
    EXPECT_EQ(object().events, (Deliveries{{"Form", Event::Load, true},
                                           {"MenuGame", Event::Click, false},
                                           {"MenuStart", Event::Click, false}}));
    EXPECT_FALSE(form.ended());
    EXPECT_TRUE(form.window().isVisible());
}

TEST_F(RecordedWindow, ChoosingQuitEndsTheEventLoopAndNoTickRunsAfter) {
    show();
    // Waiting for a Timer3 tick proves the timers are running before Quit is chosen.
    ASSERT_TRUE(QTest::qWaitFor([&] { return object().ticks["Timer3"] > 0; }));
    QMenu* menu = form.window().menuBar()->actions()[0]->menu();
    // The clicks are queued with a zero delay so that they run inside the event loop that exec()
    // starts below.
    QTimer::singleShot(0, [&] {
        QTest::mouseClick(form.window().menuBar(), Qt::LeftButton, {},
                          form.window().menuBar()->actionGeometry(menu->menuAction()).center());
        QTest::mouseClick(menu, Qt::LeftButton, {},
                          menu->actionGeometry(menu->actions()[1]).center());
    });
    // If Quit never ends the loop, this exits it with 1 after five seconds, which fails the test
    // instead of hanging it.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(form.ended());
    EXPECT_FALSE(form.window().isVisible());
    const auto ticks = object().ticks;
    // 150 ms is longer than the longest interval (100 ms), so any timer still running would have
    // added a tick.
    QTest::qWait(150);
    EXPECT_EQ(object().ticks, ticks);
    for (const char* name : {"Timer1", "Timer2", "Timer3"}) {
        EXPECT_FALSE(timer(name)->isActive()) << name;
    }
    // Once the program has ended, deliver runs nothing and returns false, and the last recorded
    // event is still the MenuEnd click.
    EXPECT_FALSE(form.deliver("Image1", Event::Click));
    EXPECT_EQ(object().events.back(), (Delivered{"MenuEnd", Event::Click, true}));
}

TEST_F(RecordedWindow, ClosingTheWindowEndsTheProgramWithoutAProcedure) {
    show();
    ASSERT_TRUE(form.window().close());
    EXPECT_TRUE(form.ended());
    // Only the Load is recorded, so closing the window delivered no event to the object.
    EXPECT_EQ(object().events, (Deliveries{{"Form", Event::Load, true}}));
    for (const char* name : {"Timer1", "Timer2", "Timer3"}) {
        EXPECT_FALSE(timer(name)->isActive()) << name;
    }
}

TEST_F(RecordedWindow, ARunTimeErrorIsReportedOnceAndTheGameGoesOn) {
    // This throws on every Timer3 tick, after the game's procedure has already run.
    object().onTick = [](std::string_view control) {
        if (control == "Timer3")
            throw platform::makeRuntimeError(platform::error::kOverflow);
    };
    show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return object().ticks["Timer3"] > 3; }));
    // More than three ticks have failed, yet the stream holds exactly one report line, and the
    // timer, window and program carry on.
    EXPECT_EQ(errors.str(), "Run-time error '6': Overflow\n");
    EXPECT_FALSE(form.ended());
    EXPECT_TRUE(timer("Timer3")->isActive());
    EXPECT_TRUE(form.window().isVisible());
}

TEST_F(RecordedWindow, IntervalWritesTakeEffectOnceAndOnlyWhenTheyChange) {
    std::vector<std::int32_t> writes;
    object().onTick = [&](std::string_view control) {
        if (control == "Timer1") {
            for (std::int32_t interval : writes)
                form.timer("Timer1").setInterval(interval);
        }
    };
    QTimer* qtimer = timer("Timer1");

    // After 60 ms of the 100 ms count, about 40 ms should remain unless a write restarts the
    // count.
    std::this_thread::sleep_for(60ms);
    writes = {100, 100, 100};
    form.deliver("Timer1", Event::Timer);
    EXPECT_EQ(qtimer->interval(), 100);
    // Writing the unchanged interval three times must leave the running count alone, so the
    // remaining time stays near 40 rather than back at 100.
    EXPECT_LE(qtimer->remainingTime(), 45) << "rewriting the same interval restarted the count";

    writes = {30, 25, 19};
    form.deliver("Timer1", Event::Timer);
    // Of several writes in one tick, only the last one, 19, stays in effect.
    EXPECT_EQ(form.timer("Timer1").interval(), 19);
    EXPECT_EQ(qtimer->interval(), 19);
    EXPECT_TRUE(qtimer->isActive());

    writes = {0};
    form.deliver("Timer1", Event::Timer);
    // An interval of 0 stops the timer, and a nonzero write afterwards starts it again.
    EXPECT_FALSE(qtimer->isActive());
    writes = {40};
    form.deliver("Timer1", Event::Timer);
    EXPECT_TRUE(qtimer->isActive());
    EXPECT_EQ(qtimer->interval(), 40);

    writes = {-1};
    form.deliver("Timer1", Event::Timer);
    // A negative interval is refused with error 380 on the error stream, and both the form's value
    // and the QTimer keep 40.
    EXPECT_EQ(errors.str(), "Run-time error '380': Invalid property value\n");
    EXPECT_EQ(form.timer("Timer1").interval(), 40);
    EXPECT_EQ(qtimer->interval(), 40);
}

// Every glyph the text is drawn with, fallbacks included; glyph 0 is the empty box.
struct Drawn {
    // complete turns false as soon as any glyph index 0 is met, and families gets one entry per
    // glyph run.
    bool complete = true;
    QStringList families;
};

Drawn draw(const QString& text, const QFont& font) {
    // Laying the text out as a single line makes Qt choose its fonts, fallbacks included, so the
    // glyph runs show which font draws each character.
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    Drawn drawn;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        drawn.families << run.rawFont().familyName();
        for (quint32 glyph : run.glyphIndexes())
            drawn.complete = drawn.complete && glyph != 0;
    }
    return drawn;
}

TEST_F(GameWindow, EveryTextIsDrawnFromFontsThatHaveItsCharacters) {
    show();
    const QFont lineFont = control<QLabel>("Label1")->font();
    std::vector<std::u16string_view> messages = {u"速い顔を狙え！"};
    for (const game::Face& face : game::kFaces) {
        for (const game::CheerRow& row : face.cheers)
            messages.push_back(row.message);
    }
    // The nine messages are the hint plus the eight cheer rows across all faces; each must be
    // drawn entirely in RocknRoll One, with the family compared in lower case.
    EXPECT_EQ(messages.size(), 9u);
    for (std::u16string_view message : messages) {
        const Drawn drawn = draw(qs(message), lineFont);
        EXPECT_TRUE(drawn.complete) << qs(message).toStdString();
        for (const QString& family : drawn.families)
            EXPECT_EQ(family.toLower(), "rocknroll one") << qs(message).toStdString();
    }

    // The rest is drawn in the application's faces, Japanese in the one the program prefers for
    // it on any desktop: the system's own fallback for Japanese changes with the language.
    QMenu* menu = form.window().menuBar()->actions()[0]->menu();
    // Each text is drawn in the font of the widget that shows it: the menu bar, the menu and a
    // score box.
    const std::vector<std::pair<QString, QFont>> japaneseTexts = {
        {qs(u"何点はいるかな？"), form.window().menuBar()->font()},
        {qs(u"始める？もうやめる？"), menu->font()},
        {qs(u"速い顔を狙え！１２３"), control("Text1")->font()},
    };
    for (const auto& [text, font] : japaneseTexts) {
        const Drawn drawn = draw(text, font);
        EXPECT_TRUE(drawn.complete) << text.toStdString();
        for (const QString& family : drawn.families)
            EXPECT_EQ(family.toStdString(), "Noto Sans CJK JP") << text.toStdString();
    }
    EXPECT_TRUE(draw("Form1", form.window().font()).complete);
    // The menu font, resolved for the Japanese writing system, must contain every character of the
    // menu texts by itself.
    const QRawFont japanese = QRawFont::fromFont(menu->font(), QFontDatabase::Japanese);
    for (char16_t c : std::u16string_view(u"何点はいるかな？始める？もうやめる？")) {
        EXPECT_TRUE(japanese.supportsCharacter(QChar(c))) << japanese.familyName().toStdString();
    }
}

QString firstEditAction() {
    QLineEdit box;
    // The menu belongs to the caller once it is created, so the unique_ptr deletes it when the
    // function returns.
    const std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
    return menu->actions().value(0)->text();
}

// Qt's own texts, such as a score box's context menu, are in the desktop's language, whatever
// the program's locale; Japanese when Qt is given the Japanese translation.
TEST(Desktop, QtsOwnTextsFollowTheDesktopsLanguage) {
    const bool japaneseDesktop = QLocale::system().language() == QLocale::Japanese;
    // Untranslated, the first edit action starts with "&Undo", so it must do so exactly when the
    // desktop is not Japanese.
    EXPECT_EQ(firstEditAction().startsWith("&Undo"), !japaneseDesktop)
        << firstEditAction().toStdString();

    QTranslator japanese;
    ASSERT_TRUE(platform::loadToolkitTranslation(japanese, QLocale(QLocale::Japanese)));
    QCoreApplication::installTranslator(&japanese);
    const QString undo = firstEditAction();
    // The translator is removed before it goes out of scope, so no later test sees Japanese texts.
    QCoreApplication::removeTranslator(&japanese);
    EXPECT_FALSE(undo.isEmpty());
    EXPECT_FALSE(undo.startsWith("&Undo")) << undo.toStdString();
}

// The real description cut short after its remaining length.
std::span<const std::uint8_t> truncatedDescription() {
    // The first 93 bytes of the first form's description are kept.
    return game::projectHeader().forms[0].description().first(93);
}

TEST(StartRoutine, RefusesAHeaderItCannotRun) {
    const platform::ProjectHeader game = game::projectHeader();
    platform::FormDescriptor broken = game.forms[0];
    broken.description = &truncatedDescription;
    // Four copies of the valid header each get one fault: an unknown startup object, apartment
    // threading, two threads, or a truncated form description.
    std::vector<platform::ProjectHeader> headers(4, game);
    headers[0].startupObject = "Form2";
    headers[1].threading = platform::ThreadingModel::Apartment;
    headers[2].threadCount = 2;
    headers[3].forms = std::span(&broken, 1);
    char name[] = "nanten";
    // argv ends with a null pointer, matching argc = 1.
    char* argv[] = {name, nullptr};
    for (const platform::ProjectHeader& header : headers) {
        testing::internal::CaptureStderr();
        // Every faulty header must make the start routine return 1 and write a message to stderr.
        EXPECT_EQ(platform::ThunRTMain(header, 1, argv), 1);
        EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
    }
    testing::internal::CaptureStderr();
    // The truncated description is run again on its own, so that its message can be checked for
    // the word "offset".
    platform::ThunRTMain(headers[3], 1, argv);
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("offset"));
}

}  // namespace
