#pragma once

#include "platform/program.h"

namespace game {

// The program's header for the platform's start routine.
const platform::ProjectHeader& projectHeader();

}  // namespace game
