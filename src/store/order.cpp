/*
 * Keeps one key per record number plus the record numbers in key order, and answers walking and
 * searching questions by binary search over that sequence. Every comparison reads sortKeyOf (the
 * collated copy for text keys) and breaks ties by record number, the same rule sortedRecords
 * applies in sort(). Records are built with add() for 1, 2, ... and then sort(); afterwards
 * update() keeps the sequence sorted one record at a time.
 */
#include "store/order.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "runtime/alphabet.h"
#include "store/key_sort.h"

namespace store {

namespace {
void encodeNumber(double value, char* out)
{
    if (value == 0)
        value = 0;  // -0 sorts with 0
    auto bits = std::bit_cast<std::uint64_t>(value);
    // Negative numbers have all bits inverted and others get the sign bit set, so unsigned order
    // is numeric order: 1.0 (0x3FF0...) becomes 0xBFF0..., while -1.0 (0xBFF0...) becomes
    // 0x400F..., below it.
    bits = (bits >> 63) ? ~bits : bits | (std::uint64_t{1} << 63);
    for (int i = 7; i >= 0; --i, bits >>= 8)
        out[i] = static_cast<char>(bits & 0xFF);
}

double decodeNumber(const char* in)
{
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits = bits << 8 | static_cast<unsigned char>(in[i]);
    bits = (bits >> 63) ? bits & ~(std::uint64_t{1} << 63) : ~bits;
    return std::bit_cast<double>(bits);
}
}  // namespace

Order::Order(char keyType, int keyWidth)
    : type_(keyType),
      width_(keyType == 'N' ? 8 : keyType == 'D' ? 8 : keyType == 'L' ? 1 : std::max(1, keyWidth))
{
}

void Order::encode(const Value& value, char* out) const
{
    switch (type_) {
    case 'N':
        encodeNumber(numberOf(value), out);
        return;
    case 'D':
        std::memcpy(out, dateToStored(dateOf(value)).data(), 8);
        return;
    case 'L':
        out[0] = boolOf(value) ? 'T' : 'F';
        return;
    // Covers 'C' and any other type letter: text is cut to the width and padded with spaces, and a
    // non-text value yields an all-blank key.
    default: {
        const std::string* text = std::get_if<std::string>(&value);
        const std::size_t n = text ? std::min(text->size(), width()) : 0;
        if (n)
            std::memcpy(out, text->data(), n);
        std::memset(out + n, ' ', width() - n);
    }
    }
}

Value Order::decode(const char* key) const
{
    switch (type_) {
    case 'N':
        return decodeNumber(key);
    case 'D':
        return dateFromStored(std::string_view(key, 8));
    case 'L':
        return key[0] == 'T';
    default:
        return std::string(key, width());
    }
}

void Order::setSortKey(long recno, const char* key)
{
    if (type_ != 'C')
        return;
    const std::size_t at = static_cast<std::size_t>(recno - 1) * width();
    // Grows collated_ so that record recno's collated key sits at the same offset as its stored
    // key in keys_.
    if (collated_.size() < at + width())
        collated_.resize(at + width());
    runtime::alphabeticalKey(std::string_view(key, width()), collated_.data() + at);
}

void Order::add(const char* key)
{
    keys_.insert(keys_.end(), key, key + width());
    // count() already includes the new key, so it is the record number just added; sequence_ stays
    // in record order until sort().
    setSortKey(static_cast<long>(count()), key);
    sequence_.push_back(static_cast<std::uint32_t>(count()));
}

void Order::reserve(long records)
{
    keys_.reserve(static_cast<std::size_t>(records) * width());
    if (type_ == 'C')
        collated_.reserve(static_cast<std::size_t>(records) * width());
    sequence_.reserve(static_cast<std::size_t>(records));
}

bool Order::before(std::uint32_t a, std::uint32_t b) const
{
    const int c = std::memcmp(sortKeyOf(a), sortKeyOf(b), width());
    // Ties go to the lower record number, matching sortedRecords, so no two records compare equal
    // and each held record has one exact place.
    return c < 0 || (c == 0 && a < b);
}

void Order::sort()
{
    sequence_ = sortedRecords((type_ == 'C' ? collated_ : keys_).data(), width(), count());
}

void Order::clear()
{
    keys_.clear();
    collated_.clear();
    sequence_.clear();
}

std::size_t Order::placeOf(long recno) const
{
    const auto r = static_cast<std::uint32_t>(recno);
    return static_cast<std::size_t>(
        std::lower_bound(sequence_.begin(), sequence_.end(), r,
                         [this](std::uint32_t a, std::uint32_t b) { return before(a, b); }) -
        sequence_.begin());
}

void Order::update(long recno, const char* key)
{
    if (!holds(recno)) {
        if (recno != static_cast<long>(count()) + 1)
            return;
        keys_.insert(keys_.end(), key, key + width());
    } else {
        if (std::memcmp(keyOf(recno), key, width()) == 0)
            return;
        // The entry is erased before the key is overwritten, because placeOf needs the old key to
        // find it; the new key is in place before the insert below looks up the new place.
        sequence_.erase(sequence_.begin() + static_cast<std::ptrdiff_t>(placeOf(recno)));
        std::memcpy(keys_.data() + static_cast<std::size_t>(recno - 1) * width(), key, width());
    }
    setSortKey(recno, key);
    sequence_.insert(sequence_.begin() + static_cast<std::ptrdiff_t>(placeOf(recno)),
                     static_cast<std::uint32_t>(recno));
}

long Order::first() const { return sequence_.empty() ? 0 : sequence_.front(); }
long Order::last() const { return sequence_.empty() ? 0 : sequence_.back(); }

long Order::position(long recno) const
{
    if (!holds(recno))
        return 0;
    return static_cast<long>(placeOf(recno)) + 1;
}

long Order::next(long recno) const
{
    const long p = position(recno);
    return p == 0 ? 0 : recordAt(static_cast<std::size_t>(p));
}

long Order::previous(long recno) const
{
    const long p = position(recno);
    return p <= 1 ? 0 : recordAt(static_cast<std::size_t>(p - 2));
}

long Order::recordAt(std::size_t place) const
{
    return place < sequence_.size() ? static_cast<long>(sequence_[place]) : 0;
}

std::size_t Order::lowerBound(std::string_view prefix) const
{
    const std::size_t n = std::min(prefix.size(), width());
    std::string wanted(prefix.substr(0, n));
    if (type_ == 'C')
        wanted = runtime::alphabeticalKey(wanted);
    return static_cast<std::size_t>(
        std::partition_point(sequence_.begin(), sequence_.end(),
                             [&](std::uint32_t r) { return std::memcmp(sortKeyOf(r), wanted.data(), n) < 0; }) -
        sequence_.begin());
}

std::size_t Order::nextLike(std::string_view prefix, std::size_t from) const
{
    const std::size_t size = sequence_.size();
    if (type_ != 'C' || prefix.size() > width()) return size;
    const std::size_t n = prefix.size();
    std::vector<runtime::WeightRun> runs(n);
    std::string bound(n, '\0');
    for (std::size_t i = 0; i < n; ++i) {
        runs[i] = runtime::searchWeights(prefix[i]);
        // runs[i] is the range of collated bytes that letter i matches; the first bound is every
        // letter's lowest byte.
        bound[i] = static_cast<char>(runs[i].low);
    }
    // The first place whose collated key is not below `b` (its leading bytes).
    const auto placeOfBound = [this](const std::string& b) {
        return static_cast<std::size_t>(
            std::partition_point(sequence_.begin(), sequence_.end(),
                                 [&](std::uint32_t r) { return std::memcmp(sortKeyOf(r), b.data(), b.size()) < 0; }) -
            sequence_.begin());
    };
    std::size_t place = std::max(from, placeOfBound(bound));
    while (place < size) {
        const auto* key = reinterpret_cast<const unsigned char*>(sortKeyOf(static_cast<long>(sequence_[place])));
        std::size_t i = 0;
        while (i < n && key[i] >= runs[i].low && key[i] <= runs[i].high) ++i;
        if (i == n) return place;
        // The smallest key past this one that can match: its first i bytes
        // kept and the next raised to the run's start, or, past the run, an
        // earlier byte raised by one within its run.
        if (key[i] < runs[i].low) {
            bound.assign(reinterpret_cast<const char*>(key), i);
            bound.push_back(static_cast<char>(runs[i].low));
        } else {
            std::size_t j = i;
            while (j > 0 && key[j - 1] >= runs[j - 1].high) --j;
            // Every earlier byte is at its run's top, so no later key can match.
            if (j == 0) return size;
            bound.assign(reinterpret_cast<const char*>(key), j - 1);
            bound.push_back(static_cast<char>(key[j - 1] + 1));
        }
        // Moving on by at least one place keeps the loop going forward even when the bound search
        // lands at or before the current place.
        place = std::max(place + 1, placeOfBound(bound));
    }
    return size;
}

}  // namespace store
