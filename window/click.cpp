#include "window/faces.h"
#include "window/form1.h"

namespace game {

// Scoring and cheers arrive with their own change.
void Form1::click(const Face&) {}

}  // namespace game
