// What the window hands its object: clicks, the menu, ticks, quitting, closing and errors.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/form/program.h"
#include "platform/qt/form.h"
#include "platform/runtime/runtime_error.h"
#include "tests/qt/wait.h"
#include "tests/qt/window_fixture.h"
#include "window/form1.h"
#include "window/form1_layout.h"
#include "window/project.h"

namespace {

using platform::Event;
using window_test::Window;

// One event the window handed to its object, and whether a procedure ran.
struct Delivered {
    std::string control;
    Event event;
    bool ran;
    // Defaulted equality lets EXPECT_EQ compare whole delivery lists at once, and PrintTo is the
    // hook googletest uses to show each entry of a failing comparison as control/event number/ran.
    friend bool operator==(const Delivered&, const Delivered&) = default;
    friend void PrintTo(const Delivered& d, std::ostream* out) {
        *out << d.control << '/' << int(d.event) << (d.ran ? " ran" : " ran nothing");
    }
};
using Deliveries = std::vector<Delivered>;

// The game's own window object, with every event it is given recorded (ticks only counted),
// and what the test adds to a tick run after the game's procedure.
struct Recorder final : platform::FormObject {
    // The game's Form1 is built on the same two hosts the window gives this object, so its
    // procedures act on the window under test.
    Recorder(platform::FormHost& self, platform::FormHost& programForm1)
        : game(self, programForm1) {}

    bool raise(std::string_view control, Event event) override {
        // The game's procedure runs first, so onTick sees the window as that procedure left it.
        const bool ran = game.raise(control, event);
        // Ticks are kept out of events, so the tests can compare exact event lists while the
        // timers keep running.
        if (event != Event::Timer) {
            events.push_back({std::string(control), event, ran});
            return ran;
        }
        // The tick is counted before onTick runs, so a tick whose onTick throws still counts.
        ++ticks[std::string(control)];
        if (onTick)
            onTick(control);
        return ran;
    }

    game::Form1 game;
    Deliveries events;
    // operator[] inserts zero for a name not yet seen, so a test can read a timer's count before
    // its first tick.
    std::map<std::string, int> ticks;
    // Empty unless a test sets it; it runs only for ticks, after the game's procedure.
    std::function<void(std::string_view control)> onTick;
};

using RecordedWindow = Window<Recorder>;

TEST_F(RecordedWindow, MouseClicksReachTheControlUnderThePointer) {
    show();
    const std::vector<std::tuple<std::string, QPoint, bool>> clicks = {
        {"Image1", QPoint(38, 34), true},   {"Image1", QPoint(1, 1), true},  // face, white surround
        {"Image3", QPoint(48, 70), true},   {"Text1", QPoint(5, 5), false},
        {"Label1", QPoint(300, 20), false},
    };
    for (const auto& [name, where, runs] : clicks) {
        // Cleared before each click, so each expectation sees only that click's events and not the
        // Load that showing the window delivered.
        object().events.clear();
        QTest::mouseClick(control(name), Qt::LeftButton, {}, where);
        EXPECT_EQ(object().events, (Deliveries{{name, Event::Click, runs}})) << name;
    }
    object().events.clear();
    // A point in the client area with no control under it is handed to the object as a click on
    // "Form".
    QTest::mouseClick(&form.clientArea(), Qt::LeftButton, {}, QPoint(700, 600));
    EXPECT_EQ(object().events, (Deliveries{{"Form", Event::Click, false}}));

    object().events.clear();
    // As a window system delivers it: press, release, press, double click, release.
    QTest::mouseClick(control("Image2"), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mousePress(control("Image2"), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseDClick(control("Image2"), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(control("Image2"), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(object().events, (Deliveries{{"Image2", Event::Click, true},
                                           {"Image2", Event::DblClick, false},
                                           {"Image2", Event::Click, true}}))
        << "the second press of a double click is a click too, and its DblClick runs nothing";
}

TEST_F(RecordedWindow, OpeningTheMenuAndChoosingStartRunNothing) {
    show();
    // The first menu of the bar; its first item is the one the test name calls Start.
    QMenu* menu = form.window().menuBar()->actions()[0]->menu();
    QTest::mouseClick(form.window().menuBar(), Qt::LeftButton, {},
                      form.window().menuBar()->actionGeometry(menu->menuAction()).center());
    // The menu opens only once the event loop shows it, so the item is clicked only after the menu
    // is exposed.
    ASSERT_TRUE(test_wait::exposed(*menu));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions()[0]).center());
    // Load is still listed because nothing cleared the events after show().
    EXPECT_EQ(object().events, (Deliveries{{"Form", Event::Load, true},
                                           {"MenuGame", Event::Click, false},
                                           {"MenuStart", Event::Click, false}}));
    EXPECT_FALSE(form.ended());
    EXPECT_TRUE(form.window().isVisible());
}

TEST_F(RecordedWindow, ChoosingQuitEndsTheEventLoopAndNoTickRunsAfter) {
    show();
    // A Timer3 tick first proves the timers run, so their later silence means something.
    ASSERT_TRUE(test_wait::until([&] { return object().ticks["Timer3"] > 0; }));
    QMenu* menu = form.window().menuBar()->actions()[0]->menu();
    // The clicks are queued to run inside exec(), since choosing Quit can only be seen to end an
    // event loop that is running.
    QTimer::singleShot(0, [&] {
        QTest::mouseClick(form.window().menuBar(), Qt::LeftButton, {},
                          form.window().menuBar()->actionGeometry(menu->menuAction()).center());
        QTest::mouseClick(menu, Qt::LeftButton, {},
                          menu->actionGeometry(menu->actions()[1]).center());
    });
    // A backstop that ends the loop with 1, so a Quit that never ends it fails the test instead of
    // hanging it.
    QTimer::singleShot(test_wait::kPatience, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(form.ended());
    EXPECT_FALSE(form.window().isVisible());
    const auto ticks = object().ticks;
    std::chrono::milliseconds slowest{0};
    for (const char* name : {"Timer1", "Timer2", "Timer3"}) {
        EXPECT_FALSE(timer(name)->isActive()) << name;
        slowest = std::max(slowest, std::chrono::milliseconds(timer(name)->interval()));
    }
    // Waiting out two ticks at the slowest timer's interval gives every timer time to tick, so an
    // unchanged count shows that none did.
    ASSERT_TRUE(test_wait::twoTicksPass(slowest));
    EXPECT_EQ(object().ticks, ticks);
    // Once the program has ended, a delivered event runs no procedure.
    EXPECT_FALSE(form.deliver("Image1", Event::Click));
    EXPECT_EQ(object().events.back(), (Delivered{"MenuEnd", Event::Click, true}));
}

TEST_F(RecordedWindow, ClosingTheWindowEndsTheProgramWithoutAProcedure) {
    show();
    ASSERT_TRUE(form.window().close());
    EXPECT_TRUE(form.ended());
    // Closing hands the object no event, so only the Load from show() is recorded.
    EXPECT_EQ(object().events, (Deliveries{{"Form", Event::Load, true}}));
    for (const char* name : {"Timer1", "Timer2", "Timer3"}) {
        EXPECT_FALSE(timer(name)->isActive()) << name;
    }
}

TEST_F(RecordedWindow, ARunTimeErrorIsReportedOnceAndTheGameGoesOn) {
    // Every Timer3 tick throws after the game's procedure has run.
    object().onTick = [](std::string_view control) {
        if (control == "Timer3")
            throw platform::RuntimeError(platform::Cause::Overflow);
    };
    show();
    // Waiting for more than three ticks shows that Timer3 keeps ticking, while errors holds a
    // single line: the name of the procedure that failed, then the cause.
    EXPECT_TRUE(test_wait::until([&] { return object().ticks["Timer3"] > 3; }));
    EXPECT_EQ(errors.str(), QCoreApplication::applicationName().toStdString() +
                                ": Timer3_Timer ended: a number is out of range\n");
    EXPECT_FALSE(form.ended());
    EXPECT_TRUE(timer("Timer3")->isActive());
    EXPECT_TRUE(form.window().isVisible());
}

TEST_F(RecordedWindow, IntervalWritesTakeEffectOnceAndOnlyWhenTheyChange) {
    std::vector<std::int32_t> writes;
    // The writes go through the host's timer inside Timer1's tick, after the game's procedure;
    // qtimer is the Qt timer behind it.
    object().onTick = [&](std::string_view control) {
        if (control == "Timer1") {
            for (std::int32_t interval : writes)
                form.timer("Timer1").setInterval(interval);
        }
    };
    QTimer* qtimer = timer("Timer1");

    // Long enough into Timer1's count that a restart would show.
    ASSERT_TRUE(test_wait::until([&] { return qtimer->remainingTime() <= 40; }))
        << "Timer1 never came within 40 ms of its tick";
    writes = {100, 100, 100};
    form.deliver("Timer1", Event::Timer);
    EXPECT_EQ(qtimer->interval(), 100);
    EXPECT_LE(qtimer->remainingTime(), 45) << "rewriting the same interval restarted the count";

    // Of three writes in one tick, the Qt timer ends up at the last one, 19.
    writes = {30, 25, 19};
    form.deliver("Timer1", Event::Timer);
    EXPECT_EQ(form.timer("Timer1").interval(), 19);
    EXPECT_EQ(qtimer->interval(), 19);
    EXPECT_TRUE(qtimer->isActive());

    // An interval of 0 stops the timer, and a later positive write starts it again.
    writes = {0};
    form.deliver("Timer1", Event::Timer);
    EXPECT_FALSE(qtimer->isActive());
    writes = {40};
    form.deliver("Timer1", Event::Timer);
    EXPECT_TRUE(qtimer->isActive());
    EXPECT_EQ(qtimer->interval(), 40);

    // A negative interval is refused and reported as an error, and both the host and the Qt timer
    // keep 40.
    writes = {-1};
    form.deliver("Timer1", Event::Timer);
    EXPECT_EQ(errors.str(),
              QCoreApplication::applicationName().toStdString() +
                  ": Timer1_Timer ended: a control was given a setting it cannot take\n");
    EXPECT_EQ(form.timer("Timer1").interval(), 40);
    EXPECT_EQ(qtimer->interval(), 40);
}

// The real description cut short after its remaining length.
std::span<const std::uint8_t> truncatedDescription() {
    // first(93) keeps only the description's first 93 bytes, so the form is described only in
    // part.
    return game::projectHeader().forms[0].description().first(93);
}

TEST(StartRoutine, RefusesAHeaderItCannotRun) {
    const platform::ProjectHeader game = game::projectHeader();
    platform::FormDescriptor broken = game.forms[0];
    broken.description = &truncatedDescription;
    // Each of the four headers differs from the game's in one field: the startup object, the
    // threading model, the thread count or the form's description.
    std::vector<platform::ProjectHeader> headers(4, game);
    headers[0].startupObject = "Form2";
    headers[1].threading = platform::ThreadingModel::Apartment;
    headers[2].threadCount = 2;
    headers[3].forms = std::span(&broken, 1);
    // A writable array, because argv takes char* and not a string literal.
    char name[] = "nanten";
    char* argv[] = {name, nullptr};
    for (const platform::ProjectHeader& header : headers) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(platform::ThunRTMain(header, 1, argv), 1);
        EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
    }
    testing::internal::CaptureStderr();
    // The header with the cut-short form is run once more to check that its message names an
    // offset.
    platform::ThunRTMain(headers[3], 1, argv);
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("offset"));
}

}  // namespace
