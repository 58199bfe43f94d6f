// The committed bitmaps: their headers, sizes and colours, the heading and the faces.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/pictures/picture_bytes.h"
#include "tests/pictures/picture_pixels.h"

namespace picture_test {
namespace {

// A 24-bit bitmap file as written by the generator: no palette, rows bottom-up.
Picture decodeBmp(const Bytes& file) {
    Picture p{int(le32(file, 18)), int(le32(file, 22)), {}};
    // Rows of 3-byte pixels are padded to a multiple of 4. A width of 49 needs 147 bytes, padded
    // to 148. A width of 898 needs 2694, padded to 2696.
    const std::size_t stride = (std::size_t(p.width) * 3 + 3) / 4 * 4;
    p.pixels.resize(std::size_t(p.width) * p.height);
    for (int y = 0; y < p.height; ++y) {
        // Pixel data starts after the 14-byte file header and the 40-byte info header. Row y of
        // the picture is stored at file row height-1-y.
        const std::size_t row = 54 + std::size_t(p.height - 1 - y) * stride;
        for (int x = 0; x < p.width; ++x) {
            const std::size_t at = row + 3 * std::size_t(x);
            // Each pixel is stored blue, green, red, and is packed here as 0xRRGGBB.
            p.pixels[std::size_t(y) * p.width + x] =
                Rgb(file.at(at + 2)) << 16 | Rgb(file.at(at + 1)) << 8 | file.at(at);
        }
    }
    return p;
}

struct BmpCase {
    const char* file;
    std::uint32_t size;
    int width, height;
    std::uint32_t pixelsPerMetre;
    std::uint32_t imageSize;
    std::uint32_t stride;
};

// Each file size is 54 plus stride times height. For image3.bmp: 54 + 148 × 71 = 10,562. The image
// size field is the same product without the 54.
constexpr std::array<BmpCase, 3> kBmps{{
    {"background.bmp", 1'612'262, 898, 598, 3780, 1'612'208, 2696},
    {"image3.bmp", 10'562, 49, 71, 0, 10'508, 148},
    {"image2.bmp", 12'154, 73, 55, 0, 12'100, 220},
}};

TEST(PictureFiles, BmpHeadersHoldEveryField) {
    for (const BmpCase& c : kBmps) {
        SCOPED_TRACE(c.file);
        const Bytes f = readFile(assetPath(c.file));
        ASSERT_EQ(f.size(), c.size);
        EXPECT_EQ(f[0], 'B');
        EXPECT_EQ(f[1], 'M');
        // In file order: file size, two reserved words, data offset, info header size, width,
        // height, planes, bits per pixel, compression, image size, horizontal and vertical
        // resolution, colours used and colours important.
        const std::array<std::uint32_t, 15> expected{c.size,
                                                     0,
                                                     0,
                                                     54,
                                                     40,
                                                     std::uint32_t(c.width),
                                                     std::uint32_t(c.height),
                                                     1,  // planes
                                                     24,
                                                     0,
                                                     c.imageSize,
                                                     c.pixelsPerMetre,
                                                     c.pixelsPerMetre,
                                                     0,
                                                     0};
        const std::array<std::uint32_t, 15> actual{
            le32(f, 2),  le16(f, 6),  le16(f, 8),  le32(f, 10), le32(f, 14),
            le32(f, 18), le32(f, 22), le16(f, 26), le16(f, 28), le32(f, 30),
            le32(f, 34), le32(f, 38), le32(f, 42), le32(f, 46), le32(f, 50)};
        EXPECT_EQ(actual, expected);
        // No bytes follow the last pixel row.
        EXPECT_EQ(54 + c.stride * std::uint32_t(c.height), f.size());
        // Each row's filler bytes are zero.
        for (int row = 0; row < c.height; ++row) {
            // The filler bytes run from 3 × width up to the stride. For width 49, only byte 147 of
            // each row is filler.
            for (std::uint32_t k = 3 * std::uint32_t(c.width); k < c.stride; ++k)
                ASSERT_EQ(f[54 + row * c.stride + k], 0) << "row " << row;
        }
    }
}

TEST(PictureFiles, BackgroundHasFourColoursAndAWhiteField) {
    const Picture bg = decodeBmp(readFile(assetPath("background.bmp")));
    const auto counts = bg.histogram();
    ASSERT_EQ(counts.size(), 4u);
    for (const Rgb c : {kWhite, kCyan, kDeepCyan, kPaleYellow})
        EXPECT_TRUE(counts.contains(c)) << std::hex << c;
    // White must cover between 98% and 99.5% of the pixels.
    const double white = double(counts.at(kWhite)) / double(bg.pixels.size());
    EXPECT_GT(white, 0.98);
    EXPECT_LT(white, 0.995);
    EXPECT_EQ(bg.boundsOf([](Rgb c) { return c != kWhite; }), (Box{547, 31, 823, 118}));
}

TEST(PictureFiles, HeadingLetteringFillsItsBoxes) {
    const Picture bg = decodeBmp(readFile(assetPath("background.bmp")));
    auto ink = [](Rgb c) { return c == kCyan || c == kDeepCyan; };
    EXPECT_EQ(bg.boundsOf(ink), (Box{564, 31, 800, 89}));
    EXPECT_EQ(bg.boundsOf([](Rgb c) { return c == kPaleYellow; }).left, 547);

    // Columns holding ink form one run per word or joined group: Your, Sc, o, r, e.
    std::vector<std::pair<int, int>> runs;
    // Each column that holds ink either extends the current run, when the column before it also
    // held ink, or starts a new run after a gap.
    for (int x = 0; x < bg.width; ++x) {
        bool any = false;
        for (int y = 0; y < bg.height && !any; ++y)
            any = ink(bg.at(x, y));
        if (any && (runs.empty() || runs.back().second != x - 1))
            runs.push_back({x, x});
        else if (any)
            runs.back().second = x;
    }
    const std::vector<std::pair<int, int>> expected{
        {564, 670}, {676, 727}, {729, 750}, {756, 772}, {775, 800}};
    EXPECT_EQ(runs, expected);

    for (int y = 0; y < bg.height; ++y) {
        // x stops one short of the width, so the right-hand neighbour always exists.
        for (int x = 0; x + 1 < bg.width; ++x) {
            if (!ink(bg.at(x, y)))
                continue;
            // The deeper cyan edges each stroke's lower and right sides, and only those.
            const bool edge = !ink(bg.at(x + 1, y)) || !ink(bg.at(x, y + 1));
            ASSERT_EQ(bg.at(x, y), edge ? kDeepCyan : kCyan) << x << ", " << y;
        }
    }
}

TEST(PictureFiles, UnderlineKeepsSixWhiteRowsBelowTheLettering) {
    const Picture bg = decodeBmp(readFile(assetPath("background.bmp")));
    const Box band = bg.boundsOf([](Rgb c) { return c == kPaleYellow; });
    EXPECT_GE(band.top, 80);
    EXPECT_LE(band.top, 82);
    EXPECT_LE(band.bottom, 118);
    EXPECT_EQ(band.right, 823);
    for (int x = 564; x <= 800; ++x) {
        int lowestInk = -1;
        int highestYellow = bg.height;
        // If a column has no yellow, highestYellow stays at the height, so the gap is large and
        // the check passes.
        for (int y = 0; y < bg.height; ++y) {
            const Rgb c = bg.at(x, y);
            if (c == kCyan || c == kDeepCyan)
                lowestInk = y;
            if (c == kPaleYellow)
                highestYellow = std::min(highestYellow, y);
        }
        if (lowestInk >= 0) {
            // Ink lowest at row 88 with yellow first at row 95 leaves white rows 89 to 94: exactly
            // six.
            EXPECT_GE(highestYellow - lowestInk - 1, 6) << "column " << x;
        }
    }
}

// The colours a 5-6-5 colour widens to.
bool is565(Rgb c) {
    // A channel reduced to its top bits and widened again by repeating those top bits in the low
    // bits. For example, 0xBD in 5 bits is 23, which widens to 0xB8 | 5 = 0xBD. A colour passes
    // only if every channel survives this round trip unchanged.
    auto widen = [](Rgb v, int bits) {
        const Rgb top = v >> (8 - bits);
        return (top << (8 - bits)) | (top >> (2 * bits - 8));
    };
    const Rgb r = c >> 16;
    const Rgb g = (c >> 8) & 0xFF;
    const Rgb b = c & 0xFF;
    return widen(r, 5) == r && widen(g, 6) == g && widen(b, 5) == b;
}

// Pixels of a face's outline along one picture edge.
struct FaceCase {
    const char* file;
    Rgb face;
    std::size_t colours;
    Box faceBox;
    std::pair<int, int> topEdgeRun;   // black x run on row 0
    std::pair<int, int> leftEdgeRun;  // black y run on column 0
    Box shadowBox;
};

// Per face: the file, the face colour, the colour count, the face's bounds, the black runs on the
// top row and left column, and the shadow's bounds.
constexpr std::array<FaceCase, 2> kFaces{{
    {"image2.bmp", 0xD6E718, 20, {0, 0, 58, 40}, {26, 32}, {17, 23}, {10, 13, 69, 51}},
    {"image3.bmp", 0x5218E7, 19, {0, 0, 34, 59}, {15, 19}, {26, 33}, {13, 9, 45, 70}},
}};

bool isGrey565(Rgb c) {
    const Rgb r = c >> 16;
    const int g = int((c >> 8) & 0xFF);
    // Green may differ from red by up to 8, because its 6-bit widening differs from the 5-bit
    // widening of red and blue: 0xBDBEBD counts as grey.
    return r == (c & 0xFF) && c != kWhite && r >= 0xBD && std::abs(g - int(r)) < 8;
}

TEST(PictureFiles, OutlinedFacesUseSixteenBitColours) {
    for (const FaceCase& c : kFaces) {
        SCOPED_TRACE(c.file);
        const Picture p = decodeBmp(readFile(assetPath(c.file)));
        const auto counts = p.histogram();
        EXPECT_EQ(counts.size(), c.colours);
        int greys = 0;
        for (const auto& [colour, n] : counts) {
            EXPECT_TRUE(is565(colour)) << std::hex << colour;
            greys += isGrey565(colour) ? 1 : 0;
        }
        // Each face carries sixteen grey shadow shades, counted with isGrey565.
        EXPECT_EQ(greys, 16);
        EXPECT_TRUE(counts.contains(0xBDBEBD));
        EXPECT_TRUE(counts.contains(0xFFFBFF));
        EXPECT_TRUE(counts.contains(c.face));

        // The face itself: its colour, the black outline, or the red tongue.
        auto faceOrInk = [&](Rgb v) { return v == c.face || v == kBlack || v == 0xFF0000; };
        EXPECT_EQ(p.boundsOf(faceOrInk), c.faceBox);
        EXPECT_EQ(p.boundsOf(isGrey565), c.shadowBox);
        std::vector<int> top;
        std::vector<int> left;
        // The outline touches the picture's top and left edges. Only the first and last black
        // pixels on each edge are compared.
        for (int x = 0; x < p.width; ++x) {
            if (p.at(x, 0) == kBlack)
                top.push_back(x);
        }
        for (int y = 0; y < p.height; ++y) {
            if (p.at(0, y) == kBlack)
                left.push_back(y);
        }
        ASSERT_FALSE(top.empty());
        ASSERT_FALSE(left.empty());
        EXPECT_EQ(std::make_pair(top.front(), top.back()), c.topEdgeRun);
        EXPECT_EQ(std::make_pair(left.front(), left.back()), c.leftEdgeRun);
    }
}

TEST(PictureFiles, TongueIsRedInsideABlackOutline) {
    const Picture p = decodeBmp(readFile(assetPath("image2.bmp")));
    // The bounds of the red pixels, checked against a fixed box.
    EXPECT_EQ(p.boundsOf([](Rgb c) { return c == 0xFF0000; }), (Box{23, 27, 34, 34}));
}

}  // namespace
}  // namespace picture_test
