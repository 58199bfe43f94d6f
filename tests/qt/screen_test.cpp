// What a player sees: the window put on a real X screen (a private Xvfb that CTest starts) and
// read back from the screen's framebuffer, pixel for pixel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <utility>

#include "assets/embedded.h"
#include "platform/qt/controls.h"
#include "platform/qt/display.h"
#include "platform/qt/form.h"
#include "platform/qt/repaint_pacer.h"
#include "platform/runtime/variant.h"
#include "tests/qt/screen_composition.h"
#include "tests/qt/wait.h"
#include "window/form1_layout.h"

namespace {

// Runs nothing, so the faces stand still where they are stored.
struct Inert final : platform::FormObject {
    bool raise(std::string_view, platform::Event) override { return false; }
};

struct Screen : ::testing::Test {
    platform::FormLayout layout = game::form1Layout();
    platform::QtForm form{
        layout, [](platform::FormHost&, platform::FormHost&) { return std::make_unique<Inert>(); },
        std::cerr};

    // Painted as the program paints it: gathered to the screen's frames.
    Screen() { platform::paceRepaints(form.window()); }

    // The client area as the screen shows it once shown.
    QImage shot() {
        form.show();
        EXPECT_TRUE(test_wait::exposed(form.window()));
        return settled();
    }
    // The client area as the screen shows it once the composition has reached it: painting is
    // held to frames and reaches the X server some time after a change. Past the patience, as
    // the screen shows it then, for the checks to say what is wrong.
    QImage settled() {
        const screen_test::Composition composition = composer(form.clientArea());
        QImage screen;
        static_cast<void>(test_wait::until([&] {
            screen = grab();
            return screen_test::differences(screen, composition).count == 0;
        }));
        return screen;
    }
    QImage grab() { return screen_test::grabClientArea(form); }
    const screen_test::Composer composer{layout};

    QRect pixels(std::string_view control) {
        return platform::toPixels(layout.find(control)->rect);
    }
    QWidget* widget(std::string_view control) {
        return form.clientArea().findChild<QWidget*>(QString::fromUtf8(control));
    }

    // Moves the face a few pixels at a time, as ticks do, each step painted on its own.
    void slide(std::string_view face, QPoint to) {
        constexpr int kStep = 3;
        QPoint at = widget(face)->pos();
        while (at != to) {
            at += QPoint(std::clamp(to.x() - at.x(), -kStep, kStep),
                         std::clamp(to.y() - at.y(), -kStep, kStep));
            form.picture(face).move(
                float(at.x() * platform::kTwipsPerPixel),
                platform::Variant::single(float(at.y() * platform::kTwipsPerPixel)));
            QCoreApplication::processEvents();
        }
    }
};

TEST_F(Screen, ShowsTheBackgroundUnscaledAndWhiteBelowIt) {
    const QImage screen = shot();
    ASSERT_EQ(screen.size(), QSize(734, 629));
    const QImage background = platform::decodePicture(assets::backgroundBmp());
    const QRect controls[] = {pixels("Text1"),  pixels("Text2"),  pixels("Text3"), pixels("Label1"),
                              pixels("Image1"), pixels("Image2"), pixels("Image3")};
    int compared = 0;
    for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) {
            const QPoint p(x, y);
            if (std::ranges::any_of(controls, [&](const QRect& r) { return r.contains(p); }))
                continue;
            const QRgb expected =
                y < background.height() ? background.pixel(p) : qRgb(255, 255, 255);
            ASSERT_EQ(screen.pixel(p), expected) << "at " << x << ", " << y;
            ++compared;
        }
    }
    EXPECT_GT(compared, 734 * 629 * 9 / 10);
    // The heading runs past the right edge: its ink reaches the last column.
    bool inkAtEdge = false;
    for (int y = 31; y <= 118; ++y)
        inkAtEdge |= screen.pixel(733, y) != qRgb(255, 255, 255);
    EXPECT_TRUE(inkAtEdge);
}

TEST_F(Screen, ShowsEachFaceAsItsPictureExactly) {
    const QImage screen = shot();
    const std::pair<const char*, std::span<const std::uint8_t>> faces[] = {
        {"Image1", assets::image1Gif()},
        {"Image2", assets::image2Bmp()},
        {"Image3", assets::image3Bmp()},
    };
    for (const auto& [name, file] : faces) {
        const QImage picture = platform::decodePicture(file);
        const QRect r = pixels(name);
        ASSERT_EQ(r.size(), picture.size()) << name;
        EXPECT_EQ(screen.copy(r), picture) << name;
    }
}

// The start routine's check lets the program start on an X server that answers, also when the
// command line names the server and the platform.
TEST(Display, AnXServerThatAnswersIsTakenAsIs) {
    const std::string display = qEnvironmentVariable("DISPLAY").toStdString();
    ASSERT_FALSE(display.empty());
    std::string name = "nanten", platformOption = "-platform", platform = "xcb",
                displayOption = "--display", server = display;
    char* plain[] = {name.data(), nullptr};
    EXPECT_EQ(platform::unreachableDisplay(1, plain), std::nullopt);
    char* named[] = {name.data(),          platformOption.data(), platform.data(),
                     displayOption.data(), server.data(),         nullptr};
    EXPECT_EQ(platform::unreachableDisplay(5, named), std::nullopt);
}

// A moving face copies its own pixels on the screen and has what it uncovers painted again;
// nothing of where it was may stay behind, over the heading, over or under another face, or
// under the message line.
TEST_F(Screen, FacesMovingAcrossTheHeadingAndEachOtherLeaveNoTrail) {
    shot();
    struct Leg {
        const char* face;
        QPoint to;
        const char* what;
    };
    const Leg legs[] = {
        {"Image3", {640, 40}, "onto the heading"},
        {"Image3", {540, 100}, "across the heading"},
        {"Image3", {600, 264}, "off the heading"},
        {"Image2", {100, 120}, "over Image1"},
        {"Image2", {180, 180}, "past Image1"},
        {"Image1", {580, 250}, "under Image3"},
        {"Image1", {300, 280}, "under the message line"},
        {"Image1", {80, 96}, "back home"},
    };
    for (const Leg& leg : legs) {
        slide(leg.face, leg.to);
        ASSERT_EQ(widget(leg.face)->pos(), leg.to);
        const auto [count, first] =
            screen_test::differences(settled(), composer(form.clientArea()));
        EXPECT_EQ(count, 0) << leg.face << " " << leg.what << ": first at " << first.x() << ", "
                            << first.y();
    }
}

}  // namespace
