// An order: the records of a table in the sequence of a fixed-width key.
//
// Keys are held as bytes, one per record number, plus the sequence of record
// numbers; equal keys keep record-number order. Number, date and true/false
// keys are encoded so that their byte-by-byte order is the key order; text
// keys (the names) are held as stored and sorted by their alphabetical key
// (runtime/alphabet.h), held beside them, which searches compare too.
#pragma once

#include "store/runtime_types.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace store {

class Order {
public:
    // Key type: 'C' text, 'N' number, 'D' date, 'L' true/false.
    Order(char keyType, int keyWidth);

    char keyType() const { return type_; }
    int keyWidth() const { return width_; }
    long size() const { return static_cast<long>(sequence_.size()); }

    // Encodes a value as a key of this order; a value of another type as the blank key.
    void encode(const Value& value, char* out) const;
    Value decode(const char* key) const;

    // Building: add the records 1, 2, ... in turn, then sort once.
    void add(const char* key);
    void reserve(long records);
    void sort();
    void clear();

    // Keeps the order current when record `recno` was written with `key`
    // (a record one past the last is added).
    void update(long recno, const char* key);
    bool holds(long recno) const { return recno >= 1 && recno <= static_cast<long>(count()); }

    // Walking: 0 when there is no such record.
    long first() const;
    long last() const;
    long next(long recno) const;
    long previous(long recno) const;
    // Whether held record `a` comes before held record `b` in the sequence.
    bool precedes(long a, long b) const
    {
        return before(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b));
    }
    // 1-based place of the record in the sequence, 0 when it has no entry.
    long position(long recno) const;

    // Record at `place` (0-based) in the sequence, 0 past the end.
    long recordAt(std::size_t place) const;
    // First place whose key's leading part is not smaller than `prefix`, in
    // the order's sequence (alphabetical for text keys).
    std::size_t lowerBound(std::string_view prefix) const;
    // First place from `from` on whose text key begins with `prefix`, letters
    // taken as a search takes them (runtime::searchLetter: "serb" is "ŞERB");
    // size() when none. Places between matches are stepped over by binary
    // searches, one per run of keys that cannot match, not walked.
    std::size_t nextLike(std::string_view prefix, std::size_t from) const;
    const char* keyOf(long recno) const { return keys_.data() + static_cast<std::size_t>(recno - 1) * width(); }

private:
    std::size_t width() const { return static_cast<std::size_t>(width_); }
    // The key as the sequence compares it: the alphabetical key of a text key.
    const char* sortKeyOf(long recno) const
    {
        return (type_ == 'C' ? collated_ : keys_).data() + static_cast<std::size_t>(recno - 1) * width();
    }
    void setSortKey(long recno, const char* key);
    std::size_t count() const { return keys_.size() / width(); }
    bool before(std::uint32_t a, std::uint32_t b) const;
    std::size_t placeOf(long recno) const;

    char type_;
    int width_;
    std::vector<char> keys_;               // by record number
    std::vector<char> collated_;           // text keys: their alphabetical keys, by record number
    std::vector<std::uint32_t> sequence_;  // record numbers in key order
};

}  // namespace store
