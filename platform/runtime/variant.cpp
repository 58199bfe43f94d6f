#include "platform/runtime/variant.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/runtime/runtime_error.h"

namespace platform {
namespace {

// Rank of each numeric kind for widening; Empty ranks as Integer.
enum class Rank { Integer, Long, Single, Double };

struct Number {
    Rank rank;
    double value;
};

Number toNumber(const Variant& v) {
    const auto& value = v.value();
    if (std::holds_alternative<std::monostate>(value))
        return {Rank::Integer, 0.0};
    if (const auto* i = std::get_if<std::int16_t>(&value))
        return {Rank::Integer, double(*i)};
    if (const auto* l = std::get_if<std::int32_t>(&value))
        return {Rank::Long, double(*l)};
    if (const auto* f = std::get_if<float>(&value))
        return {Rank::Single, double(*f)};
    if (const auto* d = std::get_if<double>(&value))
        return {Rank::Double, *d};
    throw RuntimeError(Cause::TypeMismatch);
}

bool fits(double v, double lo, double hi) {
    return v >= lo && v <= hi;
}

// Narrowing a finite double beyond single range is undefined, so it is tested first.
bool singleHolds(double v) {
    return !std::isfinite(v) || std::fabs(v) <= std::numeric_limits<float>::max();
}

// The narrowest kind at or above rank that holds v exactly enough, as the platform widens.
Variant fromNumber(Rank rank, double v) {
    if (rank == Rank::Integer) {
        if (fits(v, std::numeric_limits<std::int16_t>::min(),
                 std::numeric_limits<std::int16_t>::max())) {
            return Variant::integer(static_cast<std::int16_t>(v));
        }
        rank = Rank::Long;
    }
    if (rank == Rank::Long) {
        if (fits(v, std::numeric_limits<std::int32_t>::min(),
                 std::numeric_limits<std::int32_t>::max())) {
            return Variant::longInteger(static_cast<std::int32_t>(v));
        }
        return Variant::dbl(v);
    }
    if (rank == Rank::Single && singleHolds(v))
        return Variant::single(static_cast<float>(v));
    return Variant::dbl(v);
}

}  // namespace

void vbaVarMove(Variant& destination, const Variant& source) {
    destination = source;
}

Variant vbaVarAdd(const Variant& left, const Variant& right) {
    const Number a = toNumber(left);
    const Number b = toNumber(right);
    Rank rank = std::max(a.rank, b.rank);
    // Long with Single has no exact single form, so the platform gives Double.
    if ((a.rank == Rank::Long && b.rank == Rank::Single) ||
        (a.rank == Rank::Single && b.rank == Rank::Long)) {
        rank = Rank::Double;
    }
    if (rank == Rank::Single) {
        // A single sum is formed in single precision.
        const float sum = static_cast<float>(a.value) + static_cast<float>(b.value);
        if (std::isfinite(sum) || !std::isfinite(a.value) || !std::isfinite(b.value)) {
            return Variant::single(sum);
        }
        return Variant::dbl(a.value + b.value);
    }
    return fromNumber(rank, a.value + b.value);
}

Variant vbaVarNeg(const Variant& value) {
    const Number n = toNumber(value);
    if (n.rank == Rank::Single)
        return Variant::single(-static_cast<float>(n.value));
    return fromNumber(n.rank, -n.value);
}

float vbaR4Var(const Variant& value) {
    const Number n = toNumber(value);
    if (!singleHolds(n.value))
        throw RuntimeError(Cause::Overflow);
    return static_cast<float>(n.value);
}

bool vbaVarTstLt(const Variant& left, const Variant& right) {
    return toNumber(left).value < toNumber(right).value;
}

}  // namespace platform
