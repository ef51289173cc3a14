// Visiting the records a data browse lists, without reading its table twice.
#pragma once

#include <functional>

#include "store/workspace.h"
#include "toolkit/control.h"

namespace toolkit {

// Runs `visit` on each visible record of the current work area, in its order,
// standing on that record: over the rows of `list` (a browse of that area)
// when the list has read the area to its end, else by walking the area from
// its first record. The area is left on some record; the caller positions it.
void forEachListed(store::Workspace& ws, const Control& list, const std::function<void()>& visit);

}  // namespace toolkit
