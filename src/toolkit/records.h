// Reading the record store for combos and browses (internal). Each helper
// leaves the current work area and the area's current record as it found them.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "store/workspace.h"
#include "toolkit/datum.h"

namespace toolkit::detail {

struct WindowEntry;

// The record store a window's combos and browses read.
store::Workspace& workspaceOf(const WindowEntry& window);

bool areaOpen(const store::Workspace& ws, const std::string& alias);

// Keeps the area of `alias` current and its current record for the life of
// the object, then restores both.
class RecordVisit {
public:
    RecordVisit(store::Workspace& ws, const std::string& alias);
    ~RecordVisit();
    RecordVisit(const RecordVisit&) = delete;
    RecordVisit& operator=(const RecordVisit&) = delete;

private:
    store::Workspace::Scope scope_;
    store::Workspace& ws_;
    long saved_ = 0;
};

// A field value as a list shows it: text without trailing blanks, numbers with
// the field's decimals and no leading blanks, dates in the date format.
QString cellText(const runtime::Value& value, const store::Field& field, const store::Workspace& ws);

}  // namespace toolkit::detail
