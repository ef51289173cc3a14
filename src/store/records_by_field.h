// The records of a table by the value of one field: for any value, the
// record numbers whose field, blanks trimmed at both ends, holds it, in
// ascending order. A filter that passes only such records walks them alone
// instead of every record of the table.
//
// Built by one walk over the file; the area that owns it tells it every
// record it writes, and drops it when the file is rewritten.
#pragma once

#include "store/field.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace store {

class Table;

class RecordsByField {
public:
    // `field` is the 0-based index of `described` in the table's fields.
    RecordsByField(int field, const Field& described);

    int field() const { return field_; }
    // The number of records it holds; a table with another count is not described.
    long count() const { return static_cast<long>(keys_.size() / width()); }

    // Reads the field of every record of `table`; false (osCode set) when a read failed.
    bool build(Table& table, int& osCode);
    // The same from records seen elsewhere: start with the table's count, take
    // records 1 to that count in turn, then finish.
    void start(long records);
    void take(long recno, const char* record);
    void finish();
    // Record `recno` (at most one past the last held) now holds `record`.
    void set(long recno, const char* record);
    // The records whose field, trimmed, is `text` trimmed, ascending.
    std::span<const std::uint32_t> records(std::string_view text) const;

private:
    std::size_t width() const { return static_cast<std::size_t>(width_); }
    const char* keyOf(std::uint32_t recno) const { return keys_.data() + (recno - 1) * width(); }
    // The field as held: trimmed at both ends, blanks after it up to the width.
    void keyInto(const char* record, char* out) const;
    bool before(std::uint32_t a, std::uint32_t b) const;

    int field_;
    int offset_;
    int width_;
    std::vector<char> keys_;               // by record number
    std::vector<std::uint32_t> sequence_;  // by key, then record number
    std::vector<char> scratch_;
};

}  // namespace store
