#pragma once

#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "platform/runtime/seam.h"

namespace platform {

// Delivers events to a window object one at a time. A run-time error ends the procedure that
// raised it and is reported on the error stream; the game goes on. Once the program has ended,
// nothing more is delivered.
class EventDispatcher {
public:
    EventDispatcher(FormObject& form, std::ostream& errors) : form_(form), errors_(errors) {}

    // Returns whether a procedure ran (to its end or to a run-time error).
    bool deliver(std::string_view control, Event event);

    void end() { ended_ = true; }
    bool ended() const { return ended_; }

private:
    FormObject& form_;
    std::ostream& errors_;
    bool ended_ = false;
    // Per procedure, the error it last reported: the same error raised again on every tick
    // is reported once, until the procedure completes cleanly.
    std::map<std::pair<std::string, Event>, int> lastError_;
};

}  // namespace platform
