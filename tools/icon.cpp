// The program's icon: a blank window sheet seen at an angle, with a cyan title strip, a silver
// line under it and a grey shadow wedge off its lower right corner.
#include <cstdint>

#include "tools/pictures.h"

namespace picgen {
namespace {

// Indices into the standard 16-colour palette.
constexpr std::uint8_t kBlack = 0;
constexpr std::uint8_t kSilver = 7;
constexpr std::uint8_t kGrey = 8;
constexpr std::uint8_t kAqua = 14;
constexpr std::uint8_t kWhite = 15;

// The design at one size. The sheet's top and bottom edges step down one pixel every `run`
// columns from left to right. The outline and the silver line are `line` pixels thick, so that
// the larger sizes keep the weight of the 32 px image while their edges step more finely.
struct Design {
    int size;
    int left, right;  // the sheet's outer columns
    int top, bottom;  // its top and bottom edge rows at the left column
    int run;
    int line;
    int stripRows;                                         // cyan rows under the top edge
    int shadowLeft, shadowRight, shadowTop, shadowBottom;  // the wedge's box
};

constexpr Design kLarge{32, 5, 22, 6, 22, 4, 1, 3, 23, 28, 21, 25};
constexpr Design kSmall{16, 2, 11, 3, 11, 4, 1, 1, 12, 14, 10, 12};
// The 32 px design at twice and four times its size, for launchers and software centres. At
// 128 px the finer steps drop one row more, so the sheet starts a row shorter at its left.
constexpr Design kDesktop64{64, 10, 45, 12, 45, 4, 2, 6, 46, 57, 42, 51};
constexpr Design kDesktop128{128, 20, 91, 24, 90, 4, 4, 12, 92, 115, 84, 103};

IconImage draw(const Design& d, int bitsPerPixel) {
    const bool twoColour = bitsPerPixel == 1;
    const std::uint8_t white = twoColour ? 1 : kWhite;
    IconImage icon{d.size, bitsPerPixel, std::vector<std::uint8_t>(std::size_t(d.size * d.size)),
                   std::vector<std::uint8_t>(std::size_t(d.size * d.size))};
    auto put = [&](int x, int y, std::uint8_t index) {
        icon.indices[std::size_t(y * d.size + x)] = index;
        icon.opaque[std::size_t(y * d.size + x)] = 1;
    };
    for (int x = d.left; x <= d.right; ++x) {
        const int drop = (x - d.left) / d.run;
        const int top = d.top + drop;
        const int bottom = d.bottom + drop;
        for (int y = top; y <= bottom; ++y) {
            std::uint8_t colour = white;
            if (x < d.left + d.line || x > d.right - d.line || y < top + d.line ||
                y > bottom - d.line)
                colour = kBlack;
            else if (y < top + d.line + d.stripRows)
                colour = twoColour ? white : kAqua;
            else if (y < top + 2 * d.line + d.stripRows)
                colour = twoColour ? white : kSilver;
            put(x, y, colour);
        }
    }
    // The wedge narrows from the sheet's edge towards the right.
    const int width = d.shadowRight - d.shadowLeft + 1;
    const int height = d.shadowBottom - d.shadowTop + 1;
    for (int x = d.shadowLeft; x <= d.shadowRight; ++x) {
        const int top = d.shadowTop + (x - d.shadowLeft) * height / (width + d.line);
        for (int y = top; y <= d.shadowBottom; ++y)
            put(x, y, twoColour ? kBlack : kGrey);
    }
    return icon;
}

}  // namespace

std::vector<IconImage> drawIcon() {
    return {draw(kLarge, 1), draw(kLarge, 4), draw(kSmall, 4)};
}

std::vector<IconImage> drawDesktopIcon() {
    return {draw(kDesktop64, 4), draw(kDesktop128, 4)};
}

}  // namespace picgen
