#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// Run-time error numbers the platform raises.
namespace error {
constexpr int kInvalidProcedureCall = 5;
constexpr int kOverflow = 6;
constexpr int kDivisionByZero = 11;
constexpr int kTypeMismatch = 13;
constexpr int kInvalidPropertyValue = 380;
constexpr int kObjectRequired = 424;
}  // namespace error

// A run-time error: ends the procedure that raised it; nothing of the program handles it.
class RuntimeError : public std::runtime_error {
public:
    RuntimeError(int number, const std::string& description)
        : std::runtime_error(description), number_(number) {}

    int number() const { return number_; }

private:
    int number_;
};

// The standard texts of the numbers above.
RuntimeError makeRuntimeError(int number);

}  // namespace platform
