#include "platform/runtime/runtime_error.h"

namespace platform {

RuntimeError makeRuntimeError(int number) {
    switch (number) {
        case error::kInvalidProcedureCall:
            return {number, "Invalid procedure call or argument"};
        case error::kOverflow:
            return {number, "Overflow"};
        case error::kDivisionByZero:
            return {number, "Division by zero"};
        case error::kTypeMismatch:
            return {number, "Type mismatch"};
        case error::kInvalidPropertyValue:
            return {number, "Invalid property value"};
        case error::kObjectRequired:
            return {number, "Object required"};
        default:
            return {number, "Application-defined or object-defined error"};
    }
}

}  // namespace platform
