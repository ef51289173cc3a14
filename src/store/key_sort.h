// Sorting fixed-width keys held one after the other, one per record number.
//
// The result is the record numbers in byte order of their keys (memcmp
// order), equal keys in record-number order. Each byte position is read as
// its rank among the values that position takes in these keys, so a position
// that never changes costs nothing and one that takes ten values costs four
// bits: as many positions as fit are packed into one 64-bit word, the records
// are put in order of that word by a radix pass, and only records whose words
// agree go on to the next positions. No key is compared byte by byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace store {

// `keys` holds `count` keys of `width` bytes, that of record r at (r - 1) * width.
std::vector<std::uint32_t> sortedRecords(const char* keys, std::size_t width, std::size_t count);

}  // namespace store
