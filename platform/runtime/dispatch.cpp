#include "platform/runtime/dispatch.h"

#include "platform/runtime/fpu.h"

namespace platform {

bool EventDispatcher::deliver(std::string_view control, Event event) {
    if (ended_)
        return false;
    // Flags left by the toolkit's own arithmetic must not be charged to the procedure.
    clearFloatingPointStatus();
    try {
        return form_.raise(control, event);
    } catch (const RuntimeError& e) {
        report(control, event, e.cause());
        return true;
    }
}

void EventDispatcher::report(std::string_view control, Event event, Cause cause) {
    const std::string procedure = procedureName(control, event);
    if (!reported_.emplace(procedure, cause).second)
        return;
    errors_ << program_ << ": " << procedure << " ended: " << cause << '\n';
    errors_.flush();
}

}  // namespace platform
