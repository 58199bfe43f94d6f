// Decoded pixels and the colours the picture tests look for.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

namespace picture_test {

using Rgb = std::uint32_t;
inline constexpr Rgb kWhite = 0xFFFFFF;
inline constexpr Rgb kBlack = 0x000000;
inline constexpr Rgb kCyan = 0x00FFFF;
inline constexpr Rgb kDeepCyan = 0x04DCFB;
inline constexpr Rgb kPaleYellow = 0xFFFF80;

struct Box {
    int left, top, right, bottom;
    bool operator==(const Box&) const = default;
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;
    // Pixels are stored row-major with the top row first, so (x, y) is element y * width + x: with
    // width 898, pixel (2, 1) is element 900.
    Rgb at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }

    template <typename Pred>
    Box boundsOf(Pred pred) const {
        // The box starts inverted (left = width, right = -1), so the first match sets all four
        // sides; if nothing matches it stays {width, height, -1, -1}.
        Box box{width, height, -1, -1};
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (pred(at(x, y))) {
                    box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                           std::max(box.bottom, y)};
                }
            }
        }
        return box;
    }
    // The map's size is the number of distinct colours, and each value is that colour's pixel
    // count.
    std::map<Rgb, int> histogram() const {
        std::map<Rgb, int> counts;
        for (const Rgb c : pixels)
            ++counts[c];
        return counts;
    }
};

}  // namespace picture_test
