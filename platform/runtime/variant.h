#pragma once

#include <cstdint>
#include <variant>

namespace platform {

// The platform's tagged value. Only the kinds the game's arithmetic meets are kept.
class Variant {
public:
    struct Missing {  // an optional argument left out
        friend bool operator==(Missing, Missing) = default;
    };
    using Value = std::variant<std::monostate, std::int16_t, std::int32_t, float, double, Missing>;

    constexpr Variant() = default;
    constexpr explicit Variant(Value value) : value_(value) {}

    static constexpr Variant integer(std::int16_t v) { return Variant(Value(v)); }
    static constexpr Variant longInteger(std::int32_t v) { return Variant(Value(v)); }
    static constexpr Variant single(float v) { return Variant(Value(v)); }
    static constexpr Variant dbl(double v) { return Variant(Value(v)); }
    static constexpr Variant missing() { return Variant(Value(Missing{})); }

    bool isEmpty() const { return std::holds_alternative<std::monostate>(value_); }
    bool isMissing() const { return std::holds_alternative<Missing>(value_); }
    const Value& value() const { return value_; }

    template <typename T>
    bool holds() const {
        return std::holds_alternative<T>(value_);
    }
    template <typename T>
    T get() const {
        return std::get<T>(value_);
    }

    friend bool operator==(const Variant&, const Variant&) = default;

private:
    Value value_;
};

// Stores source in destination, replacing what it held.
void vbaVarMove(Variant& destination, const Variant& source);

// Sum by the platform's rules: the result takes the wider of the two kinds (Integer, Long,
// Single, Double; Empty counts as Integer 0), widening further where the sum would overflow.
// A missing operand raises Type mismatch.
Variant vbaVarAdd(const Variant& left, const Variant& right);

// Negation; Integer -32768 widens to Long, as Long's lowest to Double.
Variant vbaVarNeg(const Variant& value);

// The value as a single; a number beyond single range raises Overflow.
float vbaR4Var(const Variant& value);

// Whether left is less than right, both taken as numbers (Empty counts as 0). A missing
// operand raises Type mismatch.
bool vbaVarTstLt(const Variant& left, const Variant& right);

}  // namespace platform
