#pragma once

#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "platform/runtime/runtime_error.h"
#include "platform/runtime/seam.h"

namespace platform {

// Delivers events to a window object one at a time. A run-time error ends the procedure that
// raised it and is reported on the error stream in one line that starts with the program's
// name, as its other messages do; the game goes on. Once the program has ended, nothing more
// is delivered.
class EventDispatcher {
public:
    EventDispatcher(FormObject& form, std::ostream& errors, std::string program)
        : form_(form), errors_(errors), program_(std::move(program)) {}

    // Returns whether a procedure ran (to its end or to a run-time error).
    bool deliver(std::string_view control, Event event);

    void end() { ended_ = true; }
    bool ended() const { return ended_; }

private:
    void report(std::string_view control, Event event, Cause cause);

    FormObject& form_;
    std::ostream& errors_;
    std::string program_;
    bool ended_ = false;
    // Each procedure and cause is reported the first time only: a score that does not fit
    // would otherwise fill the stream on every tick.
    std::set<std::pair<std::string, Cause>> reported_;
};

}  // namespace platform
