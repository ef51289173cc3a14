/*
 * Fills the places of a lookup list from consecutive records of the current area and maps a value
 * back to its place, counted from 1, by a scan from the first place.
 */
#include "staff/lookup_list.h"

namespace staff {

void LookupList::fill(store::Workspace& ws, const std::string& field, bool stopAtEnd)
{
    for (auto& place : places_) {
        if (stopAtEnd && ws.EOF_()) {
            place.reset();
        } else {
            place = ws.FIELDGET(field);
        }
        ws.DBSKIP(1);
    }
}

std::size_t LookupList::find(const runtime::Value& value) const
{
    for (std::size_t k = 0; k < places_.size(); ++k)
        if (places_[k] && *places_[k] == value) return k + 1;
    return 0;
}

}  // namespace staff
