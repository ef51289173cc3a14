// Painting a window that was just shown before any long work that follows.
#pragma once

class QWidget;

namespace toolkit::detail {

// Lets the display put the top-level window of `widget` on the screen (it
// may take a moment to map it; at most a fifth of a second is waited, and
// the user's input is left for later) and paints it there now.
void paintShown(QWidget* widget);

}  // namespace toolkit::detail
