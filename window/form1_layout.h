#pragma once

#include "platform/form/layout_model.h"

namespace game {

// The game window as stored: title, client area, colours, pictures, and its 13 controls in
// stored order.
platform::FormLayout form1Layout();

}  // namespace game
