// The picture and icon file formats the program carries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/raster.h"

namespace picgen {

using Bytes = std::vector<std::uint8_t>;

// A Windows bitmap file: 24 bits a pixel, no palette, rows bottom-up and padded to four bytes.
Bytes encodeBmp(const Image& image, std::int32_t pixelsPerMetre);

// A GIF89a file with one still image: a 256-entry global table holding black, then the other
// used colours in the order they first appear, then black; one graphic control extension with
// no transparency (transparent index 255). Throws std::runtime_error if giflib fails or the
// image has more than 256 colours.
Bytes encodeGif(const Image& image);

// One icon image as palette indices, rows top to bottom; `opaque` marks the drawn pixels.
struct IconImage {
    int size = 0;          // width and height
    int bitsPerPixel = 0;  // 1 or 4
    std::vector<std::uint8_t> indices;
    std::vector<std::uint8_t> opaque;
};

// The standard icon-resource form of one image: info header with doubled height, palette,
// colour image bottom-up, then the one-bit mask (set where transparent).
Bytes encodeIconImage(const IconImage& icon);

// An .ico file holding the images in order.
Bytes encodeIco(const std::vector<IconImage>& icons);

// A resource-script fragment holding the images as icon resources numbered from firstId and
// an icon group `groupId` listing them, all language-neutral. The images are spelled out as
// data because resource compilers number the images of an ICON statement from 1.
std::string iconResourceScript(const std::vector<IconImage>& icons, int groupId, int firstId);

}  // namespace picgen
