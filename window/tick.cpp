#include "window/faces.h"
#include "window/form1.h"

namespace game {

// Movement and speed-up arrive with their own change.
void Form1::tick(const Face&) {}

}  // namespace game
