// A drawing area's picture: its colours as the host shows them, and what it
// shows now (its calls since the last clear) as an SVG document.
#pragma once

#include <string>

#include "protk_testing/ProUITesting.h"

namespace protk::ui {

// A drawing area's background until the application sets one: white.
constexpr int kDefaultBackground = 0x01FFFFFF;

// True for a colour the host knows: an entry of its colour table or an RGB
// value (ProUIDrawingarea.h).
bool isColor(int color);
// colorText (the test hooks' "#rrggbb") is defined with the picture.

std::string pictureSvg(const Component& area);

}  // namespace protk::ui
