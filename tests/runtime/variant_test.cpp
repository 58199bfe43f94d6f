/*
 * Tests the Variant arithmetic and comparison helpers and the floating-point status checks. The
 * cases expect sums to widen instead of wrapping, and negation to keep its kind unless the result
 * no longer fits. Comparisons take both sides as numbers, with an empty Variant counting as zero.
 * A missing value raises TypeMismatch, and narrowing past float range raises Overflow.
 */
#include "platform/runtime/variant.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <limits>
#include <optional>

#include "platform/runtime/fpu.h"
#include "platform/runtime/runtime_error.h"

namespace {

using platform::Variant;

TEST(Variant, StepPlusPositionIsASingle) {
    // An integer plus a single stays a single: 50 + 1440 gives 1490.
    EXPECT_EQ(platform::vbaVarAdd(Variant::integer(50), Variant::single(1440.f)),
              Variant::single(1490.f));
    EXPECT_EQ(platform::vbaVarAdd(Variant::integer(-50), Variant::single(0.5f)),
              Variant::single(-49.5f));
    EXPECT_EQ(platform::vbaR4Var(Variant::single(1490.f)), 1490.f);
}

TEST(Variant, SumsWidenRatherThanWrap) {
    // 32767 + 1 becomes a longInteger of 32768 instead of wrapping.
    EXPECT_EQ(platform::vbaVarAdd(Variant::integer(32767), Variant::integer(1)),
              Variant::longInteger(32768));
    // An empty Variant acts as zero, and the result takes the other operand's kind.
    EXPECT_EQ(platform::vbaVarAdd(Variant(), Variant::integer(7)), Variant::integer(7));
    // A longInteger plus a single becomes a dbl.
    EXPECT_EQ(platform::vbaVarAdd(Variant::longInteger(1), Variant::single(0.5f)),
              Variant::dbl(1.5));
    const float big = std::numeric_limits<float>::max();
    // FLT_MAX doubled exceeds float range, so the sum is held as a double.
    EXPECT_TRUE(platform::vbaVarAdd(Variant::single(big), Variant::single(big)).holds<double>());
}

TEST(Variant, NegationTurnsAStepAndKeepsItsKind) {
    EXPECT_EQ(platform::vbaVarNeg(Variant::integer(50)), Variant::integer(-50));
    EXPECT_EQ(platform::vbaVarNeg(Variant::integer(-50)), Variant::integer(50));
    // 32768 does not fit an integer, so the result widens to a longInteger.
    EXPECT_EQ(platform::vbaVarNeg(Variant::integer(-32768)), Variant::longInteger(32768));
    Variant step = Variant::integer(50);
    // The negated value is moved back into the same variable it was read from.
    platform::vbaVarMove(step, platform::vbaVarNeg(step));
    EXPECT_EQ(step, Variant::integer(-50));
}

TEST(Variant, ComparisonTakesBothSidesAsNumbers) {
    EXPECT_TRUE(platform::vbaVarTstLt(Variant::integer(-50), Variant::integer(0)));
    EXPECT_FALSE(platform::vbaVarTstLt(Variant::integer(0), Variant::integer(0)));
    EXPECT_TRUE(platform::vbaVarTstLt(Variant(), Variant::integer(50)));
    EXPECT_TRUE(platform::vbaVarTstLt(Variant::integer(1), Variant::single(1.5f)));
    // The comparison is 40000 against 40000.5, done in double.
    EXPECT_TRUE(platform::vbaVarTstLt(Variant::longInteger(40000), Variant::dbl(4e4 + 0.5)));
}

TEST(Variant, MissingAndOutOfRangeValuesRaise) {
    try {
        platform::vbaVarAdd(Variant::missing(), Variant::integer(1));
        FAIL();
    } catch (const platform::RuntimeError& e) {
        EXPECT_EQ(e.cause(), platform::Cause::TypeMismatch);
    }
    try {
        platform::vbaVarTstLt(Variant::integer(0), Variant::missing());
        FAIL();
    } catch (const platform::RuntimeError& e) {
        EXPECT_EQ(e.cause(), platform::Cause::TypeMismatch);
    }
    try {
        // 1e300 is past float range, so narrowing raises Overflow.
        platform::vbaR4Var(Variant::dbl(1e300));
        FAIL();
    } catch (const platform::RuntimeError& e) {
        EXPECT_EQ(e.cause(), platform::Cause::Overflow);
    }
}

TEST(FloatingPoint, ChecksRaiseOnlyForInvalidZeroDivideAndOverflow) {
    struct Case {
        int flag;
        std::optional<platform::Cause> error;  // none: passes
    };
    // Invalid maps to Overflow; inexact and underflow let the check return its value.
    for (const Case c :
         {Case{FE_INEXACT, {}}, Case{FE_UNDERFLOW, {}},
          Case{FE_OVERFLOW, platform::Cause::Overflow}, Case{FE_INVALID, platform::Cause::Overflow},
          Case{FE_DIVBYZERO, platform::Cause::DivisionByZero}}) {
        // Clearing first keeps the previous case's flag from leaking into this one.
        platform::clearFloatingPointStatus();
        std::feraiseexcept(c.flag);
        try {
            EXPECT_EQ(platform::vbaFpR8(2.5), 2.5);
            EXPECT_FALSE(c.error) << c.flag;
        } catch (const platform::RuntimeError& e) {
            EXPECT_EQ(e.cause(), c.error) << c.flag;
        }
    }
    platform::clearFloatingPointStatus();
    // 0.1 narrows to the nearest float; 1e300 cannot be held in a float and throws.
    EXPECT_EQ(platform::vbaFpR4(0.1), 0.1f);
    EXPECT_THROW(platform::vbaFpR4(1e300), platform::RuntimeError);
}

}  // namespace
