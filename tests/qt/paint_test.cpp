#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPoint>
#include <cstdint>
#include <string_view>

#include "tests/qt/paint_counter.h"
#include "tests/qt/window_fixture.h"
#include "window/faces.h"

namespace {

using platform::Event;

struct Paint : window_test::Window<window_test::HeldTicks> {
    void SetUp() override { show(); }

    // One tick, and the window's pending paints done at once, so that each tick is painted on
    // its own as the event loop does between two ticks.
    void tick(std::string_view timer) {
        object().handedOver = true;
        form.deliver(timer, Event::Timer);
        object().handedOver = false;
        QEvent paintNow(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(&form.window(), &paintNow);
    }
};

// A move used to paint the client area under the face's old and new rectangles and then the
// whole face: about 8,500 pixels a tick in this run. An opaque face is moved by copying its
// pixels, and only the strip it uncovers is painted again (about 960); this guards that path,
// also as the faces pass under the message line and over each other.
constexpr double kMostPixelsPerTick = 1500;

TEST_F(Paint, ATickAtTopSpeedPaintsLittleMoreThanTheStripItsFaceUncovers) {
    const char* const topSpeed[] = {"25", "50", "10"};
    for (std::size_t face = 0; face < game::kFaces.size(); ++face) {
        control<QLineEdit>(game::kFaces[face].scoreBox)->setText(topSpeed[face]);
        tick(game::kFaces[face].timer);
    }
    const QPoint start = control(game::kFaces[0].picture)->pos();

    PaintCounter painted(form.window());
    constexpr int kMilliseconds = 3000;
    int ticks = 0;
    for (int ms = 0; ms < kMilliseconds; ++ms) {
        for (const game::Face& face : game::kFaces) {
            if (ms % form.timer(face.timer).interval() == 0) {
                tick(face.timer);
                ++ticks;
            }
        }
    }
    ASSERT_NE(control(game::kFaces[0].picture)->pos(), start);
    const double perTick = double(painted.pixels()) / ticks;
    EXPECT_GT(perTick, 0);
    EXPECT_LT(perTick, kMostPixelsPerTick);
}

}  // namespace
