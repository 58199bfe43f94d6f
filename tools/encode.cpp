#include "tools/encode.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>

namespace picgen {
namespace {

void put16(Bytes& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

void put32(Bytes& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// The info header shared by bitmap files and icon images.
void putInfoHeader(Bytes& out, int width, int height, int bitsPerPixel, std::uint32_t imageSize,
                   std::int32_t pixelsPerMetre) {
    put32(out, 40);
    put32(out, std::uint32_t(width));
    put32(out, std::uint32_t(height));
    put16(out, 1);
    put16(out, std::uint32_t(bitsPerPixel));
    put32(out, 0);
    put32(out, imageSize);
    put32(out, std::uint32_t(pixelsPerMetre));
    put32(out, std::uint32_t(pixelsPerMetre));
    put32(out, 0);
    put32(out, 0);
}

std::uint32_t rowBytes(int width, int bitsPerPixel) {
    return std::uint32_t((width * bitsPerPixel + 31) / 32 * 4);
}

// The 16 colours of the standard Windows palette, as stored: blue, green, red, reserved.
constexpr std::array<Rgb, 16> kStandardPalette{
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
constexpr std::array<Rgb, 2> kTwoColourPalette{0x000000, 0xFFFFFF};

int writeToBytes(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

struct GifCloser {
    void operator()(GifFileType* gif) const { EGifCloseFile(gif, nullptr); }
};

void check(int status, const char* what) {
    if (status != GIF_OK)
        throw std::runtime_error(std::string("giflib: ") + what);
}

}  // namespace

Bytes encodeBmp(const Image& image, std::int32_t pixelsPerMetre) {
    const std::uint32_t stride = rowBytes(image.width, 24);
    const std::uint32_t imageSize = stride * std::uint32_t(image.height);
    Bytes out;
    out.reserve(54 + imageSize);
    out.push_back('B');
    out.push_back('M');
    put32(out, 54 + imageSize);
    put32(out, 0);
    put32(out, 54);
    putInfoHeader(out, image.width, image.height, 24, imageSize, pixelsPerMetre);
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const Rgb c = image.at(x, y);
            out.push_back(std::uint8_t(c));
            out.push_back(std::uint8_t(c >> 8));
            out.push_back(std::uint8_t(c >> 16));
        }
        out.resize(out.size() + (stride - 3 * std::uint32_t(image.width)), 0);
    }
    return out;
}

Bytes encodeGif(const Image& image) {
    std::vector<Rgb> table{kBlack};
    std::map<Rgb, std::uint8_t> index{{kBlack, 0}};
    std::vector<GifPixelType> pixels;
    pixels.reserve(image.pixels.size());
    for (const Rgb c : image.pixels) {
        auto [it, added] = index.try_emplace(c, std::uint8_t(table.size()));
        if (added) {
            if (table.size() == 256)
                throw std::runtime_error("gif: more than 256 colours");
            table.push_back(c);
        }
        pixels.push_back(it->second);
    }
    std::array<GifColorType, 256> colours{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        colours[i] = {GifByteType(table[i] >> 16), GifByteType(table[i] >> 8),
                      GifByteType(table[i])};
    }
    const std::unique_ptr<ColorMapObject, decltype(&GifFreeMapObject)> map(
        GifMakeMapObject(256, colours.data()), &GifFreeMapObject);
    if (!map)
        throw std::runtime_error("giflib: no colour map");

    Bytes out;
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(EGifOpen(&out, writeToBytes, &error));
    if (!gif)
        throw std::runtime_error("giflib: cannot open the encoder");
    EGifSetGifVersion(gif.get(), true);
    // Colour resolution 1 is written as the field value 0.
    check(EGifPutScreenDesc(gif.get(), image.width, image.height, 1, 0, map.get()), "screen");
    // Disposal 0, no user input, no transparency, no delay; index 255 names no colour.
    const std::array<GifByteType, 4> control{0, 0, 0, 255};
    check(EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, 4, control.data()), "control");
    check(EGifPutImageDesc(gif.get(), 0, 0, image.width, image.height, false, nullptr), "image");
    for (int y = 0; y < image.height; ++y) {
        check(EGifPutLine(gif.get(), pixels.data() + std::size_t(y) * image.width, image.width),
              "pixels");
    }
    GifFileType* raw = gif.release();
    check(EGifCloseFile(raw, &error), "close");
    return out;
}

Bytes encodeIconImage(const IconImage& icon) {
    const std::uint32_t colourStride = rowBytes(icon.size, icon.bitsPerPixel);
    const std::uint32_t maskStride = rowBytes(icon.size, 1);
    const std::uint32_t imageSize = (colourStride + maskStride) * std::uint32_t(icon.size);
    Bytes out;
    putInfoHeader(out, icon.size, 2 * icon.size, icon.bitsPerPixel, imageSize, 0);
    const auto palette = icon.bitsPerPixel == 1 ? std::span<const Rgb>(kTwoColourPalette)
                                                : std::span<const Rgb>(kStandardPalette);
    for (const Rgb c : palette)
        put32(out, c);
    const int perByte = 8 / icon.bitsPerPixel;
    for (int y = icon.size - 1; y >= 0; --y) {
        Bytes row(colourStride, 0);
        for (int x = 0; x < icon.size; ++x) {
            const int shift = 8 - icon.bitsPerPixel * (x % perByte + 1);
            row[std::size_t(x / perByte)] |=
                std::uint8_t(icon.indices[std::size_t(y) * icon.size + x] << shift);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    for (int y = icon.size - 1; y >= 0; --y) {
        Bytes row(maskStride, 0);
        for (int x = 0; x < icon.size; ++x) {
            if (!icon.opaque[std::size_t(y) * icon.size + x])
                row[std::size_t(x / 8)] |= std::uint8_t(0x80 >> (x % 8));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

Bytes encodeIco(const std::vector<IconImage>& icons) {
    std::vector<Bytes> images;
    for (const IconImage& icon : icons)
        images.push_back(encodeIconImage(icon));
    Bytes out;
    put16(out, 0);
    put16(out, 1);
    put16(out, std::uint32_t(icons.size()));
    std::uint32_t offset = 6 + 16 * std::uint32_t(icons.size());
    for (std::size_t i = 0; i < icons.size(); ++i) {
        out.push_back(std::uint8_t(icons[i].size));
        out.push_back(std::uint8_t(icons[i].size));
        out.push_back(std::uint8_t(1u << icons[i].bitsPerPixel));
        out.push_back(0);
        put16(out, 1);
        put16(out, std::uint32_t(icons[i].bitsPerPixel));
        put32(out, std::uint32_t(images[i].size()));
        put32(out, offset);
        offset += std::uint32_t(images[i].size());
    }
    for (const Bytes& image : images)
        out.insert(out.end(), image.begin(), image.end());
    return out;
}

std::string iconResourceScript(const std::vector<IconImage>& icons, int groupId, int firstId) {
    std::string out =
        "// Generated by picgen from the same drawing as nanten.ico; do not edit.\n"
        "LANGUAGE 0, 0\n";
    char buf[64];
    std::vector<std::size_t> sizes;
    for (std::size_t i = 0; i < icons.size(); ++i) {
        const Bytes image = encodeIconImage(icons[i]);
        sizes.push_back(image.size());
        std::snprintf(buf, sizeof buf, "\n%d 3 // icon\nBEGIN", firstId + int(i));
        out += buf;
        for (std::size_t k = 0; k < image.size(); k += 2) {
            out += (k % 24 == 0) ? "\n    " : " ";
            std::snprintf(buf, sizeof buf, "0x%02X%02X%s", image[k + 1], image[k],
                          k + 2 < image.size() ? "," : "");
            out += buf;
        }
        out += "\nEND\n";
    }
    std::snprintf(buf, sizeof buf, "\n%d 14 // icon group\nBEGIN\n    0, 1, %zu", groupId,
                  icons.size());
    out += buf;
    for (std::size_t i = 0; i < icons.size(); ++i) {
        // Width and height, then colour count and a reserved zero, paired into words.
        std::snprintf(buf, sizeof buf, ",\n    0x%02X%02X, 0x%04X, 1, %d, %zuL, %d", icons[i].size,
                      icons[i].size, (1u << icons[i].bitsPerPixel) & 0xFF, icons[i].bitsPerPixel,
                      sizes[i], firstId + int(i));
        out += buf;
    }
    out += "\nEND\n";
    return out;
}

}  // namespace picgen
