// The program's four pictures and its icon, drawn from their descriptions.
#pragma once

#include <vector>

#include "tools/encode.h"
#include "tools/raster.h"

namespace picgen {

Image drawBackground();  // 898 x 598, four colours
Image drawImage1();      // 77 x 68, the magenta face with shut eyes
Image drawImage2();      // 73 x 55, the yellow-green face with the tongue out
Image drawImage3();      // 49 x 71, the tall blue-violet face

// The icon's images in resource order: 32 x 32 two-colour, 32 x 32 and 16 x 16 sixteen-colour.
std::vector<IconImage> drawIcon();
// The same design in sixteen colours at 64 x 64 and 128 x 128, for the desktop's icon theme.
std::vector<IconImage> drawDesktopIcon();

}  // namespace picgen
