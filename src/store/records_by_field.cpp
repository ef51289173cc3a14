/*
 * Keeps two arrays in step. keys_ holds each record's field, trimmed and padded with blanks to the
 * field width, placed by record number. sequence_ holds the record numbers ordered by key, then by
 * number. build, or start/take/finish, fill both arrays. set adjusts them for one changed or
 * appended record, and records answers a lookup by binary search over sequence_.
 */
#include "store/records_by_field.h"

#include "runtime/text.h"
#include "store/key_sort.h"
#include "store/table.h"

#include <algorithm>
#include <cstring>

namespace store {

RecordsByField::RecordsByField(int field, const Field& described)
    : field_(field), offset_(described.offset), width_(std::max(1, described.width)), scratch_(width(), ' ')
{
}

void RecordsByField::keyInto(const char* record, char* out) const
{
    const std::string_view text = runtime::trimmed(std::string_view(record + offset_, width()));
    std::memset(out, ' ', width());
    std::memcpy(out, text.data(), text.size());
}

bool RecordsByField::before(std::uint32_t a, std::uint32_t b) const
{
    const int c = std::memcmp(keyOf(a), keyOf(b), width());
    // Ties break on record number, so equal keys stay ascending and each record has exactly one
    // place in sequence_.
    return c < 0 || (c == 0 && a < b);
}

bool RecordsByField::build(Table& table, int& osCode)
{
    const long records = table.recordCount();
    start(records);
    for (long r = 1; r <= records; ++r) {
        const char* record = table.view(r, osCode);
        if (!record) {
            // Clearing keys_ makes count() zero, so a half-built index matches no table's count.
            keys_.clear();
            return false;
        }
        take(r, record);
    }
    finish();
    return true;
}

void RecordsByField::start(long records)
{
    keys_.assign(static_cast<std::size_t>(records) * width(), ' ');
    sequence_.clear();
}

void RecordsByField::take(long recno, const char* record)
{
    keyInto(record, keys_.data() + static_cast<std::size_t>(recno - 1) * width());
}

void RecordsByField::finish()
{
    sequence_ = sortedRecords(keys_.data(), width(), keys_.size() / width());
}

void RecordsByField::set(long recno, const char* record)
{
    const auto r = static_cast<std::uint32_t>(recno);
    const auto less = [this](std::uint32_t a, std::uint32_t b) { return before(a, b); };
    // An append first grows keys_ by one blank slot, and its key is written below. A number beyond
    // count()+1 or below 1 is ignored.
    if (recno == count() + 1) {
        keys_.resize(keys_.size() + width());
    } else if (recno >= 1 && recno <= count()) {
        keyInto(record, scratch_.data());
        // An unchanged key leaves sequence_ alone. Otherwise the entry is found while keys_ still
        // holds the old key, erased, and reinserted once the new key is written.
        if (std::memcmp(scratch_.data(), keyOf(r), width()) == 0)
            return;
        const auto at = std::lower_bound(sequence_.begin(), sequence_.end(), r, less);
        if (at != sequence_.end() && *at == r)
            sequence_.erase(at);
    } else {
        return;
    }
    keyInto(record, keys_.data() + (r - 1) * width());
    sequence_.insert(std::lower_bound(sequence_.begin(), sequence_.end(), r, less), r);
}

std::span<const std::uint32_t> RecordsByField::records(std::string_view text) const
{
    text = runtime::trimmed(text);
    // A trimmed value wider than the field can never be held, so it matches no record.
    if (text.size() > width())
        return {};
    std::string key(text);
    key.resize(width(), ' ');
    struct Less {
        const RecordsByField* self;
        bool operator()(std::uint32_t a, const std::string& k) const
        {
            return std::memcmp(self->keyOf(a), k.data(), self->width()) < 0;
        }
        bool operator()(const std::string& k, std::uint32_t a) const
        {
            return std::memcmp(k.data(), self->keyOf(a), self->width()) < 0;
        }
    };
    const auto [from, to] = std::equal_range(sequence_.begin(), sequence_.end(), key, Less{this});
    return {sequence_.data() + (from - sequence_.begin()), static_cast<std::size_t>(to - from)};
}

}  // namespace store
