#pragma once

#include <string>
#include <string_view>

namespace platform {

// Text to double: the text's leading number; the empty text, and a text with no leading
// number, read as 0. A text written by vbaStrR8 reads back as the number written.
double rtcR8ValFromBstr(std::u16string_view text);

// Double to a new text; whole numbers as plain decimal digits.
std::u16string vbaStrR8(double value);

}  // namespace platform
