#include "store/record_journal.h"

#include <cstring>
#include <string>
#include <system_error>
#include <vector>

namespace store::record_journal {

namespace {

constexpr std::uint64_t PAGE = 4096;
constexpr char MARK[16] = {'T', 'a', 'r', 'v', 'e', 'l', 'i', 's', ' ', 'r', 'e', 'c', 'o', 'r', 'd', '\0'};
// Mark, offset (8 bytes), length (4), checksum (4), then the record's bytes.
constexpr std::size_t HEAD = 16 + 8 + 4 + 4;

void put(char* p, std::uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::uint64_t get(const char* p, int bytes)
{
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
    return v;
}

// FNV-1a over the offset, the length and the bytes.
std::uint32_t checksum(const char* from, std::size_t size)
{
    std::uint32_t sum = 2166136261u;
    for (std::size_t i = 0; i < size; ++i) {
        sum ^= static_cast<unsigned char>(from[i]);
        sum *= 16777619u;
    }
    return sum;
}

}  // namespace

bool needed(std::uint64_t offset, std::size_t size)
{
    return size > 0 && offset / PAGE != (offset + size - 1) / PAGE;
}

std::filesystem::path pathFor(const std::filesystem::path& table)
{
    return table.parent_path() / ("." + table.filename().string() + ".record");
}

bool write(const std::filesystem::path& table, std::uint64_t offset, const char* bytes, std::size_t size,
           int& osCode)
{
    std::vector<char> journal(HEAD + size);
    std::memcpy(journal.data(), MARK, sizeof MARK);
    put(&journal[16], offset, 8);
    put(&journal[24], size, 4);
    std::memcpy(journal.data() + HEAD, bytes, size);
    const std::uint32_t sum = checksum(journal.data() + 16, 12) ^ checksum(bytes, size);
    put(&journal[28], sum, 4);
    fs::File file = fs::File::create(pathFor(table), osCode);
    return file.isOpen() && file.writeAt(0, journal.data(), journal.size(), osCode);
}

bool remove(const std::filesystem::path& table, int& osCode)
{
    std::error_code error;
    std::filesystem::remove(pathFor(table), error);
    if (error) {
#ifdef _WIN32
        osCode = error.value();
#else
        osCode = fs::ACCESS_DENIED;
#endif
        return false;
    }
    return true;
}

bool settle(fs::File& table, const std::filesystem::path& tablePath, int& osCode)
{
    const std::filesystem::path path = pathFor(tablePath);
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return true;
    {
        fs::File file = fs::File::open(path, fs::Access::Read, fs::Share::Exclusive, osCode);
        if (!file.isOpen())
            return false;
        std::uint64_t size = 0;
        if (!file.size(size, osCode))
            return false;
        std::vector<char> journal(static_cast<std::size_t>(size));
        if (file.readAt(0, journal.data(), journal.size(), osCode) != static_cast<long long>(journal.size()))
            return false;
        const bool whole = journal.size() >= HEAD && std::memcmp(journal.data(), MARK, sizeof MARK) == 0 &&
                           get(&journal[24], 4) == journal.size() - HEAD &&
                           get(&journal[28], 4) == (checksum(journal.data() + 16, 12) ^
                                                    checksum(journal.data() + HEAD, journal.size() - HEAD));
        std::uint64_t tableSize = 0;
        const std::uint64_t offset = whole ? get(&journal[16], 8) : 0;
        if (whole && table.size(tableSize, osCode) && offset + (journal.size() - HEAD) <= tableSize &&
            !table.writeAt(offset, journal.data() + HEAD, journal.size() - HEAD, osCode))
            return false;
    }
    return remove(tablePath, osCode);
}

}  // namespace store::record_journal
