#include "platform/form/codepage.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <bit>
#include <stdexcept>
#include <type_traits>

namespace platform::stored {
namespace {

static_assert(std::is_same_v<iconv_t, void*>, "Iconv keeps its handle as a pointer");

constexpr std::size_t kFailed = static_cast<std::size_t>(-1);
constexpr const char* kUtf8 = "UTF-8";
constexpr const char* kUtf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
constexpr const char* kCodePage = "CP932";

// The most bytes one byte of code page 932 becomes in UTF-8: a halfwidth katakana takes three.
constexpr std::size_t kUtf8PerByte = 3;
// A character takes at most two bytes in code page 932: no more than its bytes in UTF-8, nor
// than twice its code units in UTF-16.
constexpr std::size_t kMostBytesPerUtf16Unit = 2;

// Single bytes that Windows' table maps and glibc's leaves out: 0x80 to U+0080, and 0xA0,
// 0xFD, 0xFE and 0xFF to the private-use U+F8F0 to U+F8F3.
struct SingleByte {
    char byte;
    std::string_view utf8;
    std::u16string_view utf16;
};
constexpr std::array<SingleByte, 5> kSingleBytes{{
    {'\x80', "\xC2\x80", u"\u0080"},
    {'\xA0', "\xEF\xA3\xB0", u"\uF8F0"},
    {'\xFD', "\xEF\xA3\xB1", u"\uF8F1"},
    {'\xFE', "\xEF\xA3\xB2", u"\uF8F2"},
    {'\xFF', "\xEF\xA3\xB3", u"\uF8F3"},
}};

template <typename Char>
std::basic_string_view<Char> unicodeOf(const SingleByte& single) {
    if constexpr (std::is_same_v<Char, char>)
        return single.utf8;
    else
        return single.utf16;
}

// A byte that starts a two-byte character; its second byte may be 0x80 or 0xA0.
bool isLeadByte(char c) {
    const auto b = static_cast<std::uint8_t>(c);
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

std::string_view asChars(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

template <typename Char>
std::string_view asChars(std::basic_string_view<Char> text) {
    return {reinterpret_cast<const char*>(text.data()), text.size() * sizeof(Char)};
}

// Converts in with iconv, appending to out, which has room for perUnit units of out for each
// unit of in; failedAt is then counted from base.
template <typename In, typename Out>
bool append(Iconv& iconv, std::basic_string_view<In> in, std::size_t perUnit,
            std::basic_string<Out>& out, std::size_t base, std::size_t& failedAt) {
    const std::size_t used = out.size();
    out.resize(used + in.size() * perUnit);
    const std::span<char> room(reinterpret_cast<char*>(out.data() + used),
                               (out.size() - used) * sizeof(Out));
    std::size_t failedIn = 0;
    const std::optional<std::size_t> written = iconv.convert(asChars(in), room, failedIn);
    if (!written) {
        failedAt = base + failedIn / sizeof(In);
        return false;
    }
    out.resize(used + *written / sizeof(Out));
    return true;
}

// Code page 932 into Unicode: iconv converts the runs between the single bytes it lacks.
template <typename Char>
std::optional<std::basic_string<Char>> decode(Iconv& iconv, std::string_view bytes,
                                              std::size_t perByte, std::size_t& failedAt) {
    std::basic_string<Char> text;
    std::size_t run = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto single = std::find_if(kSingleBytes.begin(), kSingleBytes.end(),
                                         [&](const SingleByte& s) { return s.byte == bytes[i]; });
        if (single == kSingleBytes.end()) {
            i += isLeadByte(bytes[i]) ? 2 : 1;
            continue;
        }
        if (!append(iconv, bytes.substr(run, i - run), perByte, text, run, failedAt))
            return std::nullopt;
        text += unicodeOf<Char>(*single);
        run = ++i;
    }
    if (!append(iconv, bytes.substr(run), perByte, text, run, failedAt))
        return std::nullopt;
    return text;
}

// Unicode into code page 932, the other way round.
template <typename Char>
std::optional<std::string> encode(Iconv& iconv, std::basic_string_view<Char> text,
                                  std::size_t perUnit) {
    std::string bytes;
    std::size_t failedAt = 0;
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto single = std::find_if(
            kSingleBytes.begin(), kSingleBytes.end(),
            [&](const SingleByte& s) { return text.substr(i).starts_with(unicodeOf<Char>(s)); });
        if (single == kSingleBytes.end())
            continue;
        if (!append(iconv, text.substr(run, i - run), perUnit, bytes, run, failedAt))
            return std::nullopt;
        bytes += single->byte;
        i += unicodeOf<Char>(*single).size() - 1;
        run = i + 1;
    }
    if (!append(iconv, text.substr(run), perUnit, bytes, run, failedAt))
        return std::nullopt;
    return bytes;
}

}  // namespace

Iconv::Iconv(const char* to, const char* from) : handle_(iconv_open(to, from)) {
    if (handle_ == reinterpret_cast<iconv_t>(std::intptr_t{-1}))
        throw std::runtime_error(std::string("no converter from ") + from + " to " + to);
}

Iconv::~Iconv() {
    iconv_close(handle_);
}

std::optional<std::size_t> Iconv::convert(std::string_view in, std::span<char> out,
                                          std::size_t& failedAt) {
    char* inPtr = const_cast<char*>(in.data());  // iconv's signature; it only reads
    std::size_t inLeft = in.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    if (iconv(handle_, &inPtr, &inLeft, &outPtr, &outLeft) == kFailed ||
        iconv(handle_, nullptr, nullptr, &outPtr, &outLeft) == kFailed) {
        failedAt = in.size() - inLeft;
        return std::nullopt;
    }
    return out.size() - outLeft;
}

CodePageDecoder::CodePageDecoder() : toUtf8_(kUtf8, kCodePage), toUtf16_(kUtf16, kCodePage) {}

std::optional<std::string> CodePageDecoder::toUtf8(std::span<const std::uint8_t> bytes,
                                                   std::size_t& failedAt) {
    return decode<char>(toUtf8_, asChars(bytes), kUtf8PerByte, failedAt);
}

// Each byte of code page 932 gives at most one UTF-16 code unit.
std::optional<std::u16string> CodePageDecoder::toUtf16(std::span<const std::uint8_t> bytes,
                                                       std::size_t& failedAt) {
    return decode<char16_t>(toUtf16_, asChars(bytes), 1, failedAt);
}

CodePageEncoder::CodePageEncoder() : fromUtf8_(kCodePage, kUtf8), fromUtf16_(kCodePage, kUtf16) {}

std::optional<std::string> CodePageEncoder::fromUtf8(std::string_view text) {
    return encode(fromUtf8_, text, 1);
}

std::optional<std::string> CodePageEncoder::fromUtf16(std::u16string_view text) {
    return encode(fromUtf16_, text, kMostBytesPerUtf16Unit);
}

}  // namespace platform::stored
