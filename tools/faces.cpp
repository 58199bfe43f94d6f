// The three faces. Each stands on white and casts its silhouette, moved 10 pixels right and
// down, as a soft grey shadow behind it.
#include <algorithm>
#include <array>
#include <cmath>

#include "tools/pictures.h"

namespace picgen {
namespace {

constexpr Rgb kMagenta = 0xFF00FF;
constexpr Rgb kRed = 0xFF0000;
constexpr Rgb kYellowGreen = widen565(26, 57, 3);  // #D6E718
constexpr Rgb kBlueViolet = widen565(10, 6, 28);   // #5218E7
constexpr int kShadowOffset = 10;

// Image1's shadow: #7F7F7F at full strength and 89 lighter greys towards white, the faint
// tail lifted so that the fade reaches about six pixels.
Rgb greyShadow(double strength) {
    constexpr double kLevels = 90;
    const double level = std::round(std::pow(std::clamp(strength, 0.0, 1.0), 0.8) * kLevels);
    const auto v = Rgb(255 - std::lround(level * 128 / kLevels));
    return (v << 16) | (v << 8) | v;
}

// The other faces' shadow: the 16-bit greys from #BDBEBD (green step 47) up to white (63).
// The faintest part of the blur is dropped so that the fade ends a pixel outside the outline.
Rgb greyShadow565(double strength) {
    constexpr double kFloor = 0.15;
    const double s = std::clamp((strength - kFloor) / (1 - kFloor), 0.0, 1.0);
    const int g6 = 63 - int(std::lround(s * 16));
    return widen565(g6 / 2, g6, g6 / 2);
}

// A tint from magenta towards white; step 1 to 29, green rising in steps of about 8.
Rgb magentaTint(int step) {
    return 0xFF00FF | (Rgb(std::lround(step * 239.0 / 29.0)) << 8);
}

template <typename Shade>
void paintShadow(Image& img, const Mask& silhouette, double radius, Shade shade) {
    const std::vector<double> s = softShadow(silhouette, kShadowOffset, kShadowOffset, radius);
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x)
            img.set(x, y, shade(s[std::size_t(y) * img.width + x]));
    }
}

void paint(Image& img, const Mask& mask, Rgb colour) {
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            if (mask.at(x, y))
                img.set(x, y, colour);
        }
    }
}

void strokes(Mask& mask, std::initializer_list<std::initializer_list<Point>> paths) {
    for (const auto& path : paths)
        polyline(mask, std::span<const Point>(path.begin(), path.size()));
}

// A face with a one-pixel black outline over its own shadow.
Image outlinedFace(int w, int h, Point centre, double rx, double ry, Rgb colour) {
    Image img(w, h, kWhite);
    const Mask face = ellipseMask(w, h, centre, rx, ry);
    paintShadow(img, face, 3.0, greyShadow565);
    paint(img, face, colour);
    paint(img, innerEdge(face), kBlack);
    return img;
}

}  // namespace

Image drawImage1() {
    constexpr int kW = 77;
    constexpr int kH = 68;
    constexpr Point kCentre{36.41, 28.03};
    constexpr double kRx = 22.91;
    constexpr double kRy = 22.47;
    Image img(kW, kH, kWhite);
    paintShadow(img, ellipseMask(kW, kH, kCentre, kRx - 0.5, kRy - 0.5), 4.8, greyShadow);

    // The disc's rim blends into white through tints; over the shadow it stays plain.
    const std::vector<double> cover = ellipseCoverage(kW, kH, kCentre, kRx, kRy);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const double c = cover[std::size_t(y) * kW + x];
            const int step = int(std::lround((1.0 - c) * 30));
            if (step == 0 || (c >= 0.5 && img.at(x, y) != kWhite))
                img.set(x, y, kMagenta);
            else if (step < 30 && img.at(x, y) == kWhite)
                img.set(x, y, magentaTint(step));
        }
    }

    Mask ink(kW, kH);
    // Eyes shut tight: chevrons pointing at each other, about two pixels thick.
    strokes(ink, {{{20, 16}, {32, 24}, {18, 27}},
                  {{21, 16}, {31, 23}},
                  {{51, 15}, {42, 24}, {55, 29}},
                  {{50, 15}, {43, 24}}});
    // Nose: a stroke coming down from the right into a loop open towards the upper right.
    strokes(ink, {{{36, 24}, {34, 27}, {32, 30}, {30, 32}, {29, 31}, {29, 29}, {31, 28}}});
    // The grin: straight upper edge, corners turned up, a curved lower edge and five teeth.
    // clang-format off
    strokes(ink, {{{22, 34}, {25, 37}, {29, 38}, {46, 38}, {49, 36}, {51, 33}},
                  {{22, 34}, {24, 38}, {27, 41}, {30, 43}, {33, 45}, {45, 45}, {48, 42},
                   {50, 38}, {51, 33}}});
    // clang-format on
    for (const int x : {29, 33, 37, 41, 45}) {
        const int bottom = x <= 29 ? 42 : 44;
        line(ink, x, 38, x, bottom);
    }
    paint(img, ink, kBlack);
    return img;
}

Image drawImage2() {
    Image img = outlinedFace(73, 55, {29, 20}, 29.5, 20.14, kYellowGreen);
    Mask ink(img.width, img.height);
    strokes(ink, {{{13, 6}, {22, 10}}, {{46, 7}, {37, 10}}});
    // Solid eyes, 3 x 4 pixels.
    for (const auto& [x, y] : std::array<std::array<int, 2>, 2>{{{18, 13}, {40, 12}}}) {
        for (int dx = 0; dx < 3; ++dx)
            line(ink, x + dx, y, x + dx, y + 3);
    }
    strokes(ink, {{{27, 18}, {29, 18}, {29, 20}, {27, 20}, {27, 18}}});

    // The tongue: a tab with a rounded lower end hanging from the mouth line.
    Mask tongue(img.width, img.height);
    for (int y = 26; y <= 35; ++y) {
        for (int x = 22; x <= 35; ++x) {
            const double cx = std::clamp(double(x), 26.0, 31.0);
            const double cy = std::min(double(y), 31.0);
            if (std::hypot(x - cx, y - cy) <= 4.4)
                tongue.set(x, y);
        }
    }
    paint(img, tongue, kRed);
    paint(img, innerEdge(tongue), kBlack);
    strokes(ink, {{{13, 25}, {35, 26}, {41, 23}}});
    paint(img, ink, kBlack);
    return img;
}

Image drawImage3() {
    Image img = outlinedFace(49, 71, {17, 29.5}, 17.15, 29.9, kBlueViolet);
    Mask ink(img.width, img.height);
    strokes(ink, {{{5, 16}, {14, 14}},
                  {{19, 14}, {29, 18}},
                  {{16, 24}, {18, 33}, {19, 35}, {18, 37}, {16, 37}, {14, 35}, {14, 34}},
                  {{12, 43}, {23, 43}, {24, 42}}});
    for (const int x : {10, 11})
        line(ink, x, 17, x, 28);
    for (const int x : {24, 25})
        line(ink, x, 18, x, 29);
    paint(img, ink, kBlack);
    return img;
}

}  // namespace picgen
