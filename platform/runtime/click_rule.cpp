/*
 * Decides Click and DblClick from one control's button events, using a single flag that records an
 * outstanding left press.
 */
#include "platform/runtime/click_rule.h"

#include <utility>

namespace platform {

std::optional<Event> ClickRule::release(MouseButton button) {
    // exchange clears the flag, so a second release without a new press gives no Click.
    if (button == MouseButton::Left && std::exchange(pressed_, false))
        return Event::Click;
    return std::nullopt;
}

std::optional<Event> ClickRule::doubleClick(MouseButton button) {
    press(button);
    if (button == MouseButton::Left)
        return Event::DblClick;
    return std::nullopt;
}

}  // namespace platform
