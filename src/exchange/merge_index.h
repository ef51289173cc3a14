// Small tools the merge's reading shares: a school code read once per run of
// records of the same school, a hash of a school's teacher key, and a flat
// index from such hashes to numbers.
#pragma once

#include "exchange/merge_model.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace exchange::merge {

// The school code of records that mostly come grouped by school: the code's
// bytes are compared with the last record's before they are read as a number.
class SchoolCodes {
public:
    explicit SchoolCodes(const Layout& layout)
        : offset_(static_cast<std::size_t>(layout.field(layout.codsc).offset)),
          width_(static_cast<std::size_t>(layout.field(layout.codsc).width))
    {
    }
    long of(const char* record);

private:
    std::size_t offset_, width_;
    std::string last_;
    long code_ = 0;
    bool known_ = false;
};

// A hash of a teacher's key within the county: school code and trimmed CNP.
std::uint64_t keyHash(long school, std::string_view cnp);

// An open-addressed table from hashes to non-negative numbers; the caller
// tells apart keys that share a hash. Sized once for the keys it will hold.
class FlatIndex {
public:
    explicit FlatIndex(std::size_t expected);

    // The number whose key `same` accepts, or -1.
    template <class Same>
    int find(std::uint64_t hash, const Same& same) const
    {
        const auto tag = static_cast<std::uint32_t>(hash >> 32);
        for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            if (s.value < 0)
                return -1;
            if (s.tag == tag && same(s.value))
                return s.value;
        }
    }

    // The number under the key `same` accepts; when there is none, `value`
    // is put there and returned. `hashOf` gives a number's hash again, for
    // a table that has to grow.
    template <class Same, class HashOf>
    int insert(std::uint64_t hash, int value, const Same& same, const HashOf& hashOf)
    {
        if ((size_ + 1) * 2 > slots_.size()) {
            std::vector<Slot> old(slots_.size() * 2);
            old.swap(slots_);
            mask_ = slots_.size() - 1;
            for (const Slot& s : old)
                if (s.value >= 0)
                    reinsert(hashOf(s.value), s.value);
        }
        const auto tag = static_cast<std::uint32_t>(hash >> 32);
        for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
            Slot& s = slots_[i];
            if (s.value < 0) {
                s = {tag, value};
                ++size_;
                return value;
            }
            if (s.tag == tag && same(s.value))
                return s.value;
        }
    }

private:
    struct Slot {
        std::uint32_t tag = 0;
        int value = -1;
    };
    void reinsert(std::uint64_t hash, int value);

    std::vector<Slot> slots_;
    std::size_t mask_ = 0, size_ = 0;
};

}  // namespace exchange::merge
