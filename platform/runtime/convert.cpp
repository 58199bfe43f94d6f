#include "platform/runtime/convert.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/runtime/fpu.h"
#include "platform/runtime/runtime_error.h"

namespace platform {
namespace {

// Blanks before a number: the ASCII ones and the ideographic space of a Japanese input method.
constexpr auto kBlanks = std::to_array<char16_t>({u' ', u'\t', u'\u3000'});

// The fullwidth forms U+FF01..U+FF5E stand at a fixed distance from ASCII U+0021..U+007E.
constexpr char16_t kFirstFullwidth = u'！';
constexpr char16_t kLastFullwidth = u'～';
constexpr char16_t kFullwidthOffset = kFirstFullwidth - u'!';

// Far beyond any exponent a double can reach; keeps a typed exponent from overflowing.
constexpr std::int64_t kExponentCap = 1'000'000'000;

// A sign and every digit of the largest whole double; the shortest forms of the others are
// far shorter.
constexpr std::size_t kLongestText = 1 + std::numeric_limits<double>::max_exponent10 + 1;

char16_t narrowed(char16_t c) {
    return c >= kFirstFullwidth && c <= kLastFullwidth ? char16_t(c - kFullwidthOffset) : c;
}

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// The text's leading number spelled as from_chars reads it, and the power of ten of its first
// significant digit, which tells an overflow from an underflow when from_chars reports either.
struct LeadingNumber {
    std::string chars;
    bool hasDigits = false;
    std::int64_t magnitude = 0;
};

class Scanner {
public:
    explicit Scanner(std::u16string_view text) : text_(text) {}

    LeadingNumber scan() {
        while (pos_ < text_.size() && std::ranges::find(kBlanks, text_[pos_]) != kBlanks.end())
            ++pos_;
        if (take(u'-'))
            number_.chars.push_back('-');
        else
            take(u'+');
        const std::int64_t integerDigits = digits();
        if (take(u'.')) {
            number_.chars.push_back('.');
            digits();
        }
        if (!number_.hasDigits)
            return {};
        // A significand of zeros has no first significant digit; its magnitude never matters.
        number_.magnitude = integerDigits - firstSignificant_ - 1 + exponent();
        return std::move(number_);
    }

private:
    char16_t peek(std::size_t at) const { return at < text_.size() ? narrowed(text_[at]) : 0; }

    bool take(char16_t c) {
        if (peek(pos_) != c)
            return false;
        ++pos_;
        return true;
    }

    // Copies a run of significand digits; returns how many there were.
    std::int64_t digits() {
        std::int64_t count = 0;
        for (char16_t c = peek(pos_); isDigit(c); c = peek(++pos_), ++count) {
            if (c != u'0' && firstSignificant_ < 0)
                firstSignificant_ = significandDigits_;
            ++significandDigits_;
            number_.chars.push_back(char(c));
            number_.hasDigits = true;
        }
        return count;
    }

    // Copies an exponent when digits follow the letter and its sign; returns its value, capped.
    std::int64_t exponent() {
        const char16_t letter = peek(pos_);
        if (letter != u'e' && letter != u'E')
            return 0;
        std::size_t at = pos_ + 1;
        const bool negative = peek(at) == u'-';
        if (negative || peek(at) == u'+')
            ++at;
        if (!isDigit(peek(at)))
            return 0;
        number_.chars.append(negative ? "e-" : "e");
        std::int64_t value = 0;
        for (char16_t c = peek(at); isDigit(c); c = peek(++at)) {
            number_.chars.push_back(char(c));
            value = std::min(value * 10 + (c - u'0'), kExponentCap);
        }
        pos_ = at;
        return negative ? -value : value;
    }

    std::u16string_view text_;
    std::size_t pos_ = 0;
    std::int64_t significandDigits_ = 0;
    std::int64_t firstSignificant_ = -1;
    LeadingNumber number_;
};

}  // namespace

double rtcR8ValFromBstr(std::u16string_view text) {
    // Flags left by unrelated code, the toolkit's own arithmetic among it, are not this text's.
    clearFloatingPointStatus();
    const LeadingNumber number = Scanner(text).scan();
    if (!number.hasDigits)
        return 0;
    double value = 0;
    const char* const first = number.chars.data();
    const auto result = std::from_chars(first, first + number.chars.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        if (number.magnitude > 0)
            throw RuntimeError(Cause::Overflow);
        return 0;
    }
    return value;
}

std::u16string vbaStrR8(double value) {
    if (!std::isfinite(value))
        throw RuntimeError(Cause::Overflow);
    if (value == 0)
        return u"0";
    std::array<char, kLongestText> buffer;
    const bool whole = std::trunc(value) == value;
    const auto result = whole ? std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                              std::chars_format::fixed)
                              : std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return {buffer.data(), result.ptr};
}

}  // namespace platform
