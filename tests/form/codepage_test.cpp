#include "platform/form/codepage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

std::string chars(const Bytes& bytes) {
    return {bytes.begin(), bytes.end()};
}

// The five single bytes glibc's table refuses, each between other texts: "A", and "あ" and
// "÷", whose second bytes are 0xA0 and 0x80, which must stay parts of their characters.
TEST(CodePage, TheFiveSingleBytesWindowsMapsTravelBothWays) {
    struct Case {
        std::uint8_t byte;
        char16_t unit;
        std::string utf8;
    };
    const std::vector<Case> cases = {
        {0x80, u'\u0080', "\xC2\x80"},     {0xA0, u'\uF8F0', "\xEF\xA3\xB0"},
        {0xFD, u'\uF8F1', "\xEF\xA3\xB1"}, {0xFE, u'\uF8F2', "\xEF\xA3\xB2"},
        {0xFF, u'\uF8F3', "\xEF\xA3\xB3"},
    };
    platform::stored::CodePageDecoder decoder;
    platform::stored::CodePageEncoder encoder;
    for (const Case& c : cases) {
        const Bytes bytes{c.byte, 'A', c.byte, 0x82, 0xA0, c.byte, 0x81, 0x80, c.byte};
        const std::u16string text =
            std::u16string(1, c.unit) + u"A" + c.unit + u"あ" + c.unit + u"÷" + c.unit;
        const std::string utf8 = c.utf8 + "A" + c.utf8 + "あ" + c.utf8 + "÷" + c.utf8;
        std::size_t failedAt = 0;
        EXPECT_EQ(decoder.toUtf16(bytes, failedAt), text) << int(c.byte);
        EXPECT_EQ(decoder.toUtf8(bytes, failedAt), utf8) << int(c.byte);
        EXPECT_EQ(encoder.fromUtf16(text), chars(bytes)) << int(c.byte);
        EXPECT_EQ(encoder.fromUtf8(utf8), chars(bytes)) << int(c.byte);
    }
}

TEST(CodePage, RefusalsNameTheirOffsetAroundTheSingleBytes) {
    struct Case {
        Bytes bytes;
        std::size_t failedAt;
    };
    const std::vector<Case> cases = {
        {{0x80, 0x81, 0x20}, 1},        // a lead byte without a second byte after a mapped one
        {{0x41, 0xA0, 0x81, 0xFD}, 2},  // 0xFD is no second byte
        {{0xFF, 0x41, 0x82}, 2},        // cut in a two-byte character
    };
    platform::stored::CodePageDecoder decoder;
    for (const Case& c : cases) {
        std::size_t failedAt = 0;
        EXPECT_EQ(decoder.toUtf16(c.bytes, failedAt), std::nullopt);
        EXPECT_EQ(failedAt, c.failedAt);
        failedAt = 0;
        EXPECT_EQ(decoder.toUtf8(c.bytes, failedAt), std::nullopt);
        EXPECT_EQ(failedAt, c.failedAt);
    }
    platform::stored::CodePageEncoder encoder;
    EXPECT_EQ(encoder.fromUtf16(u"\u0080\U0001F600"), std::nullopt);
    EXPECT_EQ(encoder.fromUtf8("\xEF\xA3\xB0\xC2"), std::nullopt) << "cut in a character";
}

}  // namespace
