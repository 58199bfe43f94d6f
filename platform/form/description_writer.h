#pragma once

#include <cstdint>
#include <vector>

#include "platform/form/stored_description.h"

namespace platform::stored {

// Writes form as a description; see writeDescription.
std::vector<std::uint8_t> write(const DescriptionHeader& header, const FormLayout& form);

}  // namespace platform::stored
