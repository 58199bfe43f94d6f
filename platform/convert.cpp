/*
 * Converts between doubles and UTF-16 text with std::from_chars and std::to_chars, which ignore
 * the locale; reading parses only the text's leading ASCII characters.
 */
#include "platform/convert.h"

#include <charconv>
#include <string>

namespace platform {

double rtcR8ValFromBstr(std::u16string_view text) {
    std::string ascii;
    for (char16_t c : text) {
        if (c > 0x7F)
            break;
        ascii.push_back(static_cast<char>(c));
    }
    double value = 0;
    // from_chars leaves value untouched when no number leads the text, so such a text, like the
    // empty one, reads as 0.
    std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    return value;
}

std::u16string vbaStrR8(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return {buffer, result.ptr};
}

}  // namespace platform
