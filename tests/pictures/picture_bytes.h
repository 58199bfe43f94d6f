// Reading the committed picture and resource files in the picture tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace picture_test {

using Bytes = std::vector<std::uint8_t>;

// The whole file is read in binary mode, so no byte is translated.
inline Bytes readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The asset directory is given to the build as NANTEN_ASSETS_DIR.
inline std::filesystem::path assetPath(const char* name) {
    return std::filesystem::path(NANTEN_ASSETS_DIR) / name;
}

// Little-endian: the bytes 0x34 0x12 read as 0x1234. at() throws when the read runs past the end.
inline std::uint32_t le16(const Bytes& b, std::size_t at) {
    return std::uint32_t(b.at(at)) | std::uint32_t(b.at(at + 1)) << 8;
}

// Two 16-bit halves, low half first: 01 02 03 04 reads as 0x04030201.
inline std::uint32_t le32(const Bytes& b, std::size_t at) {
    return le16(b, at) | le16(b, at + 2) << 16;
}

}  // namespace picture_test
