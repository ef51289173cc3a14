#include "exchange/merge_index.h"

#include "runtime/value.h"
#include "store/file.h"
#include "store/little_endian.h"

#include <algorithm>

namespace exchange::merge {

long SchoolCodes::of(const char* record)
{
    const char* at = record + offset_;
    if (known_ && std::memcmp(at, last_.data(), width_) == 0)
        return code_;
    last_.assign(at, width_);
    known_ = true;
    code_ = static_cast<long>(runtime::parseNumber(std::string_view(at, width_)));
    return code_;
}

bool eachRecordRun(const std::filesystem::path& path, long count, int recordLength,
                   const std::function<bool(const char* records, long count)>& each, int& osCode)
{
    osCode = 0;
    store::fs::File file = store::fs::File::open(path, store::fs::Access::Read, store::fs::Share::Shared, osCode);
    if (!file.isOpen())
        return false;
    char head[12];
    if (file.readAt(0, head, sizeof head, osCode) != static_cast<long long>(sizeof head))
        return false;
    const std::uint64_t headerLength = store::getLittleEndian(head + 8, 2);
    const auto length = static_cast<std::size_t>(recordLength);
    const long perRun = std::max<long>(1, static_cast<long>((std::size_t{1} << 20) / length));
    std::vector<char> run;
    for (long first = 0; first < count; first += perRun) {
        const long n = std::min(perRun, count - first);
        run.resize(static_cast<std::size_t>(n) * length);
        const long long got =
            file.readAt(headerLength + static_cast<std::uint64_t>(first) * length, run.data(), run.size(), osCode);
        if (got != static_cast<long long>(run.size())) {
            if (got >= 0)
                osCode = 0;
            return false;
        }
        if (!each(run.data(), n))
            return false;
    }
    return true;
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
    while (capacity < expected * 2)
        capacity <<= 1;
    slots_.resize(capacity);
    mask_ = capacity - 1;
}

void FlatIndex::place(std::uint64_t hash, int value)
{
    std::size_t i = hash & mask_;
    while (slots_[i].value >= 0)
        i = (i + 1) & mask_;
    slots_[i] = {static_cast<std::uint32_t>(hash >> 32), value};
}

}  // namespace exchange::merge
