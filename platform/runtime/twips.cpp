#include "platform/runtime/twips.h"

#include <cmath>

namespace platform {
namespace {

// Far beyond any screen, well inside int.
constexpr double kFarPixel = 1 << 24;

}  // namespace

int toPixel(double twips) {
    // fmin and fmax pass over a NaN, which lands on the far side.
    const double pixels = std::round(twips / kTwipsPerPixel);
    return int(std::fmax(std::fmin(pixels, kFarPixel), -kFarPixel));
}

}  // namespace platform
