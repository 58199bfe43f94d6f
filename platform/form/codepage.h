#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Texts of the stored window description: code page 932 as Windows maps it (0x8160 is U+FF5E),
// converted with glibc's iconv, whose CP932 is that mapping but for five single bytes it
// refuses: 0x80, 0xA0, 0xFD, 0xFE and 0xFF, which are mapped here as Windows maps them.
namespace platform::stored {

// One open conversion from one encoding to another.
class Iconv {
public:
    Iconv(const char* to, const char* from);
    ~Iconv();
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // Converts the whole of in into out. Returns the bytes written, or nothing when in is not
    // valid in the source encoding, holds a character the target lacks, or needs more than out
    // holds; failedAt is then the offset in in where converting stopped.
    std::optional<std::size_t> convert(std::string_view in, std::span<char> out,
                                       std::size_t& failedAt);

private:
    void* handle_;  // an iconv_t, which glibc defines as a pointer
};

// Code page 932 into UTF-8 (control names) and UTF-16 (captions, font names). Where the bytes
// are not valid code page 932, gives nothing and sets failedAt to the first byte it refused.
class CodePageDecoder {
public:
    CodePageDecoder();
    std::optional<std::string> toUtf8(std::span<const std::uint8_t> bytes, std::size_t& failedAt);
    std::optional<std::u16string> toUtf16(std::span<const std::uint8_t> bytes,
                                          std::size_t& failedAt);

private:
    Iconv toUtf8_;
    Iconv toUtf16_;
};

// UTF-8 and UTF-16 into code page 932; nothing for a text with a character outside it.
class CodePageEncoder {
public:
    CodePageEncoder();
    std::optional<std::string> fromUtf8(std::string_view text);
    std::optional<std::string> fromUtf16(std::u16string_view text);

private:
    Iconv fromUtf8_;
    Iconv fromUtf16_;
};

}  // namespace platform::stored
