/*
 * Collects the edit boxes that have a tab position and orders their names by that position.
 */
#include "platform/form/tab_order.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace platform {

std::vector<std::string_view> tabOrder(const FormLayout& layout) {
    using TabStop = std::pair<std::int16_t, std::string_view>;
    std::vector<TabStop> stops;
    for (const ControlLayout& control : layout.controls) {
        if (control.kind == ControlKind::EditBox && control.tabIndex)
            stops.emplace_back(*control.tabIndex, control.name);
    }
    // The stable sort keeps stored order where positions tie: boxes A, B, C at positions 2, 1, 1
    // come out B, C, A.
    std::ranges::stable_sort(stops, {}, &TabStop::first);
    std::vector<std::string_view> order;
    for (const TabStop& stop : stops)
        order.push_back(stop.second);
    // The names are views into the layout's controls and are valid only while the layout lives.
    return order;
}

}  // namespace platform
