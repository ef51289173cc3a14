// A help window of our own over a manual's HTML pages, for systems whose
// shell has no viewer for the compiled manual: contents on the left, the page
// on the right, Back, Forward and Contents buttons. It is not modal.
#pragma once

#include "toolkit/prompter.h"

namespace toolkit {

// Shows the help window over `pages`, or brings it forward when it is shown.
void ShowHelpWindow(const HelpPages& pages);

// Closes the help window if it is shown.
void CloseHelpWindow();

}  // namespace toolkit
