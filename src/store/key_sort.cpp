/*
 * Returns record numbers in the byte order of fixed-width keys without comparing keys byte by
 * byte. The constructor ranks each position's byte values among those actually present and gives
 * each position a bit count. sort() packs as many consecutive positions as fit in 64 bits into
 * Entry::word, orders the range by that word, then recurses on each run of equal words with the
 * positions that follow. Equal keys keep ascending record number because the range starts in that
 * order and each ordering step keeps it.
 */
#include "store/key_sort.h"

#include <algorithm>
#include <array>
#include <utility>

namespace store {

namespace {

// One record while sorting: word holds the packed ranks of the positions now being ordered, recno
// the 1-based record number.
struct Entry {
    std::uint64_t word;
    std::uint32_t recno;
};

// An 11-bit radix digit means 2048 counters and at most six passes over a full 64-bit word (shifts
// 0, 11, ..., 55).
constexpr int kDigitBits = 11;
constexpr std::size_t kRadixFrom = 1024;  // smaller ranges are sorted by comparison

class KeySorter {
public:
    KeySorter(const char* keys, std::size_t width, std::size_t count)
        : keys_(keys), width_(width), rank_(width), bits_(width, 0), spare_(count)
    {
        // Which values each position takes, then each value's rank there.
        std::vector<std::array<bool, 256>> seen(width, std::array<bool, 256>{});
        for (std::size_t r = 0; r < count; ++r) {
            const auto* key = reinterpret_cast<const unsigned char*>(keys + r * width);
            for (std::size_t p = 0; p < width; ++p)
                seen[p][key[p]] = true;
        }
        for (std::size_t p = 0; p < width; ++p) {
            int values = 0;
            for (int v = 0; v < 256; ++v) {
                // The rank is the count of values seen below v, so ranks keep byte order. If a
                // position takes 'A', 'C' and 'Z', they rank 0, 1 and 2, values ends at 3 and
                // bits_ becomes 2. A position with one value gets 0 bits.
                rank_[p][static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(values);
                values += seen[p][static_cast<std::size_t>(v)] ? 1 : 0;
            }
            while ((1 << bits_[p]) < values)
                ++bits_[p];
        }
    }

    // Orders [first, last), whose keys agree before position `from`, by
    // their bytes from `from` on, then by record number; the range comes in
    // record-number order.
    void sort(Entry* first, Entry* last, std::size_t from)
    {
        while (last - first > 1 && from < width_) {
            std::size_t to = from;
            int used = 0;
            // Takes positions while their bits fit in 64; with at most 8 bits per position at
            // least eight fit, and zero-bit positions cost nothing.
            while (to < width_ && used + bits_[to] <= 64)
                used += bits_[to++];
            if (used > 0) {
                pack(first, last, from, to);
                order(first, last, used);
                if (to < width_) {
                    // Records whose words agree are told apart by the positions after.
                    for (Entry* run = first; run != last;) {
                        Entry* end = run + 1;
                        while (end != last && end->word == run->word)
                            ++end;
                        if (end - run > 1)
                            sort(run, end, to);
                        run = end;
                    }
                }
                return;
            }
            from = to;  // positions that never change
        }
    }

private:
    void pack(Entry* first, Entry* last, std::size_t from, std::size_t to) const
    {
        for (Entry* e = first; e != last; ++e) {
            const auto* key = reinterpret_cast<const unsigned char*>(keys_ + (e->recno - 1) * width_);
            std::uint64_t word = 0;
            for (std::size_t p = from; p < to; ++p)
                if (bits_[p] > 0)
                    word = (word << bits_[p]) | rank_[p][key[p]];
            e->word = word;
        }
    }

    // By word, equal words kept in the order they come (record-number order).
    void order(Entry* first, Entry* last, int bits)
    {
        const auto n = static_cast<std::size_t>(last - first);
        if (n < kRadixFrom) {
            std::sort(first, last, [](const Entry& a, const Entry& b) {
                return a.word != b.word ? a.word < b.word : a.recno < b.recno;
            });
            return;
        }
        Entry* from = first;
        Entry* into = spare_.data();
        std::array<std::size_t, std::size_t{1} << kDigitBits> counts{};
        for (int shift = 0; shift < bits; shift += kDigitBits) {
            counts.fill(0);
            for (std::size_t i = 0; i < n; ++i)
                ++counts[(from[i].word >> shift) & ((1u << kDigitBits) - 1)];
            if (std::find(counts.begin(), counts.end(), n) != counts.end())
                continue;  // one digit value for all: nothing moves
            std::size_t at = 0;
            for (std::size_t& c : counts)
                at += std::exchange(c, at);
            for (std::size_t i = 0; i < n; ++i)
                into[counts[(from[i].word >> shift) & ((1u << kDigitBits) - 1)]++] = from[i];
            std::swap(from, into);
        }
        // After an odd number of moving passes the result sits in spare_, so it is copied back
        // into the range.
        if (from != first)
            std::copy(from, from + n, first);
    }

    const char* keys_;
    std::size_t width_;
    std::vector<std::array<std::uint8_t, 256>> rank_;
    std::vector<int> bits_;
    std::vector<Entry> spare_;
};

}  // namespace

std::vector<std::uint32_t> sortedRecords(const char* keys, std::size_t width, std::size_t count)
{
    std::vector<Entry> entries(count);
    for (std::size_t i = 0; i < count; ++i)
        entries[i] = {0, static_cast<std::uint32_t>(i + 1)};
    // With no key bytes or fewer than two records, the identity order 1..count is already the
    // answer.
    if (width > 0 && count > 1) {
        KeySorter sorter(keys, width, count);
        sorter.sort(entries.data(), entries.data() + count, 0);
    }
    std::vector<std::uint32_t> records(count);
    for (std::size_t i = 0; i < count; ++i)
        records[i] = entries[i].recno;
    return records;
}

}  // namespace store
