// What a player sees: the window put on a real X screen (a private Xvfb that CTest starts) and
// read back from the screen's framebuffer, pixel for pixel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <iostream>
#include <memory>
#include <string>

#include "assets/embedded.h"
#include "platform/qt_controls.h"
#include "platform/qt_display.h"
#include "platform/qt_form.h"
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

    // The client area as the screen shows it.
    QImage shot() {
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form.window()));
        QTest::qWait(200);
        QWidget& client = form.clientArea();
        const QPoint at = client.mapTo(&form.window(), QPoint(0, 0));
        return form.window()
            .screen()
            ->grabWindow(form.window().winId(), at.x(), at.y(), client.width(), client.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    QRect pixels(std::string_view control) {
        return platform::toPixels(layout.find(control)->rect);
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

}  // namespace
