#pragma once

#include <string_view>
#include <vector>

#include "platform/form/layout_model.h"

namespace platform {

// The controls the focus passes through, in order: those the player types into that have a
// tab position, by that position, in stored order where two share one. The first takes the
// focus when the window opens.
std::vector<std::string_view> tabOrder(const FormLayout& layout);

}  // namespace platform
