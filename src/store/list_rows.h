// The rows of a list over the current work area, known without walking them.
//
// A list shows the visible records in the area's order. Without a filter, on a
// table held here alone, its rows are known at once by their place in the
// order: listRows() counts them (-1 when they can be known only by walking the
// records), listRecordAt() gives the record on a 0-based row (0 past the end)
// and listRowOf() the row of a record (-1 when it is not listed). None of them
// moves the record pointer.
#pragma once

namespace store {

class Workspace;

long listRows(Workspace& ws);
long listRecordAt(Workspace& ws, long row);
long listRowOf(Workspace& ws, long recno);

}  // namespace store
