#pragma once

#include <cstdint>
#include <span>

// The picture files and the icon file the program carries, byte for byte.
namespace assets {

std::span<const std::uint8_t> backgroundBmp();
std::span<const std::uint8_t> image1Gif();
std::span<const std::uint8_t> image2Bmp();
std::span<const std::uint8_t> image3Bmp();
std::span<const std::uint8_t> iconIco();  // 32 x 32 two- and sixteen-colour, 16 x 16

}  // namespace assets
