// A lookup list of the staff window: place k holds the value of record
// number k of a lookup table, and a stored value is mapped back to its place
// by exact comparison (texts of the same length and bytes, numbers by value).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/value.h"
#include "store/workspace.h"

namespace staff {

class LookupList {
public:
    LookupList() = default;
    explicit LookupList(std::size_t places) : places_(places) {}

    // Reads `field` of the current area's first `places` records from its
    // current record on, skipping forward; past the end a place takes the
    // field's blank value. With `stopAtEnd` the places past the end hold nothing.
    void fill(store::Workspace& ws, const std::string& field, bool stopAtEnd = false);

    // The first place holding `value` (from 1), or 0 when none does.
    std::size_t find(const runtime::Value& value) const;

    std::size_t size() const { return places_.size(); }
    const std::optional<runtime::Value>& at(std::size_t place) const { return places_.at(place - 1); }

private:
    std::vector<std::optional<runtime::Value>> places_;
};

}  // namespace staff
