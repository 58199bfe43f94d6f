/*
 * Draws shapes into masks and computes per-pixel fractions for soft edges and shadows. Mask::set
 * and Mask::at ignore coordinates outside the mask, so lines, dabs and shadow windows may run past
 * the borders, and neighbour tests there treat the outside as empty. ellipseMask, line, polyline
 * and brushDab set whole pixels. softShadow and ellipseCoverage return one value in [0, 1] per
 * pixel, row by row, width times height long. smoothCurve only produces points. noise turns a
 * pixel and a seed into a repeatable number.
 */
#include "tools/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace picgen {

// Pixel (x, y) is in when ((x - cx) / rx)² + ((y - cy) / ry)² is at most 1; e.g. centre (10, 10)
// and both radii 3 take (13, 10) at exactly 1.0 but leave out (13, 11) at 1.11.
Mask ellipseMask(int w, int h, Point centre, double rx, double ry) {
    Mask mask(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double u = (x - centre.x) / rx;
            const double v = (y - centre.y) / ry;
            if (u * u + v * v <= 1.0)
                mask.set(x, y);
        }
    }
    return mask;
}

// Only the four side neighbours count, so a pixel touching the outside only diagonally is not
// edge; shape pixels on the mask border are always edge, because at() is false outside.
Mask innerEdge(const Mask& shape) {
    Mask edge(shape.width, shape.height);
    for (int y = 0; y < shape.height; ++y) {
        for (int x = 0; x < shape.width; ++x) {
            if (shape.at(x, y) && (!shape.at(x - 1, y) || !shape.at(x + 1, y) ||
                                   !shape.at(x, y - 1) || !shape.at(x, y + 1)))
                edge.set(x, y);
        }
    }
    return edge;
}

// Bresenham with one error term for both axes; a step on both in one pass makes a diagonal move.
// E.g. (0,0) to (3,1) sets (0,0), (1,0), (2,1), (3,1); both ends are always set.
void line(Mask& mask, int x0, int y0, int x1, int y1) {
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        mask.set(x0, y0);
        if (x0 == x1 && y0 == y1)
            return;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

// Each point is rounded to the nearest pixel; shared joints are set twice, which changes nothing.
// One point sets one pixel, an empty span draws nothing.
void polyline(Mask& mask, std::span<const Point> points) {
    for (std::size_t i = 1; i < points.size(); ++i) {
        line(mask, int(std::lround(points[i - 1].x)), int(std::lround(points[i - 1].y)),
             int(std::lround(points[i].x)), int(std::lround(points[i].y)));
    }
    if (points.size() == 1)
        mask.set(int(std::lround(points[0].x)), int(std::lround(points[0].y)));
}

// The first and last points stand in for their missing outer neighbours. Each segment is sampled
// at t = s / samplesPerSegment with t below 1, its end coming from the next segment's t = 0, so n
// ≥ 2 points give (n - 1) × samplesPerSegment + 1 points.
std::vector<Point> smoothCurve(std::span<const Point> points, int samplesPerSegment) {
    std::vector<Point> out;
    const std::size_t n = points.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const Point p0 = points[i == 0 ? 0 : i - 1];
        const Point p1 = points[i];
        const Point p2 = points[i + 1];
        const Point p3 = points[std::min(i + 2, n - 1)];
        for (int s = 0; s < samplesPerSegment; ++s) {
            const double t = double(s) / samplesPerSegment;
            const double t2 = t * t;
            const double t3 = t2 * t;
            auto blend = [&](double a, double b, double c, double d) {
                // At t = 0 this gives b and at t = 1 it gives c, so the curve passes through every
                // input point.
                return 0.5 * (2 * b + (c - a) * t + (2 * a - 5 * b + 4 * c - d) * t2 +
                              (3 * b - a - 3 * c + d) * t3);
            };
            out.push_back({blend(p0.x, p1.x, p2.x, p3.x), blend(p0.y, p1.y, p2.y, p3.y)});
        }
    }
    if (n > 0)
        out.push_back(points[n - 1]);
    return out;
}

// The box is found from the rounded centre but the test measures from the exact one: diameter 3 at
// (5, 5) sets the 3 × 3 block, corners at 1.41, while (7, 5) at 2 stays out.
void brushDab(Mask& mask, Point centre, double diameter) {
    const double r = diameter / 2.0;
    const int reach = int(std::ceil(r));
    const int cx = int(std::lround(centre.x));
    const int cy = int(std::lround(centre.y));
    for (int y = cy - reach; y <= cy + reach; ++y) {
        for (int x = cx - reach; x <= cx + reach; ++x) {
            const double u = x - centre.x;
            const double v = y - centre.y;
            if (u * u + v * v <= r * r)
                mask.set(x, y);
        }
    }
}

// Each window pixel is weighted radius + 0.5 − distance, floored at 0, and reads the mask at (x −
// dx, y − dy), which moves the silhouette by (dx, dy). Radius 3 gives a 7 × 7 window with centre
// weight 3.5 and corners 0.
std::vector<double> softShadow(const Mask& shape, int dx, int dy, double radius) {
    const int reach = int(std::ceil(radius));
    std::vector<double> weights;
    double total = 0;
    for (int v = -reach; v <= reach; ++v) {
        for (int u = -reach; u <= reach; ++u) {
            const double d = std::sqrt(double(u * u + v * v));
            const double w = std::max(0.0, radius + 0.5 - d);
            weights.push_back(w);
            total += w;
        }
    }
    std::vector<double> shade(std::size_t(shape.width) * shape.height, 0.0);
    for (int y = 0; y < shape.height; ++y) {
        for (int x = 0; x < shape.width; ++x) {
            double sum = 0;
            std::size_t k = 0;
            for (int v = -reach; v <= reach; ++v) {
                for (int u = -reach; u <= reach; ++u, ++k) {
                    if (shape.at(x + u - dx, y + v - dy))
                        sum += weights[k];
                }
            }
            // Dividing by the total makes a fully covered window 1; radius 0 leaves a single
            // weight of 0.5, giving the moved mask exactly as 0 or 1.
            shade[std::size_t(y) * shape.width + x] = sum / total;
        }
    }
    return shade;
}

// Pixel x spans x − 0.5 to x + 0.5, as in ellipseMask; 256 samples make the result a multiple of
// 1/256.
std::vector<double> ellipseCoverage(int w, int h, Point centre, double rx, double ry) {
    constexpr int kGrid = 16;
    std::vector<double> cover(std::size_t(w) * h, 0.0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int inside = 0;
            for (int j = 0; j < kGrid; ++j) {
                for (int i = 0; i < kGrid; ++i) {
                    const double u = (x - 0.5 + (i + 0.5) / kGrid - centre.x) / rx;
                    const double v = (y - 0.5 + (j + 0.5) / kGrid - centre.y) / ry;
                    inside += (u * u + v * v <= 1.0) ? 1 : 0;
                }
            }
            cover[std::size_t(y) * w + x] = double(inside) / (kGrid * kGrid);
        }
    }
    return cover;
}

// Unsigned arithmetic wraps modulo 2³², so the hash matches on every machine; the top 24 bits over
// 2²⁴ give a multiple of 2⁻²⁴ below 1.
double noise(int x, int y, std::uint32_t seed) {
    std::uint32_t h = seed ^ (std::uint32_t(x) * 0x9E3779B1u) ^ (std::uint32_t(y) * 0x85EBCA77u);
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return double(h >> 8) / double(1u << 24);
}

}  // namespace picgen
