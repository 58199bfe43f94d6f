#pragma once

#include <cstdint>
#include <optional>

#include "platform/runtime/seam.h"

namespace platform {

enum class MouseButton : std::uint8_t { Left, Other };

// Turns one control's mouse input into its Click and DblClick. A click is a left press on the
// control and its release, wherever the pointer has gone meanwhile (a face may move under it).
// The second press of a double click raises a DblClick and is otherwise a press like any other:
// its release is a click too, since in a clicking game every click counts.
class ClickRule {
public:
    void press(MouseButton button) { pressed_ = button == MouseButton::Left; }
    std::optional<Event> release(MouseButton button);
    std::optional<Event> doubleClick(MouseButton button);

private:
    bool pressed_ = false;
};

}  // namespace platform
