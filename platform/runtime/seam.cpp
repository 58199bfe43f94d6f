/*
 * Builds the name of the procedure an event is bound to from the control's name and the event's
 * name.
 */
#include "platform/runtime/seam.h"

namespace platform {
namespace {

std::string_view eventName(Event event) {
    switch (event) {
        case Event::Load:
            return "Load";
        case Event::Click:
            return "Click";
        case Event::DblClick:
            return "DblClick";
        case Event::Timer:
            return "Timer";
    }
    // Only a value outside the four events reaches this fallback, which gives names such as
    // "Image1_Event".
    return "Event";
}

}  // namespace

std::string procedureName(std::string_view control, Event event) {
    std::string name(control);
    name += '_';
    name += eventName(event);
    return name;
}

}  // namespace platform
