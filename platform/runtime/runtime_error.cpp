/*
 * Gives each Cause its plain-words text, which is used both for stream output and as the message
 * of a RuntimeError.
 */
#include "platform/runtime/runtime_error.h"

#include <string>

namespace platform {

std::string_view describe(Cause cause) {
    switch (cause) {
        case Cause::InvalidCall:
            return "an operation was called with an argument it cannot take";
        case Cause::Overflow:
            return "a number is out of range";
        case Cause::DivisionByZero:
            return "a number was divided by zero";
        case Cause::TypeMismatch:
            return "a value is not a number";
        case Cause::InvalidPropertyValue:
            return "a control was given a setting it cannot take";
        case Cause::NoSuchControl:
            return "it names a control the window does not have";
    }
    // Only a value outside the named causes, such as one cast from a stray integer, reaches this
    // line; the switch returns for every enumerator.
    return "an unknown error";
}

std::ostream& operator<<(std::ostream& out, Cause cause) {
    return out << describe(cause);
}

RuntimeError::RuntimeError(Cause cause)
    : std::runtime_error(std::string(describe(cause))), cause_(cause) {}

}  // namespace platform
