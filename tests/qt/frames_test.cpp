// Every frame the window paints, read back from a real X screen (a private Xvfb that CTest
// starts) the moment it is painted, and compared pixel for pixel with what the faces' places
// at that moment compose.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/qt/form.h"
#include "platform/qt/repaint_pacer.h"
#include "platform/runtime/twips.h"
#include "platform/runtime/variant.h"
#include "tests/qt/screen_composition.h"
#include "tests/qt/wait.h"
#include "window/faces.h"
#include "window/form1_layout.h"

namespace {

// Runs nothing: the test moves the faces itself.
struct Inert final : platform::FormObject {
    bool raise(std::string_view, platform::Event) override { return false; }
};

// Calls back each time the window has painted, before any other event can move a face. The
// window's update requests pass through here and are handed on at once, so a request that
// ends in a paint is followed by the call within the same event. Installed after the pacer,
// it sees each request first, and hands it on through the pacer as the program's window gets
// it.
class PaintWatch final : public QObject {
public:
    PaintWatch(QWidget& window, std::function<void()> painted)
        : window_(window), painted_(std::move(painted)) {
        window.installEventFilter(this);
        for (QWidget* widget : window.findChildren<QWidget*>())
            widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints_;
            return false;
        }
        if (watched != &window_ || event->type() != QEvent::UpdateRequest || handingOn_)
            return false;
        handingOn_ = true;
        const int before = paints_;
        QEvent request(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(&window_, &request);
        handingOn_ = false;
        if (paints_ != before)
            painted_();
        return true;
    }

private:
    QWidget& window_;
    std::function<void()> painted_;
    int paints_ = 0;
    bool handingOn_ = false;
};

// A face bounced about in a box of its own at its top speed: a step of 50 twips on each axis
// at every tick of its timer's fastest interval, as the game moves it about the window.
struct Mover {
    std::string_view face;
    QRect box;  // where its top left corner may stand, in pixels
    float dx = kStep;
    float dy = kStep;

    static constexpr float kStep = 50;

    static float twips(int pixels) { return float(pixels * platform::kTwipsPerPixel); }

    int interval() const {
        const auto row = std::ranges::find(game::kFaces, face, &game::Face::picture);
        return std::ranges::min(row->speedUps, {}, &game::SpeedUpRow::interval).interval;
    }
    void tick(platform::Picture& picture) {
        const float left = picture.left() + dx;
        const float top = picture.top() + dy;
        picture.move(left, platform::Variant::single(top));
        if (left <= twips(box.left()) || left >= twips(box.right()))
            dx = -dx;
        if (top <= twips(box.top()) || top >= twips(box.bottom()))
            dy = -dy;
    }
};

struct Frames : ::testing::Test {
    platform::FormLayout layout = game::form1Layout();
    platform::QtForm form{
        layout, [](platform::FormHost&, platform::FormHost&) { return std::make_unique<Inert>(); },
        std::cerr};
    screen_test::Composer compose{layout};
    std::unique_ptr<PaintWatch> watch;
    QRect checked;  // the part of the client area compared; all of it when null

    int frames = 0;
    int wrongFrames = 0;
    std::string firstWrong;

    void SetUp() override {
        form.show();
        ASSERT_TRUE(test_wait::exposed(form.window()));
        platform::paceRepaints(form.window());
        watch = std::make_unique<PaintWatch>(form.window(), [this] { check(); });
    }

    QRect at(std::string_view face) {
        return form.clientArea().findChild<QWidget*>(QString::fromUtf8(face))->geometry();
    }
    void place(std::string_view face, QPoint to) {
        form.picture(face).move(Mover::twips(to.x()),
                                platform::Variant::single(Mover::twips(to.y())));
    }
    // Waits for the paint of what the test did last.
    [[nodiscard]] bool awaitPaint() {
        const int before = frames;
        return test_wait::until([&] { return frames > before; });
    }

    void check() {
        ++frames;
        const auto [count, first] =
            screen_test::differences(screen_test::grabClientArea(form, checked),
                                     compose(form.clientArea()), checked.topLeft());
        if (count == 0 || wrongFrames++ > 0)
            return;
        firstWrong = "frame " + std::to_string(frames) + ": " + std::to_string(count) +
                     " pixels, the first at " + std::to_string(first.x()) + ", " +
                     std::to_string(first.y()) + "; faces at";
        for (const game::Face& face : game::kFaces) {
            const QPoint corner = at(face.picture).topLeft();
            firstWrong += " " + std::string(face.picture) + " " + std::to_string(corner.x()) + "," +
                          std::to_string(corner.y());
        }
    }
};

// A face that lay over another moves off it, and the other moves before the window paints:
// what the first left behind must not travel with the second.
TEST_F(Frames, AFaceMovedBeforeThePaintCarriesNothingOfOneThatLeftIt) {
    place("Image1", {100, 100});  // x 100 to 176
    place("Image2", {174, 120});  // over Image1's last three columns
    ASSERT_TRUE(awaitPaint());
    ASSERT_EQ(wrongFrames, 0) << firstWrong;

    place("Image2", {178, 124});
    place("Image1", {97, 97});
    ASSERT_TRUE(awaitPaint());
    EXPECT_EQ(wrongFrames, 0) << firstWrong;
}

// The faces run at their top speed, Image1 about a small box and Image2 and Image3 sweeping
// across it and off it again and again: first each alone, then both. Some hundreds of frames,
// and each shows exactly where the faces stand.
TEST_F(Frames, EveryFrameAtTopSpeedShowsTheFacesWhereTheyStand) {
    constexpr int kFramesAPhase = 200;
    const Mover image1{"Image1", {200, 150, 12, 9}};
    const Mover image2{"Image2", {220, 145, 80, 20}};  // off Image1 on the right only
    const Mover image3{"Image3", {230, 135, 70, 25}};
    for (const Mover& m : {image1, image2, image3})
        checked |= QRect(m.box.topLeft(), m.box.size() + at(m.face).size());

    const std::vector<std::vector<Mover>> phases{
        {image1, image2}, {image1, image3}, {image1, image2, image3}};
    for (std::vector<Mover> movers : phases) {
        std::vector<QPoint> homes;
        for (const Mover& m : movers) {
            homes.push_back(at(m.face).topLeft());
            place(m.face, m.box.topLeft());
        }
        int exits = 0;  // moves that took a face off Image1
        std::vector<std::unique_ptr<QTimer>> timers;
        for (Mover& m : movers) {
            auto& timer = timers.emplace_back(std::make_unique<QTimer>());
            timer->setTimerType(Qt::PreciseTimer);
            QObject::connect(timer.get(), &QTimer::timeout, [&] {
                const bool over = at("Image1").intersects(at(m.face));
                m.tick(form.picture(m.face));
                exits += int(over && !at("Image1").intersects(at(m.face)));
            });
            timer->start(m.interval());
        }
        for (const int until = frames + kFramesAPhase; frames < until;)
            ASSERT_TRUE(awaitPaint()) << "no paint after frame " << frames;
        timers.clear();
        for (std::size_t i = 0; i < movers.size(); ++i)
            place(movers[i].face, homes[i]);
        EXPECT_GE(exits, 2) << "with " << movers.back().face << ", too few crossings";
    }
    EXPECT_EQ(wrongFrames, 0) << "of " << frames << " frames; the first " << firstWrong;
}

}  // namespace
