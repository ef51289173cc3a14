/*
 * Implements the record journal. begin writes one framed record at the start of the opener's
 * journal file: the mark, the target offset, the length, a checksum, then the bytes. end
 * overwrites the first byte so the mark no longer matches, and the destructor removes the file.
 * settle, run at a writable open, finds the journals left beside the table, replays each one
 * through replay and deletes it. replay treats a missing mark, a wrong length or a wrong checksum
 * as nothing to copy.
 */
#include "store/record_journal.h"

#include "store/little_endian.h"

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
constexpr const char* SUFFIX = ".record";  // of the journal files made by File::createBeside

// FNV-1a over the offset, the length and the record's bytes.
std::uint32_t checksum(const char* offsetAndLength, const char* bytes, std::size_t size)
{
    std::uint32_t sum = 2166136261u;
    const auto add = [&sum](const char* from, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            sum ^= static_cast<unsigned char>(from[i]);
            sum *= 16777619u;
        }
    };
    // The 12 bytes are the offset and length fields, so a record claiming another place or another
    // length fails the check.
    add(offsetAndLength, 12);
    add(bytes, size);
    return sum;
}

// Copies the record of the journal at `path`, when it is whole, into `table`.
bool replay(fs::File& table, const std::filesystem::path& path, int& osCode)
{
    fs::File file = fs::File::open(path, fs::Access::Read, fs::Share::Exclusive, osCode);
    std::uint64_t size = 0;
    if (!file.isOpen() || !file.size(size, osCode))
        return false;
    std::vector<char> journal(static_cast<std::size_t>(size));
    if (file.readAt(0, journal.data(), journal.size(), osCode) != static_cast<long long>(journal.size()))
        return false;
    if (journal.size() < HEAD || std::memcmp(journal.data(), MARK, sizeof MARK) != 0)
        return true;  // spent, or cut short before its mark
    const std::size_t length = static_cast<std::size_t>(getLittleEndian(&journal[24], 4));
    if (length != journal.size() - HEAD ||
        getLittleEndian(&journal[28], 4) != checksum(&journal[16], &journal[HEAD], length))
        return true;  // cut short: the record was not touched yet
    const std::uint64_t offset = getLittleEndian(&journal[16], 8);
    std::uint64_t tableSize = 0;
    if (!table.size(tableSize, osCode))
        return false;
    // A record that would reach past the table's current end is skipped and still counts as
    // success, so settle removes its journal.
    return offset + length > tableSize || table.writeAt(offset, &journal[HEAD], length, osCode);
}

}  // namespace

bool needed(std::uint64_t offset, std::size_t size)
{
    // Example: offset 4090 with size 10 covers bytes 4090 to 4099, which fall in pages 0 and 1, so
    // the write is journaled. Size 0 never is.
    return size > 0 && offset / PAGE != (offset + size - 1) / PAGE;
}

RecordJournal::~RecordJournal()
{
    if (path_.empty())
        return;
    file_.close();
    int ignored = 0;
    fs::removeFile(path_, ignored);
}

bool RecordJournal::begin(std::uint64_t offset, const char* bytes, std::size_t size, int& osCode)
{
    if (!file_.isOpen()) {
        // createBeside fills path_. On failure path_ is cleared so the destructor removes nothing.
        file_ = fs::File::createBeside(table_, path_, osCode, SUFFIX);
        if (!file_.isOpen()) {
            path_.clear();
            return false;
        }
    }
    std::vector<char> journal(HEAD + size);
    std::memcpy(journal.data(), MARK, sizeof MARK);
    putLittleEndian(&journal[16], offset, 8);
    putLittleEndian(&journal[24], size, 4);
    putLittleEndian(&journal[28], checksum(&journal[16], bytes, size), 4);
    std::memcpy(journal.data() + HEAD, bytes, size);
    return file_.writeAt(0, journal.data(), journal.size(), osCode);
}

bool RecordJournal::end(int& osCode)
{
    // Spoiling the first mark byte is enough, because replay compares the whole mark and treats
    // any mismatch as spent.
    const char spent = '\0';
    return file_.writeAt(0, &spent, 1, osCode);
}

bool settle(fs::File& table, const std::filesystem::path& tablePath, int& osCode)
{
    for (const std::filesystem::path& journal :
         fs::leftovers(tablePath.parent_path(), SUFFIX, tablePath.filename().string()))
        if (!replay(table, journal, osCode) || !fs::removeFile(journal, osCode))
            return false;
    return true;
}

}  // namespace store::record_journal
