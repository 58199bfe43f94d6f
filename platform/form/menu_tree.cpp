/*
 * Lists the window's menus in stored order with parent and drop-down status. Each entry holds
 * views into the layout's strings, so the entries are valid only while that layout lives
 * unchanged.
 */
#include "platform/form/menu_tree.h"

#include <algorithm>

namespace platform {

std::vector<MenuEntry> menuTree(const FormLayout& layout) {
    std::vector<MenuEntry> entries;
    for (const ControlLayout& control : layout.controls) {
        if (control.kind != ControlKind::Menu)
            continue;
        // A parent counts only if it is an earlier entry that heads a drop-down; otherwise the
        // menu stands on the menu bar.
        const bool parentIsEarlier = std::ranges::any_of(entries, [&](const MenuEntry& entry) {
            return entry.headsDropDown && entry.name == control.parentMenu;
        });
        const bool headsDropDown = std::ranges::any_of(
            layout.controls, [&](const ControlLayout& c) { return c.parentMenu == control.name; });
        entries.push_back({control.name, control.caption.value_or(u""),
                           parentIsEarlier ? std::string_view(control.parentMenu) : "",
                           headsDropDown});
    }
    return entries;
}

}  // namespace platform
