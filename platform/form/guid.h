#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace platform {

// A 16-byte identifier, stored as a 32-bit field, two 16-bit fields and eight single bytes.
struct Guid {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::array<std::uint8_t, 8> data4{};

    friend bool operator==(const Guid&, const Guid&) = default;
};

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
std::string toString(const Guid& guid);

}  // namespace platform
