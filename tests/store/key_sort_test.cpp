// Sorting fixed-width keys: the record numbers must come out exactly as a
// stable byte-by-byte sort puts them, whatever the keys' shape.
#include "store/key_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<std::uint32_t> byComparison(const std::string& keys, std::size_t width)
{
    const std::size_t count = width ? keys.size() / width : 0;
    std::vector<std::uint32_t> records(count);
    for (std::size_t i = 0; i < count; ++i)
        records[i] = static_cast<std::uint32_t>(i + 1);
    std::stable_sort(records.begin(), records.end(), [&](std::uint32_t a, std::uint32_t b) {
        return std::memcmp(keys.data() + (a - 1) * width, keys.data() + (b - 1) * width, width) < 0;
    });
    return records;
}

struct Shape {
    const char* name;
    std::size_t width;
    std::size_t count;
    std::string alphabet;  // the values each position draws from
    std::size_t fixedFrom;  // positions from here on hold the alphabet's first value
    std::size_t heads = 0;  // when set, all but the last 4 positions are one of this many strings
};

std::string bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values) out += static_cast<char>(v);
    return out;
}

}  // namespace

TEST(KeySort, PutsRecordsInByteOrderWithEqualKeysInRecordOrder)
{
    std::string allBytes;
    for (int v = 0; v < 256; ++v) allBytes += static_cast<char>(v);
    const Shape shapes[] = {
        // Few values over a long key: many records share their first words,
        // so the later positions decide, in several rounds.
        {"names of few letters", 40, 5000, "AB ", 40},
        {"few heads, tails deciding", 80, 5000, "ABCD", 80, 4},
        {"few heads, tails deciding, few records", 80, 200, "ABCD", 80, 3},
        {"long equal tails", 40, 3000, "ABC", 12},
        // Codes of digits under the radix threshold and over it.
        {"short codes", 13, 300, "0123456789", 13},
        {"many codes", 16, 20000, "0123456789 ", 13},
        // Every byte value, the high ones included: eight bits a position.
        {"every byte", 9, 4000, allBytes, 9},
        {"two values", 1, 3000, bytes({0x00, 0xFF}), 1},
        {"one record", 5, 1, "XY", 5},
        {"no record", 5, 0, "XY", 5},
    };
    std::mt19937 random(11);
    for (const Shape& shape : shapes) {
        std::string keys(shape.width * shape.count, shape.alphabet[0]);
        for (std::size_t r = 0; r < shape.count; ++r)
            for (std::size_t p = 0; p < shape.fixedFrom; ++p)
                keys[r * shape.width + p] = shape.alphabet[random() % shape.alphabet.size()];
        for (std::size_t r = shape.heads ? 0 : shape.count; r < shape.count; ++r)
            std::memcpy(&keys[r * shape.width], &keys[(random() % shape.heads) * shape.width], shape.width - 4);
        // Some keys repeated far apart, so equal keys must keep record order.
        for (std::size_t r = 0; r + 1 < shape.count; r += 7)
            std::memcpy(&keys[(shape.count - 1 - r / 7) * shape.width], &keys[r * shape.width], shape.width);
        EXPECT_EQ(store::sortedRecords(keys.data(), shape.width, shape.count), byComparison(keys, shape.width))
            << shape.name;
    }
}
