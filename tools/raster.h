// A small raster for drawing the program's pictures: whole pixels, no anti-aliasing unless a
// routine says otherwise, so that every colour in a picture is one we chose.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace picgen {

using Rgb = std::uint32_t;  // 0xRRGGBB

constexpr Rgb kWhite = 0xFFFFFF;
constexpr Rgb kBlack = 0x000000;

struct Point {
    double x;
    double y;
};

// A picture of Rgb pixels, rows top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;

    Image(int w, int h, Rgb fill) : width(w), height(h), pixels(std::size_t(w) * h, fill) {}
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    Rgb at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
    void set(int x, int y, Rgb c) {
        if (contains(x, y))
            pixels[std::size_t(y) * width + x] = c;
    }
};

// A set of pixels; the shapes are drawn into masks first, then coloured.
struct Mask {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bits;

    Mask(int w, int h) : width(w), height(h), bits(std::size_t(w) * h, 0) {}
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    bool at(int x, int y) const { return contains(x, y) && bits[std::size_t(y) * width + x]; }
    void set(int x, int y) {
        if (contains(x, y))
            bits[std::size_t(y) * width + x] = 1;
    }
};

// Pixels whose centre lies inside the ellipse; radii are measured between pixel centres.
Mask ellipseMask(int w, int h, Point centre, double rx, double ry);

// The pixels of a mask that have a 4-neighbour outside it: a one-pixel outline.
Mask innerEdge(const Mask& shape);

// A one-pixel line between whole-pixel points.
void line(Mask& mask, int x0, int y0, int x1, int y1);
void polyline(Mask& mask, std::span<const Point> points);

// A Catmull-Rom curve through the points, sampled densely, ending at the first and last point.
std::vector<Point> smoothCurve(std::span<const Point> points, int samplesPerSegment);

// One stamp of a round brush: the pixels whose centres lie within the diameter.
void brushDab(Mask& mask, Point centre, double diameter);

// Fraction of the mask, moved by (dx, dy), within a soft round window of the given radius
// around each pixel: 1 deep inside, fading to 0 across the moved silhouette's edge.
std::vector<double> softShadow(const Mask& shape, int dx, int dy, double radius);

// Fraction of each pixel's area inside the ellipse, from a 16 x 16 grid of samples.
std::vector<double> ellipseCoverage(int w, int h, Point centre, double rx, double ry);

// A 5-6-5 colour widened to 8 bits a channel by repeating each channel's top bits.
constexpr Rgb widen565(int r5, int g6, int b5) {
    const auto r = Rgb((r5 << 3) | (r5 >> 2));
    const auto g = Rgb((g6 << 2) | (g6 >> 4));
    const auto b = Rgb((b5 << 3) | (b5 >> 2));
    return (r << 16) | (g << 8) | b;
}

// A stateless pseudo-random value in [0, 1) for a pixel, so the pictures come out the same on
// every run and every machine.
double noise(int x, int y, std::uint32_t seed);

}  // namespace picgen
