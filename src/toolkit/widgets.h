// The Qt widgets behind windows and controls, for tests that drive them with
// QTest or look at what they show.
#pragma once

#include "toolkit/control.h"
#include "toolkit/window.h"

class QWidget;

namespace toolkit {

QWidget* widgetOf(const Control& control);
QWidget* widgetOf(const Window& window);

// Releases every defined window, the last defined first, and lets Qt delete them.
void releaseAllWindows();

}  // namespace toolkit
