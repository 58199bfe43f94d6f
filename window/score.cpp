/*
 * Reads the named box's text at call time, converts it to a double through the runtime, and tests
 * whether it is strictly above the threshold.
 */
#include "window/score.h"

#include <string>

#include "platform/runtime/convert.h"
#include "platform/runtime/fpu.h"

namespace game {

bool scoreExceeds(platform::FormHost& form, std::string_view scoreBox, double threshold) {
    const std::u16string text = form.textBox(scoreBox).text();
    return platform::vbaFpR8(platform::rtcR8ValFromBstr(text)) > threshold;
}

}  // namespace game
