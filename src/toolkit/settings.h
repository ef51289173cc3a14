// Run-wide settings of the windowing layer.
#pragma once

namespace toolkit {

// Browse synchronisation: a browse's selection change first makes the selected
// record the current record of its work area, then runs the change operation.
void SetBrowseSync(bool on);
bool BrowseSync();

// Enter navigation: Enter in a text, number or combo box moves the focus on.
void SetEnterNavigation(bool on);
bool EnterNavigation();

// Close permission: when off, a close request (close box, system) shows
// MsgStop "Close not allowed" and the window stays; Release always works.
void SetCloseAllowed(bool on);
bool CloseAllowed();

// Dispatches the waiting window messages, then returns.
void PROCESSMESSAGES();

}  // namespace toolkit
