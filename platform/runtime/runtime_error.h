#pragma once

#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string_view>

namespace platform {

// What made a run-time error.
enum class Cause : std::uint8_t {
    InvalidCall,           // an operation refused the arguments it was called with
    Overflow,              // a number beyond its type's range, or an invalid operation (NaN)
    DivisionByZero,        // a floating-point division by zero
    TypeMismatch,          // a value that is not a number where a number is needed
    InvalidPropertyValue,  // a setting a control cannot take, such as a negative interval
    NoSuchControl,         // a name the window has no control by
};

// The cause in plain words, to follow "the procedure ended: ".
std::string_view describe(Cause cause);

std::ostream& operator<<(std::ostream& out, Cause cause);

// A run-time error: ends the procedure that raised it; nothing of the program handles it.
class RuntimeError : public std::runtime_error {
public:
    explicit RuntimeError(Cause cause);

    Cause cause() const { return cause_; }

private:
    Cause cause_;
};

}  // namespace platform
