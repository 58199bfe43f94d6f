#pragma once

#include <cstdint>
#include <span>

// The picture files the program carries, byte for byte.
namespace assets {

std::span<const std::uint8_t> backgroundBmp();
std::span<const std::uint8_t> image1Gif();
std::span<const std::uint8_t> image2Bmp();
std::span<const std::uint8_t> image3Bmp();

}  // namespace assets
