// Positions, sizes, fonts and colours of windows and controls.
#pragma once

#include <optional>
#include <string>

namespace toolkit {

// x is the column and y the row in pixels from the client area's top-left
// (inside a tab page, from the tab control's top-left). Window sizes are
// outer sizes.
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct Font {
    std::string name = "Arial";
    int size = 9;
    bool bold = false;
};

inline Font arial(int size, bool bold = false) { return Font{"Arial", size, bold}; }

struct Colour {
    int red = 0;
    int green = 0;
    int blue = 0;
};

using OptionalColour = std::optional<Colour>;

// How a control follows the resizing of its window: the shares of the
// change in the client area's width and height by which it moves and grows.
// All 0: it stays as declared.
struct Stretch {
    double moveX = 0, moveY = 0, growX = 0, growY = 0;
};

}  // namespace toolkit
