/*
 * Tests the floating-point flags after arithmetic and turns a pending invalid-operation,
 * division-by-zero or overflow fault into a RuntimeError.
 */
#include "platform/runtime/fpu.h"

#include <cfenv>
#include <cmath>
#include <limits>

#include "platform/runtime/runtime_error.h"

namespace platform {
namespace {

constexpr int kFaults = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

}  // namespace

void clearFloatingPointStatus() {
    std::feclearexcept(FE_ALL_EXCEPT);
}

void vbaFPException() {
    const int pending = std::fetestexcept(kFaults);
    // The flags are cleared before the throw, so the next check does not report the same fault
    // again.
    std::feclearexcept(kFaults);
    // Division by zero takes precedence when other faults are set with it; invalid and overflow
    // both become Overflow.
    if ((pending & FE_DIVBYZERO) != 0)
        throw RuntimeError(Cause::DivisionByZero);
    throw RuntimeError(Cause::Overflow);
}

double checkFloatingPoint(double value) {
    if (std::fetestexcept(kFaults) != 0)
        vbaFPException();
    return value;
}

double vbaFpR8(double value) {
    return checkFloatingPoint(value);
}

float vbaFpR4(double value) {
    checkFloatingPoint(value);
    // A finite value beyond single range would overflow the narrowing: the same fault.
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) {
        throw RuntimeError(Cause::Overflow);
    }
    return static_cast<float>(value);
}

}  // namespace platform
