// The committed picture and icon files: their headers, block structure, sizes and colours.
#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "assets/embedded.h"
#include "tests/pictures/picture_bytes.h"

namespace picture_test {
namespace {

using Rgb = std::uint32_t;
// Colours are packed as 0xRRGGBB, the same packing that decodeBmp and decodeGif produce.
constexpr Rgb kWhite = 0xFFFFFF;
constexpr Rgb kBlack = 0x000000;
constexpr Rgb kCyan = 0x00FFFF;
constexpr Rgb kDeepCyan = 0x04DCFB;
constexpr Rgb kPaleYellow = 0xFFFF80;

struct Box {
    int left, top, right, bottom;
    bool operator==(const Box&) const = default;
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;
    // Row-major with y counted from the top; decodeBmp flips the bottom-up file rows into this
    // order.
    Rgb at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }

    template <typename Pred>
    Box boundsOf(Pred pred) const {
        // The box starts inverted so the first match sets every side; a predicate matching nothing
        // yields {width, height, -1, -1}.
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
    std::map<Rgb, int> histogram() const {
        std::map<Rgb, int> counts;
        for (const Rgb c : pixels)
            ++counts[c];
        return counts;
    }
};

// A 24-bit bitmap file as written by the generator: no palette, rows bottom-up.
Picture decodeBmp(const Bytes& file) {
    // Width and height are read from the info header at bytes 18 and 22, and height is treated as
    // positive, so rows are taken bottom-up.
    Picture p{int(le32(file, 18)), int(le32(file, 22)), {}};
    // Rows are padded to a multiple of four bytes: width 898 needs 2694 bytes and rounds to 2696,
    // and width 49 needs 147 and rounds to 148.
    const std::size_t stride = (std::size_t(p.width) * 3 + 3) / 4 * 4;
    p.pixels.resize(std::size_t(p.width) * p.height);
    for (int y = 0; y < p.height; ++y) {
        // Pixel data begins at byte 54, after the 14-byte file header and the 40-byte info header.
        // The file's last row is picture row 0.
        const std::size_t row = 54 + std::size_t(p.height - 1 - y) * stride;
        for (int x = 0; x < p.width; ++x) {
            const std::size_t at = row + 3 * std::size_t(x);
            // Each pixel is stored as blue, green, red and packed here as 0xRRGGBB; file.at throws
            // on a file too short for its header's size.
            p.pixels[std::size_t(y) * p.width + x] =
                Rgb(file.at(at + 2)) << 16 | Rgb(file.at(at + 1)) << 8 | file.at(at);
        }
    }
    return p;
}

// imageSize is stride * height (2696 * 598 = 1,612,208 for the background), and size adds the 54
// header bytes.
struct BmpCase {
    const char* file;
    std::uint32_t size;
    int width, height;
    std::uint32_t pixelsPerMetre;
    std::uint32_t imageSize;
    std::uint32_t stride;
};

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
        // Fields in file order: file size, two reserved words, data offset, info size, width,
        // height, planes, bit count, compression (none), image size, x and y resolution, colours
        // used and colours important.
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
        // Reserved words, planes and bit count are 16-bit and the rest 32-bit; comparing whole
        // arrays reports every differing field in one failure.
        const std::array<std::uint32_t, 15> actual{
            le32(f, 2),  le16(f, 6),  le16(f, 8),  le32(f, 10), le32(f, 14),
            le32(f, 18), le32(f, 22), le16(f, 26), le16(f, 28), le32(f, 30),
            le32(f, 34), le32(f, 38), le32(f, 42), le32(f, 46), le32(f, 50)};
        EXPECT_EQ(actual, expected);
        // Nothing may follow the rows: for image3.bmp, 54 + 148 * 71 = 10,562.
        EXPECT_EQ(54 + c.stride * std::uint32_t(c.height), f.size());
        // Each row's filler bytes are zero.
        for (int row = 0; row < c.height; ++row) {
            // Bytes from 3 * width up to the stride are padding; a 49-pixel row uses 147 of its
            // 148 bytes and leaves one.
            for (std::uint32_t k = 3 * std::uint32_t(c.width); k < c.stride; ++k)
                ASSERT_EQ(f[54 + row * c.stride + k], 0) << "row " << row;
        }
    }
}

TEST(PictureFiles, BackgroundHasFourColoursAndAWhiteField) {
    const Picture bg = decodeBmp(readFile(assetPath("background.bmp")));
    const auto counts = bg.histogram();
    // There must be exactly four distinct colours, and the loop then checks that they are these
    // four.
    ASSERT_EQ(counts.size(), 4u);
    for (const Rgb c : {kWhite, kCyan, kDeepCyan, kPaleYellow})
        EXPECT_TRUE(counts.contains(c)) << std::hex << c;
    // Of the 898 * 598 = 537,004 pixels, white must make up more than 98% and less than 99.5%.
    const double white = double(counts.at(kWhite)) / double(bg.pixels.size());
    EXPECT_GT(white, 0.98);
    EXPECT_LT(white, 0.995);
    // The lettering and the yellow band together must fill exactly this box.
    EXPECT_EQ(bg.boundsOf([](Rgb c) { return c != kWhite; }), (Box{547, 31, 823, 118}));
}

TEST(PictureFiles, HeadingLetteringFillsItsBoxes) {
    const Picture bg = decodeBmp(readFile(assetPath("background.bmp")));
    // Both cyans count as lettering ink, and the pale yellow band does not.
    auto ink = [](Rgb c) { return c == kCyan || c == kDeepCyan; };
    EXPECT_EQ(bg.boundsOf(ink), (Box{564, 31, 800, 89}));
    EXPECT_EQ(bg.boundsOf([](Rgb c) { return c == kPaleYellow; }).left, 547);

    // Columns holding ink form one run per word or joined group: Your, Sc, o, r, e.
    std::vector<std::pair<int, int>> runs;
    // Columns are scanned left to right. An inked column extends the current run when the previous
    // column was inked, and otherwise starts a new run, so even a one-column gap splits words.
    for (int x = 0; x < bg.width; ++x) {
        bool any = false;
        // The scan of a column stops at its first ink pixel.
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
        // x stops one short of the last column so the right neighbour always exists.
        for (int x = 0; x + 1 < bg.width; ++x) {
            if (!ink(bg.at(x, y)))
                continue;
            // The deeper cyan edges each stroke's lower and right sides, and only those.
            const bool edge = !ink(bg.at(x + 1, y)) || !ink(bg.at(x, y + 1));
            // An ink pixel whose right or lower neighbour is not ink must be deep cyan, and every
            // other ink pixel plain cyan.
            ASSERT_EQ(bg.at(x, y), edge ? kDeepCyan : kCyan) << x << ", " << y;
        }
    }
}

TEST(PictureFiles, UnderlineKeepsSixWhiteRowsBelowTheLettering) {
    const Picture bg = decodeBmp(readFile(assetPath("background.bmp")));
    const Box band = bg.boundsOf([](Rgb c) { return c == kPaleYellow; });
    // The band's top must lie between rows 80 and 82 and its bottom no lower than 118, and it must
    // end at column 823, the right edge of the non-white box.
    EXPECT_GE(band.top, 80);
    EXPECT_LE(band.top, 82);
    EXPECT_LE(band.bottom, 118);
    EXPECT_EQ(band.right, 823);
    // Columns 564 to 800 are the horizontal extent of the ink box.
    for (int x = 564; x <= 800; ++x) {
        // lowestInk keeps the deepest ink row in the column. highestYellow keeps the first yellow
        // row; it starts at height, so a column without yellow measures the gap to the bottom
        // edge.
        int lowestInk = -1;
        int highestYellow = bg.height;
        for (int y = 0; y < bg.height; ++y) {
            const Rgb c = bg.at(x, y);
            if (c == kCyan || c == kDeepCyan)
                lowestInk = y;
            if (c == kPaleYellow)
                highestYellow = std::min(highestYellow, y);
        }
        if (lowestInk >= 0) {
            // Counts the white rows between ink and band: ink ending at row 74 with yellow
            // starting at 81 gives 81 - 74 - 1 = 6.
            EXPECT_GE(highestYellow - lowestInk - 1, 6) << "column " << x;
        }
    }
}

// The colours a 5-6-5 colour widens to.
bool is565(Rgb c) {
    // The top bits are kept and repeated into the low bits, as a 5- or 6-bit channel widens to 8.
    // For 0xBD at 5 bits, top = 0x17, giving 0xB8 | 0x05 = 0xBD, so 0xBD passes.
    auto widen = [](Rgb v, int bits) {
        const Rgb top = v >> (8 - bits);
        return (top << (8 - bits)) | (top >> (2 * bits - 8));
    };
    const Rgb r = c >> 16;
    const Rgb g = (c >> 8) & 0xFF;
    const Rgb b = c & 0xFF;
    // A colour passes only when each channel is unchanged by widening, that is, when it could have
    // come from a 5-6-5 value.
    return widen(r, 5) == r && widen(g, 6) == g && widen(b, 5) == b;
}

// Pixels of a face's outline along one picture edge.
struct FaceCase {
    const char* file;
    Rgb face;
    // The number of distinct colours the image's histogram must hold.
    std::size_t colours;
    // Bounds of the face colour, black and red together.
    Box faceBox;
    std::pair<int, int> topEdgeRun;   // black x run on row 0
    std::pair<int, int> leftEdgeRun;  // black y run on column 0
    // Bounds of the pixels that isGrey565 accepts.
    Box shadowBox;
};

constexpr std::array<FaceCase, 2> kFaces{{
    {"image2.bmp", 0xD6E718, 20, {0, 0, 58, 40}, {26, 32}, {17, 23}, {10, 13, 69, 51}},
    {"image3.bmp", 0x5218E7, 19, {0, 0, 34, 59}, {15, 19}, {26, 33}, {13, 9, 45, 70}},
}};

bool isGrey565(Rgb c) {
    const Rgb r = c >> 16;
    const int g = int((c >> 8) & 0xFF);
    // Red must equal blue and be at least 0xBD, and green may differ by up to 7 because a 6-bit
    // green widens differently (0xBDBEBD has green one above). White is excluded.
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
        // Each image holds sixteen grey shades.
        EXPECT_EQ(greys, 16);
        EXPECT_TRUE(counts.contains(0xBDBEBD));
        EXPECT_TRUE(counts.contains(0xFFFBFF));
        EXPECT_TRUE(counts.contains(c.face));

        // Red counts with the face so that the tongue lies inside the face box.
        auto faceOrInk = [&](Rgb v) { return v == c.face || v == kBlack || v == 0xFF0000; };
        EXPECT_EQ(p.boundsOf(faceOrInk), c.faceBox);
        EXPECT_EQ(p.boundsOf(isGrey565), c.shadowBox);
        std::vector<int> top;
        std::vector<int> left;
        // Black pixels on row 0 and on column 0 show where the outline meets the top and left
        // edges. Only the first and last are compared, so gaps between them are allowed.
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
    EXPECT_EQ(p.boundsOf([](Rgb c) { return c == 0xFF0000; }), (Box{23, 27, 34, 34}));
}

// The GIF's blocks, walked by hand: the order and every fixed field.
TEST(PictureFiles, GifBlockStructure) {
    const Bytes f = readFile(assetPath("image1.gif"));
    // The file must be long enough for the fixed blocks indexed below before the sub-blocks are
    // walked.
    ASSERT_GT(f.size(), 13u + 768 + 8 + 10 + 3);
    EXPECT_EQ(std::string(f.begin(), f.begin() + 6), "GIF89a");
    EXPECT_EQ(le16(f, 6), 77u);
    EXPECT_EQ(le16(f, 8), 68u);
    EXPECT_EQ(f[10], 0x87);  // global table, colour resolution 0, not sorted, 256 entries
    EXPECT_EQ(f[11], 0);     // background index
    EXPECT_EQ(f[12], 0);     // aspect ratio
    // The 256-entry global colour table, 3 bytes per entry, follows the 13-byte header.
    std::size_t at = 13 + 768;
    const Bytes control(f.begin() + long(at), f.begin() + long(at) + 8);
    // Graphic control extension: introducer 0x21, label 0xF9, block size 4, no flags, zero delay,
    // transparent index 255 (ignored because the flag is clear), then the terminator.
    EXPECT_EQ(control, (Bytes{0x21, 0xF9, 4, 0, 0, 0, 255, 0}));
    at += 8;
    const Bytes descriptor(f.begin() + long(at), f.begin() + long(at) + 10);
    // Image descriptor: separator 0x2C, position 0,0, size 77 by 68 little-endian, and a last byte
    // of 0, so no local table and no interlace.
    EXPECT_EQ(descriptor, (Bytes{0x2C, 0, 0, 0, 0, 77, 0, 68, 0, 0}));
    at += 10;
    EXPECT_EQ(f.at(at++), 8);  // LZW minimum code size
    std::vector<int> blocks;
    // Each sub-block is a length byte followed by that many bytes; a zero length ends the image
    // data.
    while (f.at(at) != 0) {
        blocks.push_back(f[at]);
        at += 1 + f[at];
    }
    ASSERT_FALSE(blocks.empty());
    // Every sub-block but the last must be full at 255 bytes, and the last must not be empty.
    for (std::size_t i = 0; i + 1 < blocks.size(); ++i)
        EXPECT_EQ(blocks[i], 255) << "sub-block " << i;
    EXPECT_GT(blocks.back(), 0);
    // at points at the zero terminator, and the one byte after it, the trailer, must be the file's
    // last.
    EXPECT_EQ(at + 2, f.size());  // block terminator, then the trailer ends the file
    EXPECT_EQ(f.back(), 0x3B);
}

// This deleter closes the gif_lib handle on every return path, the early one included.
struct GifCloser {
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};

Picture decodeGif(const char* path, int* usedEntries) {
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpenFileName(path, &error));
    EXPECT_TRUE(gif) << error;
    // On an open or read failure, or when there is not exactly one image, the result is an empty 0
    // by 0 Picture and usedEntries is left unchanged; the caller's size ASSERTs then fail.
    if (!gif || DGifSlurp(gif.get()) != GIF_OK || gif->ImageCount != 1)
        return {};
    const SavedImage& image = gif->SavedImages[0];
    const ColorMapObject* map = gif->SColorMap;
    EXPECT_EQ(map->ColorCount, 256);
    EXPECT_EQ(image.ExtensionBlockCount, 1);
    // The single extension must be a graphic control block declaring no transparency, no disposal
    // mode and no delay.
    GraphicsControlBlock control{};
    EXPECT_EQ(DGifSavedExtensionToGCB(gif.get(), 0, &control), GIF_OK);
    EXPECT_EQ(control.TransparentColor, NO_TRANSPARENT_COLOR);
    EXPECT_EQ(control.DisposalMode, DISPOSAL_UNSPECIFIED);
    EXPECT_EQ(control.DelayTime, 0);

    Picture p{image.ImageDesc.Width, image.ImageDesc.Height, {}};
    std::set<int> used;
    // RasterBits holds one palette index per pixel in row order, the same layout as Picture.
    for (int i = 0; i < p.width * p.height; ++i) {
        const int index = image.RasterBits[i];
        used.insert(index);
        const GifColorType c = map->Colors[index];
        p.pixels.push_back(Rgb(c.Red) << 16 | Rgb(c.Green) << 8 | c.Blue);
    }
    // The used entries come first, with no gap; black fills the rest.
    *usedEntries = int(used.size());
    // The indices run 0..n-1 with no gap exactly when the largest equals the count minus one; 122
    // used indices must top out at 121.
    EXPECT_EQ(*used.rbegin(), int(used.size()) - 1);
    for (int i = int(used.size()); i < 256; ++i) {
        const GifColorType c = map->Colors[i];
        EXPECT_EQ(c.Red | c.Green | c.Blue, 0) << "entry " << i;
    }
    return p;
}

TEST(PictureFiles, GifDecodesToTheMagentaFace) {
    int used = 0;
    const Picture p = decodeGif(assetPath("image1.gif").c_str(), &used);
    ASSERT_EQ(p.width, 77);
    ASSERT_EQ(p.height, 68);
    const auto counts = p.histogram();
    // The histogram size must equal the used-entry count, so no two used entries share a colour.
    EXPECT_EQ(int(counts.size()), used);
    // Accepts anywhere from 110 to 134 used entries.
    EXPECT_NEAR(used, 122, 12);

    int greys = 0;
    int tints = 0;
    for (const auto& [c, n] : counts) {
        const Rgb r = c >> 16;
        const Rgb g = (c >> 8) & 0xFF;
        const Rgb b = c & 0xFF;
        // Each colour must be a neutral grey from 0x7F to 0xFE, a magenta tint with green from
        // 0x08 to 0xEF, or exactly magenta, black or white; any other colour fails.
        if (r == g && g == b && r >= 0x7F && r <= 0xFE)
            ++greys;
        else if (r == 0xFF && b == 0xFF && g >= 0x08 && g <= 0xEF)
            ++tints;
        else
            EXPECT_TRUE(c == 0xFF00FF || c == kBlack || c == kWhite) << std::hex << c;
    }
    EXPECT_TRUE(counts.contains(0x7F7F7F));
    EXPECT_NEAR(greys, 90, 10);
    EXPECT_NEAR(tints, 29, 3);

    // The face is any colour with full red and full blue other than white, which covers magenta
    // and its tints.
    auto face = [](Rgb c) { return (c >> 16) == 0xFF && (c & 0xFF) == 0xFF && c != kWhite; };
    EXPECT_EQ(p.boundsOf(face), (Box{14, 6, 59, 50}));
    EXPECT_EQ(p.boundsOf([](Rgb c) { return c != kWhite; }), (Box{14, 6, 73, 64}));
    EXPECT_EQ(p.boundsOf([](Rgb c) { return c == kBlack; }), (Box{18, 15, 55, 45}));
    // The shadow ends 3 pixels short of the right and bottom edges; its faint upper left edge
    // may reach a pixel past the box x 21-73, y 12-64.
    auto grey = [](Rgb c) { return c != kWhite && c != kBlack && c == (c & 0xFF) * 0x010101; };
    const Box shadow = p.boundsOf(grey);
    // Lower bounds only, so the faint edge may reach one pixel past 21 and 12.
    EXPECT_GE(shadow.left, 20);
    EXPECT_GE(shadow.top, 11);
    EXPECT_EQ(shadow.right, 73);
    EXPECT_EQ(shadow.bottom, 64);
}

// One icon image read back: palette indices and which pixels the mask leaves opaque.
struct IconImage {
    int size = 0;
    int bits = 0;
    std::vector<std::uint32_t> palette;
    std::vector<int> indices;
    // True where the AND-mask bit is 0, so the pixel is drawn.
    std::vector<bool> opaque;

    Box opaqueBounds() const {
        // Same inverted start as Picture::boundsOf; with no opaque pixel the box stays {size,
        // size, -1, -1}.
        Box box{size, size, -1, -1};
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                if (opaque[std::size_t(y * size + x)])
                    box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                           std::max(box.bottom, y)};
            }
        }
        return box;
    }
};

IconImage decodeIconImage(const Bytes& f, std::size_t at) {
    // Reads the image's info header: width at +4 and bit count at +14.
    IconImage icon{int(le32(f, at + 4)), int(le16(f, at + 14)), {}, {}, {}};
    EXPECT_EQ(le32(f, at), 40u);
    // The height field is twice the size because it counts the colour rows and the mask rows
    // together.
    EXPECT_EQ(le32(f, at + 8), 2u * std::uint32_t(icon.size));
    EXPECT_EQ(le16(f, at + 12), 1u);
    EXPECT_EQ(le32(f, at + 16), 0u);
    at += 40;
    // The palette has 2^bits entries of 4 bytes each: 2 at 1 bit, 16 at 4 bits.
    for (int i = 0; i < (1 << icon.bits); ++i)
        icon.palette.push_back(le32(f, at + 4 * std::size_t(i)));
    at += 4 * icon.palette.size();
    // Rows are padded to 32 bits. A 32-pixel row is 4 bytes at 1 bit and 16 at 4 bits, and a
    // 16-pixel 4-bit row is 8; with the header, palette and 4-byte mask rows this gives 304, 744
    // and 296 bytes.
    const std::size_t stride = std::size_t(icon.size * icon.bits + 31) / 32 * 4;
    const std::size_t maskStride = std::size_t(icon.size + 31) / 32 * 4;
    // The 1-bit AND mask follows the colour rows and, like them, is stored bottom-up.
    const std::size_t maskAt = at + stride * std::size_t(icon.size);
    for (int y = 0; y < icon.size; ++y) {
        const std::size_t row = at + stride * std::size_t(icon.size - 1 - y);
        const std::size_t maskRow = maskAt + maskStride * std::size_t(icon.size - 1 - y);
        for (int x = 0; x < icon.size; ++x) {
            const int bit = x * icon.bits;
            // Pixels are packed from the high bit: at 4 bits, x = 3 is bit 12, so byte 1 with
            // shift 8 - 4 - 4 = 0, the low nibble.
            icon.indices.push_back((f.at(row + std::size_t(bit / 8)) >> (8 - icon.bits - bit % 8)) &
                                   ((1 << icon.bits) - 1));
            // For x = 9 this reads mask byte 1 with shift 7 - 1 = 6.
            icon.opaque.push_back(((f.at(maskRow + std::size_t(x / 8)) >> (7 - x % 8)) & 1) == 0);
        }
    }
    return icon;
}

struct IconCase {
    int size;
    int colours;
    int bits;
    std::uint32_t bytes;
    // The expected bounds of the opaque pixels.
    Box drawn;
};

constexpr std::array<IconCase, 3> kIcons{{
    {32, 2, 1, 304, {5, 6, 28, 26}},
    {32, 16, 4, 744, {5, 6, 28, 26}},
    {16, 16, 4, 296, {2, 3, 14, 13}},
}};

// The 16 entries the 4-bit images must hold, in order, as 0x00RRGGBB values read little-endian
// from blue, green, red and reserved bytes.
constexpr std::array<std::uint32_t, 16> kStandardPalette{
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

TEST(PictureFiles, IconHoldsThreeImagesOfTheWindowSheet) {
    const Bytes f = readFile(assetPath("nanten.ico"));
    // Room for the 6-byte directory header and three 16-byte entries.
    ASSERT_GE(f.size(), 6u + 3 * 16);
    EXPECT_EQ(le16(f, 0), 0u);
    EXPECT_EQ(le16(f, 2), 1u);
    ASSERT_EQ(le16(f, 4), 3u);
    // Images must sit back to back after the directory in entry order: offsets 54, 358 and 1102,
    // with the file ending at 1398.
    std::uint32_t expectedOffset = 6 + 3 * 16;
    for (std::size_t i = 0; i < kIcons.size(); ++i) {
        const IconCase& c = kIcons[i];
        SCOPED_TRACE(i);
        const std::size_t entry = 6 + 16 * i;
        // Width, height, colour count, planes and bit count must agree with the table; the
        // reserved byte at entry + 3 is not checked.
        EXPECT_EQ(f[entry], c.size);
        EXPECT_EQ(f[entry + 1], c.size);
        EXPECT_EQ(f[entry + 2], c.colours);
        EXPECT_EQ(le16(f, entry + 4), 1u);
        EXPECT_EQ(le16(f, entry + 6), std::uint32_t(c.bits));
        EXPECT_EQ(le32(f, entry + 8), c.bytes);
        EXPECT_EQ(le32(f, entry + 12), expectedOffset);
        const IconImage icon = decodeIconImage(f, expectedOffset);
        expectedOffset += c.bytes;
        EXPECT_EQ(icon.size, c.size);
        EXPECT_EQ(icon.bits, c.bits);
        const std::vector<std::uint32_t> palette =
            c.bits == 4
                ? std::vector<std::uint32_t>(kStandardPalette.begin(), kStandardPalette.end())
                : std::vector<std::uint32_t>{0x000000, 0xFFFFFF};
        EXPECT_EQ(icon.palette, palette);
        EXPECT_EQ(icon.opaqueBounds(), c.drawn);
        std::set<int> shown;
        // Masked pixels must use index 0, and shown collects the indices used by opaque pixels.
        for (std::size_t k = 0; k < icon.indices.size(); ++k) {
            if (icon.opaque[k])
                shown.insert(icon.indices[k]);
            else
                EXPECT_EQ(icon.indices[k], 0) << "the surround is black under the mask";
        }
        // Black outline, white sheet; cyan strip, silver line and grey shadow in 16 colours.
        const std::set<int> expected =
            c.bits == 1 ? std::set<int>{0, 1} : std::set<int>{0, 7, 8, 14, 15};
        EXPECT_EQ(shown, expected);
    }
    // The last image must end at the end of the file.
    EXPECT_EQ(expectedOffset, f.size());
}

TEST(PictureFiles, ProgramCarriesTheCommittedFiles) {
    const std::array<std::pair<std::span<const std::uint8_t>, const char*>, 5> carried{{
        {assets::backgroundBmp(), "background.bmp"},
        {assets::image1Gif(), "image1.gif"},
        {assets::image2Bmp(), "image2.bmp"},
        {assets::image3Bmp(), "image3.bmp"},
        {assets::iconIco(), "nanten.ico"},
    }};
    for (const auto& [bytes, file] : carried) {
        const Bytes f = readFile(assetPath(file));
        // std::equal over both ranges also compares their lengths, so an embedded copy of a
        // different size fails.
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), f.begin(), f.end())) << file;
    }
}

std::string readText(const std::string& name) {
    const Bytes f = readFile(assetPath(name.c_str()));
    return std::string(f.begin(), f.end());
}

// The text between the first `open` and the next `close`, or "" when either is missing.
std::string between(const std::string& text, const std::string& open, const std::string& close) {
    // Example: between("a<n>xyz</n>", "<n>", "</n>") gives "xyz".
    const std::size_t start = text.find(open);
    if (start == std::string::npos)
        return {};
    // close is searched for only after the end of open, so a close that also appears inside open
    // is skipped.
    const std::size_t end = text.find(close, start + open.size());
    if (end == std::string::npos)
        return {};
    // For "a<n>xyz</n>": start 1, open size 3 and end 7 give substr(4, 3).
    return text.substr(start + open.size(), end - start - open.size());
}

// The entry is named by the game's id, but the window's class is the program's name: the
// StartupWMClass line lets a desktop match the running window to its entry.
TEST(DesktopEntry, NamesTheGameAndItsIcon) {
    const std::string entry = readText(NANTEN_APP_ID ".desktop");
    // The newlines around each line make it match only as a whole line, never inside a longer key
    // or value.
    for (const char* line :
         {"[Desktop Entry]\n", "\nType=Application\n", "\nName=何点はいるかな？\n",
          "\nExec=nanten\n", "\nIcon=nanten\n", "\nStartupWMClass=nanten\n"})
        EXPECT_NE(entry.find(line), std::string::npos) << line;
}

// A software centre shows the metadata, a launcher the entry: they must say the same.
TEST(DesktopEntry, MetadataDescribesTheSameGame) {
    const std::string entry = readText(NANTEN_APP_ID ".desktop");
    const std::string metainfo = readText(NANTEN_APP_ID ".metainfo.xml");
    EXPECT_EQ(between(metainfo, "<name>", "</name>"), "何点はいるかな？");
    const std::string summary = between(metainfo, "<summary>", "</summary>");
    EXPECT_FALSE(summary.empty());
    // The entry's Comment line, up to its newline, must equal the metadata summary.
    EXPECT_EQ(between(entry, "\nComment=", "\n"), summary);
    const std::string summaryJa = between(metainfo, "<summary xml:lang=\"ja\">", "</summary>");
    EXPECT_FALSE(summaryJa.empty());
    EXPECT_EQ(between(entry, "\nComment[ja]=", "\n"), summaryJa);
    // The one release is the version block's FileVersion and ProductVersion.
    EXPECT_EQ(between(metainfo, "<release version=\"", "\""), "1.00");
    // A second search starting one past the first "<release " must find nothing, so there is one
    // release element.
    EXPECT_EQ(metainfo.find("<release ", metainfo.find("<release ") + 1), std::string::npos);
}

}  // namespace
}  // namespace picture_test
