#pragma once

#include <optional>
#include <string>

namespace platform {

#if NANTEN_DISPLAY_CHECK
// Whether the display the window is to be shown on can be reached, asked before Qt starts,
// since Qt would only abort over a missing one and wait for ever on one that does not answer.
// Judges X and Wayland alone: those the command line (-platform) or else QT_QPA_PLATFORM names,
// in order, or when none is named, the session's (its Wayland compositor and then X in a
// Wayland session, else X). A platform of any other kind is Qt's to start, and so is whatever
// follows it. Returns one line naming why none can be reached, or nothing.
std::optional<std::string> unreachableDisplay(int argc, char** argv);
#else
// Where there is no X or Wayland, Qt's own platform needs no display named for it.
inline std::optional<std::string> unreachableDisplay(int, char**) {
    return std::nullopt;
}
#endif

}  // namespace platform
