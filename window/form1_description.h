#pragma once

#include <cstdint>
#include <span>

#include "platform/form/guid.h"

namespace game {

// Form1's stored description, written at build time from form1Layout() by describe_form1.
std::span<const std::uint8_t> form1Description();

// Identifiers of our own: the description's, by which the list of windows names it, and that
// of Form1's interface.
constexpr platform::Guid kForm1DescriptionId{
    0x8B8EBEC4, 0x4E26, 0x4531, {0xAC, 0x5A, 0xB9, 0xA6, 0x7C, 0x76, 0x20, 0x7A}};
constexpr platform::Guid kForm1InterfaceId{
    0x70471D41, 0x7455, 0x4748, {0x98, 0x84, 0x48, 0xB5, 0xAA, 0xBE, 0x4C, 0x32}};

}  // namespace game
