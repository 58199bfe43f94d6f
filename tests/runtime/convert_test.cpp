/*
 * Tests the reader rtcR8ValFromBstr, which turns UTF-16 text into a double, and the writer
 * vbaStrR8, which turns a double into text. The reading cases expect only the leading number to be
 * taken, full-width forms included, and expect values past the double range to raise Overflow
 * while values below it become zero. The writing cases expect whole numbers in plain digits and
 * other values in shortest form. The last test feeds each written text back through the reader and
 * expects the exact same bits.
 */
#include "platform/runtime/convert.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/runtime/runtime_error.h"

namespace {

using platform::rtcR8ValFromBstr;
using platform::vbaStrR8;

// The flags the round-trip check counts as faults; inexact and underflow are left out of this
// mask.
constexpr int kFaults = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
constexpr double kDenormMin = std::numeric_limits<double>::denorm_min();
constexpr double kMax = std::numeric_limits<double>::max();

// Each UTF-16 unit is converted to a char, so non-ASCII text prints garbled; the result only
// labels failure messages.
std::string narrow(const std::u16string& text) {
    return {text.begin(), text.end()};
}

// Gives the cause of a RuntimeError thrown by the reader, or nullopt when it returns; other
// exception types pass through.
std::optional<platform::Cause> raisedCause(const std::u16string& text) {
    try {
        rtcR8ValFromBstr(text);
    } catch (const platform::RuntimeError& e) {
        return e.cause();
    }
    return std::nullopt;
}

struct ReadCase {
    std::u16string text;
    double value;
};

TEST(ReadNumber, TakesTheLeadingNumberAndIgnoresTheRest) {
    // Leading spaces, tabs and U+3000 are skipped but a newline is not, and a sign must touch its
    // digits. "inf", "nan" and hex prefixes read as 0. A bare "e" or sign after the digits is
    // ignored, and values below the smallest denormal read as 0 rather than raising.
    const std::vector<ReadCase> cases = {
        {u"", 0},
        {u"abc", 0},
        {u"14", 14},
        {u"00012", 12},
        {u"2.5", 2.5},
        {u"0.1", 0.1},
        {u".5", 0.5},
        {u"5.", 5},
        {u"-.5", -0.5},
        {u"-7", -7},
        {u"+7", 7},
        {u"12abc", 12},
        {u"1 2", 1},
        {u"3-4", 3},
        {u"1.2.3", 1.2},
        {u"  7", 7},
        {u"\t 7", 7},
        {u"\u3000\u30007", 7},
        {u"\n7", 0},
        {u"- 5", 0},
        {u"-", 0},
        {u"+", 0},
        {u".", 0},
        {u"-.e5", 0},
        {u"1e3", 1000},
        {u"1E3", 1000},
        {u"2e-3x", 0.002},
        {u"2e+3", 2000},
        {u"1e", 1},
        {u"1e+", 1},
        {u"1e-x", 1},
        {u"0e99999", 0},
        {u"inf", 0},
        {u"-inf", 0},
        {u"infinity", 0},
        {u"nan", 0},
        {u"0x1A", 0},
        {u"&H1A", 0},
        {u"１２", 12},
        {u"1２", 12},
        {u"－３．５", -3.5},
        {u"＋７", 7},
        {u"１ｅ２", 100},
        {u"１Ｅ－２", 0.01},
        {u"\u3000１２点", 12},
        {u"1.7976931348623157e308", kMax},
        {u"4.9e-324", kDenormMin},
        {u"1e-310", 1e-310},
        {u"1e-400", 0},
        {u"-1e-400", 0},
        {u"1e-99999999999999999999", 0},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(rtcR8ValFromBstr(text), value) << narrow(text);
    }
}

TEST(ReadNumber, ANumberBeyondDoubleRangeRaisesOverflow) {
    // Each value exceeds the double maximum of about 1.8e308; for example "0.01e311" is 1e309.
    for (const std::u16string text :
         {u"1e400", u"-1e400", u"1.8e308", u"１ｅ４００", u"1e99999999999999999999", u"0.01e311"}) {
        EXPECT_EQ(raisedCause(text), platform::Cause::Overflow) << narrow(text);
    }
    EXPECT_EQ(raisedCause(std::u16string(400, u'9')), platform::Cause::Overflow);
}

TEST(ReadNumber, LongTextsReadOnlyTheirLeadingNumber) {
    const std::u16string junk(100'000, u'x');
    EXPECT_EQ(rtcR8ValFromBstr(junk), 0);
    EXPECT_EQ(rtcR8ValFromBstr(u"7" + junk), 7);
    // One after 100000 zeros is about 1e-100001, below the smallest denormal, so it reads as 0.
    EXPECT_EQ(rtcR8ValFromBstr(u"0." + std::u16string(100'000, u'0') + u"1"), 0);
    // The mantissa alone would be about 1e100000, but with its exponent the value is exactly 1.
    // The reader must therefore combine the two before range-checking.
    EXPECT_EQ(rtcR8ValFromBstr(u"1" + std::u16string(100'000, u'0') + u"e-100000"), 1);
    EXPECT_EQ(raisedCause(std::u16string(100'000, u'1')), platform::Cause::Overflow);
}

TEST(ReadNumber, FlagsSetBeforehandAreNotLeftForTheCheck) {
    std::feraiseexcept(kFaults);
    EXPECT_EQ(rtcR8ValFromBstr(u"7"), 7);
    // Flags raised before the call must not survive a successful read.
    EXPECT_EQ(std::fetestexcept(kFaults), 0);
}

struct WriteCase {
    double value;
    std::u16string text;
};

TEST(WriteNumber, WholeNumbersAsPlainDigitsOthersInShortestForm) {
    // -0.0 prints as "0". 1e21 and 2^70 stay in full digits, and 1.5e-7 uses a signed two-digit
    // exponent.
    const std::vector<WriteCase> cases = {
        {0, u"0"},
        {-0.0, u"0"},
        {1, u"1"},
        {-6, u"-6"},
        {15, u"15"},
        {3.5, u"3.5"},
        {0.1, u"0.1"},
        {-0.5, u"-0.5"},
        {1.1, u"1.1"},
        {1e15, u"1000000000000000"},
        {9007199254740992.0, u"9007199254740992"},
        {1e21, u"1000000000000000000000"},
        {0x1p70, u"1180591620717411303424"},
        {1.5e-7, u"1.5e-07"},
        {kDenormMin, u"5e-324"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(vbaStrR8(value), text) << value;
    }
    // The largest double is about 1.797e308, which is 309 digits; the negative form adds a sign.
    EXPECT_EQ(vbaStrR8(kMax).size(), 309u);
    EXPECT_EQ(vbaStrR8(-kMax).size(), 310u);
}

TEST(WriteNumber, InfinityAndNaNHaveNoTextThatReadsBack) {
    for (double value :
         {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_THROW(vbaStrR8(value), platform::RuntimeError) << value;
    }
}

// What a click writes, the next click and the cheer rows must read as the very same number.
void expectReadsBack(double value) {
    const std::u16string text = vbaStrR8(value);
    const double back = rtcR8ValFromBstr(text);
    ASSERT_EQ(std::fetestexcept(kFaults), 0) << narrow(text);
    // -0.0 writes "0" and reads back as +0.0, so zero is compared by value rather than by bits.
    if (value == 0) {
        ASSERT_EQ(back, 0) << narrow(text);
        return;
    }
    // Comparing bits means neighbouring doubles, such as 1e23 and the one just below it, must each
    // survive the round trip.
    ASSERT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(value))
        << narrow(text);
    // An integral value must print with only a sign and digits, no point or exponent.
    if (std::trunc(value) == value) {
        ASSERT_EQ(text.find_first_not_of(u"-0123456789"), std::u16string::npos) << narrow(text);
    }
}

TEST(WriteNumber, EveryTextWrittenReadsBackAsTheSameNumber) {
    // The list holds 2^53 and its neighbours, where the spacing changes from 1 to 2, along with
    // the smallest normal and the largest subnormal.
    const double wellKnown[] = {
        0.0,
        -0.0,
        1,
        -1,
        0.1,
        1.0 / 3,
        kMax,
        -kMax,
        kDenormMin,
        -kDenormMin,
        std::numeric_limits<double>::min(),
        0x1p53,
        0x1p53 + 2,
        0x1p53 - 1,
        0x1p64,
        1e23,
        std::nextafter(1e23, 0.0),
        5e-324 * 3,
        2.2250738585072009e-308,
    };
    for (double value : wellKnown) {
        expectReadsBack(value);
    }

    // A fixed seed makes the same values repeat on every run.
    std::mt19937_64 random(20260214);
    for (int i = 0; i < 100'000; ++i) {
        // Random bit patterns cover every exponent evenly. Patterns that are infinite or NaN are
        // skipped because the writer throws for them.
        const double value = std::bit_cast<double>(random());
        if (std::isfinite(value))
            expectReadsBack(value);
    }
    // Scores as clicks and typing make them: whole numbers and halves around the exact range.
    std::uniform_int_distribution<std::int64_t> whole(-(std::int64_t{1} << 54),
                                                      std::int64_t{1} << 54);
    for (int i = 0; i < 20'000; ++i) {
        // The range ±2^54 straddles 2^53, so some of these integers round when converted to
        // double.
        expectReadsBack(double(whole(random)));
        // The remainder is halved, giving whole numbers and halves between -50000 and 50000.
        expectReadsBack(double(whole(random) % 100'000) / 2);
    }
}

}  // namespace
