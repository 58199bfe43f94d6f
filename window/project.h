#pragma once

#include "platform/form/program.h"

namespace game {

// The program's header for the platform's start routine.
platform::ProjectHeader projectHeader();

}  // namespace game
