#pragma once

#include <string>
#include <string_view>

namespace platform {

// Text to double: the text's leading number. Leading blanks (space, tab, ideographic space) are
// skipped; then an optional sign, digits with an optional fraction, and an optional exponent;
// the rest of the text is ignored. Fullwidth digits, signs, point and exponent letter read like
// their ASCII forms. The empty text, and a text with no leading number, read as 0; so do words
// such as "inf" and hexadecimal. A number beyond double range raises Overflow; one too small
// for it reads as 0 or the nearest denormal. Starts from clear floating-point flags, so that a
// later check judges only this conversion and what follows it.
double rtcR8ValFromBstr(std::u16string_view text);

// Double to a new text that rtcR8ValFromBstr reads back as the same number: whole numbers as
// plain decimal digits, others in the shortest exact form. Zero has no sign. Infinity and NaN
// have no such text: they raise Overflow.
std::u16string vbaStrR8(double value);

}  // namespace platform
