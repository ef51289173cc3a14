/*
 * Implements the merge's shared reading helpers: a school code parsed once per run of same-school
 * records, a hash of a school code with a CNP, and the open-addressed index's sizing and regrowth
 * step. FlatIndex keeps its capacity a power of two so a mask can stand in for a modulo. reinsert
 * is called only from insert, while the old slots are moved into a table of twice the size.
 */
#include "exchange/merge_index.h"

#include "runtime/value.h"

namespace exchange::merge {

long SchoolCodes::of(const char* record)
{
    const char* at = record + offset_;
    // Consecutive records of one school share the code's bytes, so the number is parsed only when
    // those bytes change.
    if (known_ && std::memcmp(at, last_.data(), width_) == 0)
        return code_;
    last_.assign(at, width_);
    known_ = true;
    code_ = static_cast<long>(runtime::parseNumber(std::string_view(at, width_)));
    return code_;
}

std::uint64_t keyHash(long school, std::string_view cnp)
{
    constexpr std::uint64_t kPrime = 0x9e3779b97f4a7c15ull;
    std::uint64_t h = (static_cast<std::uint64_t>(school) + 0x632be59bd9b4e019ull) * kPrime;
    std::size_t at = 0;
    for (; at + 8 <= cnp.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, cnp.data() + at, 8);
        h = ((h ^ word) * kPrime);
        h = (h << 31) | (h >> 33);
    }
    std::uint64_t last = cnp.size();
    // The 0 to 7 trailing bytes are copied over the start of `last`, which was first set to the
    // CNP's length.
    std::memcpy(&last, cnp.data() + at, cnp.size() - at);
    h = (h ^ last ^ (static_cast<std::uint64_t>(cnp.size()) << 56)) * kPrime;
    h ^= h >> 29;
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 32;
    return h;
}

FlatIndex::FlatIndex(std::size_t expected)
{
    std::size_t capacity = 16;
    // The capacity is a power of two that is at least twice the expected count: expected 100 gives
    // 16, 32, 64, 128, 256, so 256 slots.
    while (capacity < expected * 2)
        capacity <<= 1;
    slots_.resize(capacity);
    mask_ = capacity - 1;
}

void FlatIndex::reinsert(std::uint64_t hash, int value)
{
    std::size_t i = hash & mask_;
    // Linear probing: an empty slot has value -1. insert's half-full limit means one is always
    // found.
    while (slots_[i].value >= 0)
        i = (i + 1) & mask_;
    slots_[i] = {static_cast<std::uint32_t>(hash >> 32), value};
}

}  // namespace exchange::merge
