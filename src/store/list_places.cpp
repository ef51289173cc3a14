/*
 * Tracks the record numbers marked deleted and maps between places in the area's sequence and rows
 * that skip those records. The deleted set is kept sorted, and set() maintains it only while the
 * marks are known. Any change to the set or to the sequence clears placesValid_, and the next row
 * query rebuilds hidden_ and before_ through the caller's placeOf callback.
 */
#include "store/list_places.h"

#include <algorithm>

namespace store {

void ListPlaces::forget()
{
    known_ = false;
    deleted_.clear();
    placesValid_ = false;
}

void ListPlaces::startLearning()
{
    known_ = true;
    deleted_.clear();
    placesValid_ = false;
}

void ListPlaces::learn(long recno, bool deleted)
{
    // Appends without sorting, so after startLearning() learn() must be given ascending record
    // numbers for the binary searches to hold.
    if (deleted)
        deleted_.push_back(static_cast<std::uint32_t>(recno));
}

void ListPlaces::set(long recno, bool deleted)
{
    if (!known_)
        return;
    const auto r = static_cast<std::uint32_t>(recno);
    const auto at = std::lower_bound(deleted_.begin(), deleted_.end(), r);
    const bool has = at != deleted_.end() && *at == r;
    if (deleted && !has) {
        deleted_.insert(at, r);
        placesValid_ = false;
    } else if (!deleted && has) {
        deleted_.erase(at);
        placesValid_ = false;
    }
}

bool ListPlaces::deleted(long recno) const
{
    return std::binary_search(deleted_.begin(), deleted_.end(), static_cast<std::uint32_t>(recno));
}

void ListPlaces::ensurePlaces(const std::function<long(long)>& placeOf)
{
    if (placesValid_)
        return;
    hidden_.clear();
    for (std::uint32_t r : deleted_) {
        const long place = placeOf(static_cast<long>(r));
        if (place >= 0)
            hidden_.push_back(place);
    }
    std::sort(hidden_.begin(), hidden_.end());
    before_.resize(hidden_.size());
    for (std::size_t i = 0; i < hidden_.size(); ++i)
        before_[i] = hidden_[i] - static_cast<long>(i);
    placesValid_ = true;
}

long ListPlaces::rowCount(long size, const std::function<long(long)>& placeOf)
{
    ensurePlaces(placeOf);
    return size - static_cast<long>(hidden_.size());
}

long ListPlaces::placeOfRow(long row, long size, const std::function<long(long)>& placeOf)
{
    ensurePlaces(placeOf);
    if (row < 0)
        return -1;
    // Every hidden place with no more than `row` visible places before it
    // comes before the row's place.
    const auto skipped = std::upper_bound(before_.begin(), before_.end(), row) - before_.begin();
    const long place = row + static_cast<long>(skipped);
    return place < size ? place : -1;
}

long ListPlaces::rowOfPlace(long place, const std::function<long(long)>& placeOf)
{
    ensurePlaces(placeOf);
    const auto at = std::lower_bound(hidden_.begin(), hidden_.end(), place);
    if (at != hidden_.end() && *at == place)
        return -1;
    return place - static_cast<long>(at - hidden_.begin());
}

}  // namespace store
