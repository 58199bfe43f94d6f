#include "platform/form/codepage.h"

#include <iconv.h>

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

std::string_view asChars(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::optional<std::string> convertToString(Iconv& iconv, std::string_view in, std::size_t maxOut,
                                           std::size_t& failedAt) {
    std::string out(maxOut, '\0');
    const std::optional<std::size_t> written = iconv.convert(in, out, failedAt);
    if (!written)
        return std::nullopt;
    out.resize(*written);
    return out;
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
    return convertToString(toUtf8_, asChars(bytes), bytes.size() * kUtf8PerByte, failedAt);
}

// Each byte of code page 932 gives at most one UTF-16 code unit.
std::optional<std::u16string> CodePageDecoder::toUtf16(std::span<const std::uint8_t> bytes,
                                                       std::size_t& failedAt) {
    std::u16string text(bytes.size(), u'\0');
    const std::span<char> out(reinterpret_cast<char*>(text.data()), text.size() * sizeof(char16_t));
    const std::optional<std::size_t> written = toUtf16_.convert(asChars(bytes), out, failedAt);
    if (!written)
        return std::nullopt;
    text.resize(*written / sizeof(char16_t));
    return text;
}

CodePageEncoder::CodePageEncoder() : fromUtf8_(kCodePage, kUtf8), fromUtf16_(kCodePage, kUtf16) {}

std::optional<std::string> CodePageEncoder::fromUtf8(std::string_view text) {
    std::size_t failedAt = 0;
    return convertToString(fromUtf8_, text, text.size(), failedAt);
}

std::optional<std::string> CodePageEncoder::fromUtf16(std::u16string_view text) {
    std::size_t failedAt = 0;
    const std::string_view bytes(reinterpret_cast<const char*>(text.data()),
                                 text.size() * sizeof(char16_t));
    return convertToString(fromUtf16_, bytes, text.size() * kMostBytesPerUtf16Unit, failedAt);
}

}  // namespace platform::stored
