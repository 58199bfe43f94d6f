#include "platform/runtime/dispatch.h"

#include "platform/runtime/fpu.h"
#include "platform/runtime/runtime_error.h"

namespace platform {

bool EventDispatcher::deliver(std::string_view control, Event event) {
    if (ended_)
        return false;
    const std::pair<std::string, Event> key{std::string(control), event};
    // Flags left by the toolkit's own arithmetic must not be charged to the procedure.
    clearFloatingPointStatus();
    try {
        const bool ran = form_.raise(control, event);
        lastError_.erase(key);
        return ran;
    } catch (const RuntimeError& e) {
        const auto [it, inserted] = lastError_.try_emplace(key, e.number());
        if (inserted || it->second != e.number()) {
            it->second = e.number();
            errors_ << "Run-time error '" << e.number() << "': " << e.what() << '\n';
            errors_.flush();
        }
        return true;
    }
}

}  // namespace platform
