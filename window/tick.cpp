#include <string_view>

#include "platform/runtime/fpu.h"
#include "platform/runtime/seam.h"
#include "platform/runtime/variant.h"
#include "window/faces.h"
#include "window/form1.h"
#include "window/score.h"

namespace game {
namespace {

// One axis of the window as a face meets it: where the face stands, how large it is, and how
// far the window reaches.
struct Axis {
    float (platform::Picture::*position)() const;
    float (platform::Picture::*size)() const;
    float (platform::FormHost::*extent)() const;
};

constexpr Axis kHorizontal{&platform::Picture::left, &platform::Picture::width,
                           &platform::FormHost::horizontalExtent};
constexpr Axis kVertical{&platform::Picture::top, &platform::Picture::height,
                         &platform::FormHost::verticalExtent};

// Turning changes only the direction of the next move: 50 and -50 swap, still 16-bit.
void turn(platform::Variant& step) {
    platform::vbaVarMove(step, platform::vbaVarNeg(step));
}

constexpr platform::Variant kStill = platform::Variant::integer(0);

// The last position at which the face still lies wholly inside the window on one axis.
float farLimit(float extent, float size) {
    const double limit = platform::checkFloatingPoint(double(extent) - double(size));
    return platform::vbaFpR4(limit);
}

// Turns the face at each edge of the axis that it lies strictly beyond while its step still
// leads further out, judged on the positions the platform reports after the move and on the
// step as it stands at that test. A face already heading back keeps its way, so one that a
// shrinking window left outside walks back in rather than turning on the spot. Every property
// is read afresh, also when the step alone settles the test; the extent comes from the window
// the faces move in.
void bounce(platform::FormHost& self, const platform::FormHost& window, std::string_view name,
            const Axis& axis, platform::Variant& step) {
    if ((self.picture(name).*axis.position)() < 0 && platform::vbaVarTstLt(step, kStill))
        turn(step);

    const float extent = (window.*axis.extent)();
    const float size = (self.picture(name).*axis.size)();
    const float position = (self.picture(name).*axis.position)();
    if (farLimit(extent, size) < position && platform::vbaVarTstLt(kStill, step))
        turn(step);
}

// Every row the score exceeds writes its interval, so the last match stands; rewriting the
// interval the timer already has is still a write. The score box is read afresh per row.
void speedUp(platform::FormHost& self, const Face& face) {
    for (const SpeedUpRow& row : face.speedUps) {
        if (scoreExceeds(self, face.scoreBox, row.threshold))
            self.timer(face.timer).setInterval(row.interval);
    }
}

}  // namespace

// A run-time error ends the tick where it stands: a move made or a step turned stays, and the
// rest, speed-up included, does not run.
void Form1::tick(const Face& face) {
    platform::Variant& stepX = this->*face.stepX;
    platform::Variant& stepY = this->*face.stepY;

    const float left = self_.picture(face.picture).left();
    const float top = self_.picture(face.picture).top();
    const platform::Variant newTop = platform::vbaVarAdd(stepY, platform::Variant::single(top));
    const float newLeft =
        platform::vbaR4Var(platform::vbaVarAdd(stepX, platform::Variant::single(left)));
    self_.picture(face.picture).move(newLeft, newTop);

    bounce(self_, programForm1_, face.picture, kHorizontal, stepX);
    bounce(self_, programForm1_, face.picture, kVertical, stepY);

    speedUp(self_, face);
}

}  // namespace game
