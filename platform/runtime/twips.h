#pragma once

// The window is laid out in twips at 96 pixels per inch, whatever the screen's own scale.
namespace platform {

constexpr int kTwipsPerPixel = 15;

// The nearest whole pixel; positions beyond any screen are held at its far side.
int toPixel(double twips);

inline float toTwips(int pixels) {
    return float(pixels * kTwipsPerPixel);
}

}  // namespace platform
