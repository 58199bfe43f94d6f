#pragma once

#include <cstdint>
#include <span>

#include "platform/form/stored_description.h"

namespace platform::stored {

// Reads a whole description; see readDescription.
Description read(std::span<const std::uint8_t> bytes);

}  // namespace platform::stored
