#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>
#include <QWidget>
#include <chrono>

#include "platform/qt/repaint_pacer.h"
#include "tests/qt/wait.h"

namespace {

using namespace std::chrono_literals;

// Long enough that no loaded machine lets it pass unseen between two lines of the test.
constexpr std::chrono::milliseconds kFrame = 1500ms;

// Remembers what it was asked to paint.
class Canvas final : public QWidget {
public:
    using QWidget::QWidget;
    int paints = 0;
    QRegion painted;

protected:
    void paintEvent(QPaintEvent* event) override {
        ++paints;
        painted += event->region();
    }
};

TEST(RepaintPacer, GathersTheRequestsOfAFrameIntoOnePaintAndLosesNone) {
    QWidget window;
    window.resize(200, 100);
    auto* canvas = new Canvas(&window);
    canvas->setGeometry(0, 0, 200, 100);
    window.show();
    ASSERT_TRUE(test_wait::exposed(window));
    ASSERT_TRUE(test_wait::until([&] { return canvas->paints > 0; })) << "never painted";
    new platform::RepaintPacer(window, kFrame);

    canvas->paints = 0;
    canvas->update(QRect(0, 0, 10, 10));
    ASSERT_TRUE(test_wait::until([&] { return canvas->paints == 1; }));
    QElapsedTimer sinceFirst;
    sinceFirst.start();

    // Each request reaches the pacer before the next is made; one let through paints at once.
    canvas->painted = QRegion();
    for (int x = 20; x < 200; x += 20) {
        canvas->update(QRect(x, 50, 10, 10));
        QCoreApplication::processEvents();
    }
    ASSERT_LT(sinceFirst.elapsed(), kFrame.count()) << "the machine outran the frame";
    EXPECT_EQ(canvas->paints, 1) << "painted again within the frame";

    // The held paint is not made early: it comes a whole frame after the first.
    ASSERT_TRUE(test_wait::until([&] { return canvas->paints == 2; }));
    EXPECT_GE(sinceFirst.elapsed(), kFrame.count() - 1);
    for (int x = 20; x < 200; x += 20)
        EXPECT_TRUE(canvas->painted.contains(QRect(x, 50, 10, 10))) << x;
    QCoreApplication::processEvents();
    EXPECT_EQ(canvas->paints, 2) << "a held request was made twice";
}

TEST(RepaintPacer, AFrameIsTheScreensRefreshWithinSaneBounds) {
    QWidget window;
    const std::chrono::milliseconds frame = platform::screenFrame(window);
    EXPECT_GE(frame, 4ms);
    EXPECT_LE(frame, 33ms);
}

}  // namespace
