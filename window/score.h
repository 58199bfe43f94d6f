#pragma once

#include <string_view>

#include "platform/runtime/seam.h"

namespace game {

// Whether the score in the box, read from the control now, is strictly greater than the
// threshold. Cheer and speed-up rows both judge a score this way, each row reading afresh.
bool scoreExceeds(platform::FormHost& form, std::string_view scoreBox, double threshold);

}  // namespace game
