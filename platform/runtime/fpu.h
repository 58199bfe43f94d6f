#pragma once

namespace platform {

// Clears every floating-point exception flag, so that a check judges only what follows.
void clearFloatingPointStatus();

// Raises the floating-point run-time error for the pending fault: Division by zero for a
// zero divide, Overflow for an overflow or an invalid operation.
[[noreturn]] void vbaFPException();

// Hands value on when no invalid-operation, division-by-zero or overflow flag is set, and
// raises the floating-point run-time error when one is. Underflow, denormal and inexact pass.
// Taking the value makes the arithmetic that formed it happen before the test.
double checkFloatingPoint(double value);

// The value handed on to a comparison, checked as above.
double vbaFpR8(double value);

// The value narrowed to single precision and handed on to a comparison, checked as above.
float vbaFpR4(double value);

}  // namespace platform
