#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/form/layout_model.h"

namespace platform {

// One menu of the window, in stored order: a parent's entry comes before its items.
struct MenuEntry {
    std::string_view name;
    std::u16string caption;
    // The entry whose drop-down holds this one; empty for an entry of the menu bar.
    std::string_view parent;
    // A menu that other menus name as their parent opens a drop-down, and says so by its
    // Click; any other menu is an item whose Click is its being chosen.
    bool headsDropDown = false;
};

// The window's menus. A menu whose parent is no earlier entry stands on the menu bar.
std::vector<MenuEntry> menuTree(const FormLayout& layout);

}  // namespace platform
