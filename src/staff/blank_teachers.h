// Teachers that hold nothing typed: the record Adaugare appends before
// anything is typed, left by a run that ended before Salveaza or Abandon.
#pragma once

#include "store/workspace.h"

namespace staff {

// Removes such records from "cadre" in the current folder (when it is there),
// in the current work area, which is free again afterwards. What the program
// does when it starts, before any list or file set could show them.
void removeBlankTeachers(store::Workspace& ws);

}  // namespace staff
