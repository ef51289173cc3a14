// Checks a window against its own declaration: every control's rectangle,
// font and caption as the window declared them must be what its widget
// shows. A window test calls it once in place of retyping the declaration.
#pragma once

#include "toolkit/window.h"

namespace windowtest {

// Adds a test failure, naming the control, for each difference. A drop-down
// list is declared with its height open, so only its left, top and width are
// compared, and it may be wider than declared (for its longest item).
void expectAsDeclared(const toolkit::Window& window);

}  // namespace windowtest
