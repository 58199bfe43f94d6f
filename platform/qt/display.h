#pragma once

#include <optional>
#include <string>

namespace platform {

// Whether Qt can start a window system to show the window on, judged before Qt tries: Qt takes
// the platforms named by -platform, else by QT_QPA_PLATFORM, else by the session's type, tries
// them in order and aborts when none starts. Returns one line naming why none of them can, or
// nothing when one can, or when only starting it would tell.
std::optional<std::string> unreachableDisplay(int argc, char** argv);

}  // namespace platform
