// The GIF face and the icon, walked block by block and decoded.
#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/pictures/picture_bytes.h"
#include "tests/pictures/picture_pixels.h"

namespace picture_test {
namespace {

// The GIF's blocks, walked by hand: the order and every fixed field.
TEST(PictureFiles, GifBlockStructure) {
    const Bytes f = readFile(assetPath("image1.gif"));
    // The smallest file this walk can read: a 13-byte header, a 256 × 3-byte global colour table,
    // an 8-byte control extension, a 10-byte image descriptor, and at least 3 more bytes.
    ASSERT_GT(f.size(), 13u + 768 + 8 + 10 + 3);
    EXPECT_EQ(std::string(f.begin(), f.begin() + 6), "GIF89a");
    // Logical screen width, then height.
    EXPECT_EQ(le16(f, 6), 77u);
    EXPECT_EQ(le16(f, 8), 68u);
    EXPECT_EQ(f[10], 0x87);  // global table, colour resolution 0, not sorted, 256 entries
    EXPECT_EQ(f[11], 0);     // background index
    EXPECT_EQ(f[12], 0);     // aspect ratio
    // Skip the header and the global colour table to reach the extension.
    std::size_t at = 13 + 768;
    const Bytes control(f.begin() + long(at), f.begin() + long(at) + 8);
    // A graphic control extension: introducer 0x21, label 0xF9, a 4-byte body, packed flags 0,
    // delay 0, transparent index 255 (left unused because its flag is clear), and a terminator.
    EXPECT_EQ(control, (Bytes{0x21, 0xF9, 4, 0, 0, 0, 255, 0}));
    at += 8;
    const Bytes descriptor(f.begin() + long(at), f.begin() + long(at) + 10);
    // Image separator 0x2C at position 0, 0, width 77, height 68. The packed byte 0 means no local
    // table and no interlacing.
    EXPECT_EQ(descriptor, (Bytes{0x2C, 0, 0, 0, 0, 77, 0, 68, 0, 0}));
    at += 10;
    EXPECT_EQ(f.at(at++), 8);  // LZW minimum code size
    std::vector<int> blocks;
    // Each data sub-block starts with its length byte. Lengths 255, 255, 40 end at the zero length
    // that follows.
    while (f.at(at) != 0) {
        blocks.push_back(f[at]);
        at += 1 + f[at];
    }
    ASSERT_FALSE(blocks.empty());
    // Every sub-block but the last is full.
    for (std::size_t i = 0; i + 1 < blocks.size(); ++i)
        EXPECT_EQ(blocks[i], 255) << "sub-block " << i;
    EXPECT_GT(blocks.back(), 0);
    EXPECT_EQ(at + 2, f.size());  // block terminator, then the trailer ends the file
    EXPECT_EQ(f.back(), 0x3B);
}

struct GifCloser {
    // The file is closed on every return path of decodeGif.
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};

Picture decodeGif(const char* path, int* usedEntries) {
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpenFileName(path, &error));
    EXPECT_TRUE(gif) << error;
    // Any open or read failure, or any image count other than one, gives an empty Picture.
    if (!gif || DGifSlurp(gif.get()) != GIF_OK || gif->ImageCount != 1)
        return {};
    const SavedImage& image = gif->SavedImages[0];
    const ColorMapObject* map = gif->SColorMap;
    EXPECT_EQ(map->ColorCount, 256);
    EXPECT_EQ(image.ExtensionBlockCount, 1);
    GraphicsControlBlock control{};
    EXPECT_EQ(DGifSavedExtensionToGCB(gif.get(), 0, &control), GIF_OK);
    EXPECT_EQ(control.TransparentColor, NO_TRANSPARENT_COLOR);
    EXPECT_EQ(control.DisposalMode, DISPOSAL_UNSPECIFIED);
    EXPECT_EQ(control.DelayTime, 0);

    Picture p{image.ImageDesc.Width, image.ImageDesc.Height, {}};
    std::set<int> used;
    // Each raster index is looked up in the global colour table and packed as 0xRRGGBB.
    for (int i = 0; i < p.width * p.height; ++i) {
        const int index = image.RasterBits[i];
        used.insert(index);
        const GifColorType c = map->Colors[index];
        p.pixels.push_back(Rgb(c.Red) << 16 | Rgb(c.Green) << 8 | c.Blue);
    }
    // The used entries come first, with no gap; black fills the rest.
    *usedEntries = int(used.size());
    // A set of distinct non-negative indices whose largest is its size minus one must be exactly 0
    // to n-1.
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
    EXPECT_EQ(int(counts.size()), used);
    EXPECT_NEAR(used, 122, 12);

    int greys = 0;
    int tints = 0;
    for (const auto& [c, n] : counts) {
        const Rgb r = c >> 16;
        const Rgb g = (c >> 8) & 0xFF;
        const Rgb b = c & 0xFF;
        // Greys have equal channels from 0x7F to 0xFE. Tints have full red and blue with green
        // between 0x08 and 0xEF.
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

    // Full red and blue, excluding white: both the magenta and its tints.
    auto face = [](Rgb c) { return (c >> 16) == 0xFF && (c & 0xFF) == 0xFF && c != kWhite; };
    EXPECT_EQ(p.boundsOf(face), (Box{14, 6, 59, 50}));
    EXPECT_EQ(p.boundsOf([](Rgb c) { return c != kWhite; }), (Box{14, 6, 73, 64}));
    EXPECT_EQ(p.boundsOf([](Rgb c) { return c == kBlack; }), (Box{18, 15, 55, 45}));
    // The shadow ends 3 pixels short of the right and bottom edges; its faint upper left edge
    // may reach a pixel past the box x 21-73, y 12-64.
    auto grey = [](Rgb c) { return c != kWhite && c != kBlack && c == (c & 0xFF) * 0x010101; };
    const Box shadow = p.boundsOf(grey);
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
    std::vector<bool> opaque;

    Box opaqueBounds() const {
        // The box starts inverted, so it stays {size, size, -1, -1} when no pixel is opaque.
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
    // In the 40-byte info header, the width is at +4 and the bits per pixel at +14.
    IconImage icon{int(le32(f, at + 4)), int(le16(f, at + 14)), {}, {}, {}};
    EXPECT_EQ(le32(f, at), 40u);
    // The height field counts the colour image and the mask together, so it is twice the size.
    EXPECT_EQ(le32(f, at + 8), 2u * std::uint32_t(icon.size));
    // One plane, and no compression.
    EXPECT_EQ(le16(f, at + 12), 1u);
    EXPECT_EQ(le32(f, at + 16), 0u);
    at += 40;
    // 2^bits palette entries of 4 bytes each follow the header.
    for (int i = 0; i < (1 << icon.bits); ++i)
        icon.palette.push_back(le32(f, at + 4 * std::size_t(i)));
    at += 4 * icon.palette.size();
    // Rows are padded to whole 32-bit words. A 32-pixel row at 4 bits is 16 bytes, and its mask
    // row is 4 bytes: 40 + 64 + 16 × 32 + 4 × 32 = 744 bytes, as kProgramIcon says.
    const std::size_t stride = std::size_t(icon.size * icon.bits + 31) / 32 * 4;
    const std::size_t maskStride = std::size_t(icon.size + 31) / 32 * 4;
    const std::size_t maskAt = at + stride * std::size_t(icon.size);
    for (int y = 0; y < icon.size; ++y) {
        const std::size_t row = at + stride * std::size_t(icon.size - 1 - y);
        // The mask follows all the colour rows and is also stored bottom-up.
        const std::size_t maskRow = maskAt + maskStride * std::size_t(icon.size - 1 - y);
        for (int x = 0; x < icon.size; ++x) {
            const int bit = x * icon.bits;
            // Pixels are packed from the high bits. At 4 bits, x = 1 is bit 4 of byte 0 and is
            // shifted by 0, giving the low nibble.
            icon.indices.push_back((f.at(row + std::size_t(bit / 8)) >> (8 - icon.bits - bit % 8)) &
                                   ((1 << icon.bits) - 1));
            // A clear mask bit leaves the pixel opaque.
            icon.opaque.push_back(((f.at(maskRow + std::size_t(x / 8)) >> (7 - x % 8)) & 1) == 0);
        }
    }
    return icon;
}

// Per image: the pixel size, the directory's colour count, the bits per pixel, the byte length and
// the opaque bounds.
struct IconCase {
    int size;
    int colours;
    int bits;
    std::uint32_t bytes;
    Box drawn;
};

// The program's icon: the images of its Windows icon group.
constexpr std::array<IconCase, 3> kProgramIcon{{
    {32, 2, 1, 304, {5, 6, 28, 26}},
    {32, 16, 4, 744, {5, 6, 28, 26}},
    {16, 16, 4, 296, {2, 3, 14, 13}},
}};

// The desktop's larger sizes: the 32 px drawing at twice and four times its size.
constexpr std::array<IconCase, 2> kDesktopIcon{{
    {64, 16, 4, 2664, {10, 12, 57, 53}},
    {128, 16, 4, 10344, {20, 24, 115, 107}},
}};

// Every 4-bit image must carry this 16-entry palette.
constexpr std::array<std::uint32_t, 16> kStandardPalette{
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// An icon file holds exactly the images of `cases`, in order, each one the window sheet.
void expectIconFile(const char* name, std::span<const IconCase> cases) {
    SCOPED_TRACE(name);
    const Bytes f = readFile(assetPath(name));
    const std::uint32_t count = std::uint32_t(cases.size());
    // The directory: a 6-byte header, then 16 bytes per image.
    ASSERT_GE(f.size(), 6u + count * 16);
    // Reserved 0, then type 1 for an icon, then the image count.
    EXPECT_EQ(le16(f, 0), 0u);
    EXPECT_EQ(le16(f, 2), 1u);
    ASSERT_EQ(le16(f, 4), count);
    // The images must lie end to end straight after the directory.
    std::uint32_t expectedOffset = 6 + count * 16;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const IconCase& c = cases[i];
        SCOPED_TRACE(i);
        const std::size_t entry = 6 + 16 * i;
        // The width, height and colour count bytes of this entry.
        EXPECT_EQ(f[entry], c.size);
        EXPECT_EQ(f[entry + 1], c.size);
        EXPECT_EQ(f[entry + 2], c.colours);
        EXPECT_EQ(le16(f, entry + 4), 1u);
        EXPECT_EQ(le16(f, entry + 6), std::uint32_t(c.bits));
        EXPECT_EQ(le32(f, entry + 8), c.bytes);
        EXPECT_EQ(le32(f, entry + 12), expectedOffset);
        const IconImage icon = decodeIconImage(f, expectedOffset);
        // The next image must start where this one ends.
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
    // The last image ends the file.
    EXPECT_EQ(expectedOffset, f.size());
}

TEST(PictureFiles, IconHoldsThreeImagesOfTheWindowSheet) {
    expectIconFile("nanten.ico", kProgramIcon);
}

TEST(PictureFiles, DesktopIconHoldsTheWindowSheetAtTheLargerSizes) {
    expectIconFile("nanten_desktop.ico", kDesktopIcon);
}

}  // namespace
}  // namespace picture_test
