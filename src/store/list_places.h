// The places of a list: which records a table holds marked deleted, kept in
// step with what the area writes, so that a list over the table can count its
// visible records, find the record on a row and the row of a record without
// reading every record before it.
//
// A place is a 0-based position in the area's sequence (the controlling
// order's, or the stored order's); a row is a 0-based position among the
// visible places only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace store {

class ListPlaces {
public:
    // Whether the marks are known (learned by a walk over every record).
    bool known() const { return known_; }
    // The marks are no longer known (the file was rewritten).
    void forget();
    // Starts learning the marks from the first record on: tell learn() each
    // record in record order.
    void startLearning();
    void learn(long recno, bool deleted);
    // A record was written with or without the mark (kept only when known).
    void set(long recno, bool deleted);
    bool deleted(long recno) const;
    // Whether any record is marked deleted (when known).
    bool anyDeleted() const { return !deleted_.empty(); }

    // The sequence changed (a key was written, an order built or dropped):
    // the places of the hidden records are worked out again when next needed.
    void sequenceChanged() { placesValid_ = false; }

    // Rows over a sequence of `size` places, the deleted records hidden;
    // `placeOf` gives a deleted record's place (-1 when it has none).
    long rowCount(long size, const std::function<long(long)>& placeOf);
    // The place shown on `row`; -1 past the end.
    long placeOfRow(long row, long size, const std::function<long(long)>& placeOf);
    // The row showing `place`; -1 when the place is hidden.
    long rowOfPlace(long place, const std::function<long(long)>& placeOf);

private:
    void ensurePlaces(const std::function<long(long)>& placeOf);

    bool known_ = false;
    std::vector<std::uint32_t> deleted_;  // record numbers, ascending
    bool placesValid_ = false;
    std::vector<long> hidden_;   // places of the deleted records, ascending
    std::vector<long> before_;   // visible places before each hidden place
};

}  // namespace store
