/*
 * Keeps an undo journal for changes to table files, so that a change can be rolled back in-process
 * or, after a crash, on the next open. ChangeJournal::append writes each before-image ('R': old
 * record bytes) or length entry ('L': the old end of records and count) and syncs it before the
 * table write it guards, creating the file on first use. undo replays one table's entries newest
 * first and flips their done bytes, and finish marks the whole journal spent. settle and
 * settleFolder read journals left on disk and undo whatever entries are not yet done.
 */
#include "store/change_journal.h"

#include "store/little_endian.h"

#include <algorithm>
#include <cstring>
#include <system_error>

namespace store::change_journal {

namespace {

constexpr char MARK[16] = {'T', 'a', 'r', 'v', 'e', 'l', 'i', 's', ' ', 'c', 'h', 'a', 'n', 'g', 'e', '\0'};
constexpr std::size_t HEAD = 24;       // mark, state byte, padding
constexpr std::size_t STATE_AT = 16;   // 0 open, 1 spent
constexpr std::size_t ENTRY_HEAD = 20; // done, kind, name length, offset, count, size
constexpr const char* SUFFIX = ".change";
constexpr char END_OF_FILE = 0x1A;
constexpr std::uint64_t COUNT_AT = 4;  // the record count in a table's header

// A 32-bit FNV-1a hash; encode and decode use it to tell a whole entry from one torn by a crash.
std::uint32_t checksum(const char* bytes, std::size_t size)
{
    std::uint32_t sum = 2166136261u;
    for (std::size_t i = 0; i < size; ++i) {
        sum ^= static_cast<unsigned char>(bytes[i]);
        sum *= 16777619u;
    }
    return sum;
}

// When equivalent reports an error, as when a path does not exist yet, the lexically normalised
// paths are compared instead.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code error;
    const bool same = std::filesystem::equivalent(a, b, error);
    return error ? a.lexically_normal() == b.lexically_normal() : same;
}

// One entry as it lies in a journal file.
struct Stored {
    std::filesystem::path table;
    char kind = 'R';
    std::uint64_t offset = 0;
    std::uint32_t count = 0;
    std::vector<char> bytes;
    // Lets settleJournal flip this entry's done byte in place, at `at` plus 0.
    std::uint64_t at = 0;  // where the entry starts in the journal
    bool done = false;
};

// Layout: byte 0 done, 1 kind, 2–3 name length, 4–11 offset, 12–15 count, 16–19 byte size, then
// the name, the bytes and a 4-byte checksum.
std::vector<char> encode(const std::string& name, char kind, std::uint64_t offset, std::uint32_t count,
                         const std::vector<char>& bytes)
{
    std::vector<char> out(ENTRY_HEAD + name.size() + bytes.size() + 4);
    out[0] = 0;
    out[1] = kind;
    putLittleEndian(&out[2], name.size(), 2);
    putLittleEndian(&out[4], offset, 8);
    putLittleEndian(&out[12], count, 4);
    putLittleEndian(&out[16], bytes.size(), 4);
    std::memcpy(&out[ENTRY_HEAD], name.data(), name.size());
    if (!bytes.empty())
        std::memcpy(&out[ENTRY_HEAD + name.size()], bytes.data(), bytes.size());
    // The checksum skips byte 0, so marking an entry done never invalidates it: name "a.dbf" with
    // 32 bytes gives 61 bytes, with bytes 1 to 56 covered.
    const std::size_t covered = out.size() - 4 - 1;
    putLittleEndian(&out[out.size() - 4], checksum(&out[1], covered), 4);
    return out;
}

// The whole entries of a journal's bytes; `spent` tells whether it was finished.
std::vector<Stored> decode(const std::vector<char>& journal, const std::filesystem::path& folder, bool& spent)
{
    // A file too short or without the whole 16-byte mark yields no entries and counts as not
    // spent.
    std::vector<Stored> entries;
    spent = false;
    if (journal.size() < HEAD || std::memcmp(journal.data(), MARK, sizeof MARK) != 0)
        return entries;
    spent = journal[STATE_AT] != 0;
    // `at` never passes the size, because an entry is taken only when `total` fits in what
    // remains; entries after the first bad one are never read.
    for (std::size_t at = HEAD; journal.size() - at >= ENTRY_HEAD + 4;) {
        const char* e = &journal[at];
        const std::size_t nameLength = static_cast<std::size_t>(getLittleEndian(e + 2, 2));
        const std::size_t size = static_cast<std::size_t>(getLittleEndian(e + 16, 4));
        const std::size_t total = ENTRY_HEAD + nameLength + size + 4;
        if (total > journal.size() - at ||
            getLittleEndian(e + total - 4, 4) != checksum(e + 1, total - 5) || (e[1] != 'R' && e[1] != 'L'))
            break;  // cut short: the write it guards never began
        Stored s;
        s.done = e[0] != 0;
        s.kind = e[1];
        s.offset = getLittleEndian(e + 4, 8);
        s.count = static_cast<std::uint32_t>(getLittleEndian(e + 12, 4));
        // Only the file name is stored, so the table is looked up in the journal's own folder.
        s.table = folder / std::string(e + ENTRY_HEAD, nameLength);
        s.bytes.assign(e + ENTRY_HEAD + nameLength, e + ENTRY_HEAD + nameLength + size);
        s.at = at;
        entries.push_back(std::move(s));
        at += total;
    }
    return entries;
}

// Puts one entry's bytes back into the table.
bool undoOne(fs::File& table, char kind, std::uint64_t offset, std::uint32_t count, const std::vector<char>& bytes,
             int& osCode)
{
    // A record entry writes the old bytes back over the record at its offset.
    if (kind == 'R')
        return table.writeAt(offset, bytes.data(), bytes.size(), osCode);
    char stored[4];
    putLittleEndian(stored, count, 4);
    // A length entry cuts the file back to the old end of records, writes the end-of-file byte
    // there and restores the 4-byte record count in the header.
    return table.truncate(offset, osCode) && table.writeAt(offset, &END_OF_FILE, 1, osCode) &&
           table.writeAt(COUNT_AT, stored, sizeof stored, osCode);
}

bool readWhole(fs::File& file, std::vector<char>& bytes, int& osCode)
{
    std::uint64_t size = 0;
    if (!file.size(size, osCode))
        return false;
    bytes.resize(static_cast<std::size_t>(size));
    return file.readAt(0, bytes.data(), bytes.size(), osCode) == static_cast<long long>(bytes.size());
}

// Settles one journal for `table`: undoes its entries there, marks them done,
// and removes the journal once nothing is left to undo.
bool settleJournal(fs::File& table, const std::filesystem::path& tablePath, const std::filesystem::path& journalPath,
                   int& osCode)
{
    // Exclusive access keeps other openers from settling or writing the same journal at the same
    // time.
    fs::File journal = fs::File::open(journalPath, fs::Access::ReadWrite, fs::Share::Exclusive, osCode);
    std::vector<char> bytes;
    if (!journal.isOpen() || !readWhole(journal, bytes, osCode))
        return false;
    bool spent = false;
    std::vector<Stored> entries = decode(bytes, journalPath.parent_path(), spent);
    if (!spent) {
        bool mine = false;
        // Newest first, so when one record was changed twice, the oldest image is the last one
        // written back.
        for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
            if (e->done || !sameFile(e->table, tablePath))
                continue;
            if (!undoOne(table, e->kind, e->offset, e->count, e->bytes, osCode))
                return false;
            e->done = mine = true;
        }
        if (mine) {
            const char done = 1;
            // The table is synced before any done byte is written; a crash in between only means
            // the same images are written again next time.
            if (!table.sync(osCode))
                return false;
            for (const Stored& e : entries)
                if (e.done && !journal.writeAt(e.at, &done, 1, osCode))
                    return false;
            if (!journal.sync(osCode))
                return false;
        }
    }
    // Entries for other tables keep the journal on disk, and then the result is true without
    // removing it.
    const bool settled = spent || std::all_of(entries.begin(), entries.end(), [](const Stored& e) { return e.done; });
    journal.close();
    return !settled || fs::removeFile(journalPath, osCode);
}

}  // namespace

bool ChangeJournal::append(Entry entry, int& osCode)
{
    const std::vector<char> bytes =
        encode(entry.table.filename().string(), entry.kind, entry.offset, entry.count, entry.bytes);
    const std::filesystem::path folder = entry.table.parent_path();
    // The journal file is created lazily, on the first entry.
    if (!file_.isOpen()) {
        // A path with no open file means the journal was finished, dropped or lost its head, so it
        // takes no more entries.
        if (!path_.empty()) {
            if (headFailure_ != 0)
                osCode = headFailure_;
            return false;  // undone, finished or without a head: no more entries
        }
        // An error here leaves path_ empty, so the next append tries to create the file again.
        file_ = fs::File::createBeside(folder / "tarvelis", path_, osCode, SUFFIX);
        if (!file_.isOpen()) {
            path_.clear();
            return false;
        }
        char head[HEAD] = {};
        std::memcpy(head, MARK, sizeof MARK);
        if (!file_.writeAt(0, head, HEAD, osCode)) {
            // No entry may follow a head that is not there: the journal goes,
            // and the change takes no more records (path_ stays set).
            headFailure_ = osCode;
            file_.close();
            int ignored = 0;
            fs::removeFile(path_, ignored);
            return false;
        }
        // end_ is where the next entry goes; append and undo assume that entries lie back to back
        // from HEAD.
        end_ = HEAD;
    } else if (!sameFile(folder, path_.parent_path())) {
        osCode = fs::ACCESS_DENIED;  // one change works in one folder
        return false;
    }
    const bool first = entries_.empty();
    // Each entry reaches the disk before its caller changes the table; the first entry also syncs
    // the folder, so the journal's name survives a crash.
    if (!file_.writeAt(end_, bytes.data(), bytes.size(), osCode) || !file_.sync(osCode) ||
        (first && !fs::syncFolder(path_.parent_path(), osCode)))
        return false;
    end_ += bytes.size();
    entries_.push_back(std::move(entry));
    return true;
}

bool ChangeJournal::keepRecord(const std::filesystem::path& table, std::uint64_t offset, const char* bytes,
                               std::size_t size, int& osCode)
{
    Entry e;
    e.table = table;
    e.kind = 'R';
    e.offset = offset;
    e.bytes.assign(bytes, bytes + size);
    return append(std::move(e), osCode);
}

bool ChangeJournal::keepLength(const std::filesystem::path& table, std::uint64_t recordsEnd, std::uint32_t count,
                               int& osCode)
{
    Entry e;
    e.table = table;
    e.kind = 'L';
    e.offset = recordsEnd;
    e.count = count;
    return append(std::move(e), osCode);
}

std::vector<std::filesystem::path> ChangeJournal::tables() const
{
    std::vector<std::filesystem::path> out;
    for (const Entry& e : entries_)
        if (std::none_of(out.begin(), out.end(), [&](const auto& t) { return sameFile(t, e.table); }))
            out.push_back(e.table);
    return out;
}

bool ChangeJournal::finish(int& osCode)
{
    if (!file_.isOpen())
        return path_.empty();  // nothing was written
    const char spent = 1;
    // The spent byte is synced before removal, so a journal that the removal fails to delete is
    // thrown away later rather than undone.
    if (!file_.writeAt(STATE_AT, &spent, 1, osCode) || !file_.sync(osCode))
        return false;
    file_.close();
    int ignored = 0;
    fs::removeFile(path_, ignored);  // a spent journal left behind is removed by the next open
    return true;
}

bool ChangeJournal::undo(fs::File& table, const std::filesystem::path& tablePath, int& osCode)
{
    bool mine = false;
    // The done bytes are not written until every matching entry has been put back and the table
    // synced.
    for (auto e = entries_.rbegin(); e != entries_.rend(); ++e) {
        if (e->undone || !sameFile(e->table, tablePath))
            continue;
        if (!undoOne(table, e->kind, e->offset, e->count, e->bytes, osCode))
            return false;
        mine = true;
    }
    if (!mine)
        return true;
    if (!table.sync(osCode))
        return false;
    // Marked done in the journal too, so that no later open undoes them again.
    std::uint64_t at = HEAD;
    const char done = 1;
    for (Entry& e : entries_) {
        // The size must match encode's layout exactly, or the done byte of every later entry lands
        // at the wrong place.
        const std::uint64_t size = ENTRY_HEAD + e.table.filename().string().size() + e.bytes.size() + 4;
        if (!e.undone && sameFile(e.table, tablePath)) {
            // After finish or drop the file is gone, so only the in-memory flag is set.
            if (file_.isOpen() && !file_.writeAt(at, &done, 1, osCode))
                return false;
            e.undone = true;
        }
        at += size;
    }
    return !file_.isOpen() || file_.sync(osCode);
}

bool ChangeJournal::drop(int& osCode)
{
    // Refuses while any entry is not yet undone, keeping the journal for a later settle.
    if (!std::all_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.undone; }))
        return false;
    if (!file_.isOpen())
        return true;
    file_.close();
    return fs::removeFile(path_, osCode);
}

bool settle(fs::File& table, const std::filesystem::path& tablePath, int& osCode)
{
    // Every journal in the table's folder is checked, and the first failure stops the walk.
    for (const std::filesystem::path& journal : fs::leftovers(tablePath.parent_path(), SUFFIX))
        if (!settleJournal(table, tablePath, journal, osCode))
            return false;
    return true;
}

void settleFolder(const std::filesystem::path& folder)
{
    // Failures are ignored here: an unreadable journal or a table that cannot be opened is left
    // for a later open to settle.
    for (const std::filesystem::path& journalPath : fs::leftovers(folder, SUFFIX)) {
        int osCode = 0;
        fs::File journal = fs::File::open(journalPath, fs::Access::Read, fs::Share::Shared, osCode);
        std::vector<char> bytes;
        if (!journal.isOpen() || !readWhole(journal, bytes, osCode))
            continue;
        journal.close();
        bool spent = false;
        const std::vector<Stored> entries = decode(bytes, journalPath.parent_path(), spent);
        std::vector<std::filesystem::path> tables;
        for (const Stored& e : entries)
            if (!e.done && std::none_of(tables.begin(), tables.end(), [&](const auto& t) { return sameFile(t, e.table); }))
                tables.push_back(e.table);
        // A spent journal, or one whose entries are all done, no longer guards anything and is
        // removed.
        if (spent || tables.empty()) {
            fs::removeFile(journalPath, osCode);
            continue;
        }
        for (const std::filesystem::path& t : tables) {
            // Exclusive access ensures that no other user has the table open while its old bytes
            // are written back.
            fs::File file = fs::File::open(t, fs::Access::ReadWrite, fs::Share::Exclusive, osCode);
            if (file.isOpen())
                settleJournal(file, t, journalPath, osCode);
        }
    }
}

}  // namespace store::change_journal
