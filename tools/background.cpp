// The window's background: a white field with the hand-lettered heading "Your Score" in cyan
// and a speckled pale yellow underline beneath it, in the upper right.
#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

#include "tools/pictures.h"

namespace picgen {
namespace {

constexpr int kWidth = 898;
constexpr int kHeight = 598;
constexpr Rgb kCyan = 0x00FFFF;
constexpr Rgb kDeepCyan = 0x04DCFB;
constexpr Rgb kPaleYellow = 0xFFFF80;

// The brush paths of the lettering, each drawn as one smooth stroke.
// clang-format off
constexpr std::array<std::initializer_list<Point>, 8> kLettering{{
    // "Your": the Y's arms and its looped tail, running on into the o, then o, u and r.
    {{567, 39}, {569, 49}, {574, 57}, {581, 61}, {588, 57}, {593, 48}, {595, 38}, {594, 50},
     {591, 62}, {587, 72}, {582, 80}, {577, 80}, {577, 72}, {586, 64}, {595, 60}, {600, 59}},
    {{609, 47}, {602, 50}, {599, 58}, {601, 66}, {608, 69}, {614, 66}, {616, 58}, {614, 50},
     {609, 47}, {616, 46}, {624, 50}, {624, 62}, {628, 68}, {633, 67}, {637, 60}, {638, 51},
     {638, 61}, {641, 68}, {645, 66}, {648, 58}, {650, 51}, {655, 50}, {661, 52}, {668, 50}},
    // "S", joined at its foot to the c.
    {{703, 39}, {699, 34}, {690, 34}, {681, 38}, {679, 46}, {687, 53}, {696, 59}, {701, 67},
     {699, 75}, {690, 78}, {682, 75}, {681, 70}, {688, 70}, {698, 71}, {708, 68}, {713, 60},
     {718, 56}, {724, 58}},
    {{723, 58}, {717, 56}, {711, 60}, {709, 68}, {713, 76}, {719, 78}, {724, 74}},
    // "o"
    {{745, 59}, {740, 55}, {734, 57}, {732, 65}, {734, 74}, {740, 78}, {746, 74}, {748, 66},
     {746, 59}, {741, 56}},
    // "r": an upright stroke and its shoulder.
    {{759, 79}, {759, 70}, {759, 61}, {759, 56}},
    {{759, 61}, {762, 57}, {766, 55}, {769, 57}},
    // "e" with its tail.
    {{778, 68}, {787, 66}, {795, 62}, {792, 56}, {785, 55}, {778, 60}, {777, 69}, {781, 77},
     {788, 81}, {795, 83}, {798, 87}},
}};
// clang-format on

Mask lettering() {
    Mask mask(kWidth, kHeight);
    double phase = 1;
    for (const auto& stroke : kLettering) {
        const std::vector<Point> path =
            smoothCurve(std::span<const Point>(stroke.begin(), stroke.size()), 24);
        for (std::size_t i = 0; i < path.size(); ++i) {
            // A soft brush: the width swells and thins between 4 and 7 pixels.
            brushDab(mask, path[i], 5.5 + 1.5 * std::sin(double(i) * 0.11 + phase));
        }
        ++phase;
    }
    return mask;
}

constexpr int kUnderlineLeft = 547;
constexpr int kUnderlineRight = 823;
constexpr double kUnderlineLowest = 118;
constexpr int kFlickStart = 806;

// The underline's top edge and thickness along x.
double underlineTop(double x) {
    const double t = (x - kUnderlineLeft) / (kUnderlineRight - kUnderlineLeft);
    double top = 86.0 + 14.0 * t + 2.0 * std::sin(t * 9.0);
    if (x > kFlickStart)
        top -= (x - kFlickStart) * 1.4;  // the flick up at the right end
    return top;
}

double underlineThickness(double x) {
    double thickness = 17.5 + 2.0 * std::sin((x - kUnderlineLeft) * 0.05);
    if (x > kFlickStart)
        thickness += x - kFlickStart;
    return thickness;
}

void underline(Image& img) {
    for (int x = kUnderlineLeft; x <= kUnderlineRight; ++x) {
        // Ragged ends: the spray thins out over the last few columns.
        const double fromEnd = std::min(x - kUnderlineLeft, kUnderlineRight - x);
        const double endFade = std::min(1.0, (fromEnd + 1.0) / 6.0);
        const double top = underlineTop(x) + 2.0 * (noise(x, 0, 7) - 0.5);
        const double bottom = std::min(kUnderlineLowest, top + underlineThickness(x));
        for (int y = int(std::floor(top)); y <= int(std::ceil(bottom)); ++y) {
            const double depth = std::min(y - top, bottom - y);
            const double edge = std::clamp(depth / 3.0, 0.0, 1.0);
            if (noise(x, y, 11) < (0.8 * edge + 0.12) * endFade)
                img.set(x, y, kPaleYellow);
        }
    }
}

}  // namespace

Image drawBackground() {
    Image img(kWidth, kHeight, kWhite);
    underline(img);
    const Mask ink = lettering();
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (ink.at(x, y))
                img.set(x, y, (ink.at(x + 1, y) && ink.at(x, y + 1)) ? kCyan : kDeepCyan);
        }
    }
    return img;
}

}  // namespace picgen
