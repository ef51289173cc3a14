/*
 * Reads and writes a dBase III table: a file that starts with the version byte 0x03, a 32-byte
 * header and field descriptors, followed by fixed-length records whose first byte is the deleted
 * mark, with a 0x1A byte after the last record. open checks the header and descriptors and takes
 * the record count from the file's length. view, read and eachRun read records through a window or
 * in large runs. write and appendRecords add the end byte and the header count, cutting the file
 * back when they fail, and keep before-images in a change joined by joinChange. pack and zap build
 * a new file beside the table and swap it in through replaceBy.
 */
#include "store/table.h"

#include "store/little_endian.h"
#include "store/runtime_types.h"
#include "runtime/text.h"

#include <algorithm>
#include <cstring>
#include <system_error>

namespace store {

namespace {
// The only version byte open accepts, and the one stampHeader and writeEmptyCopy write.
constexpr unsigned char VERSION = 0x03;
constexpr char HEADER_END = 0x0D;
constexpr char END_OF_FILE = 0x1A;
constexpr std::size_t HEADER_SIZE = 32;
constexpr std::size_t DESCRIPTOR_SIZE = kFieldDescriptorSize;
// The size of view's read-ahead window and of pack's write chunks; copyFileTo reads sixteen of
// these at a time.
constexpr std::size_t WINDOW_BYTES = 64 * 1024;
// A walk of the whole table reads this much at a time.
constexpr std::size_t RUN_BYTES = 1 << 20;

constexpr std::size_t COUNT_AT = 4;  // the record count in the header

// Two little-endian bytes read as an unsigned value: the header and record lengths at offsets 8
// and 10.
unsigned u16(const char* p)
{
    return static_cast<unsigned>(getLittleEndian(p, 2));
}

// Four little-endian bytes read as unsigned: the record count the header stores at offset 4.
long get32(const char* p)
{
    return static_cast<long>(static_cast<std::uint32_t>(getLittleEndian(p, 4)));
}

void put32(char* p, std::uint32_t v)
{
    putLittleEndian(p, v, 4);
}

// Reads the descriptors up to the 0x0D byte or the header length, whichever
// comes first: descriptors that fill the header exactly need no terminator.
// Bytes short of a descriptor before the header length, with no 0x0D, are
// damage. The status says when the descriptors are not usable.
Table::OpenStatus readFields(const std::vector<char>& header, int recordLength, std::vector<Field>& fields)
{
    bool ended = false;
    // Byte 0 of every record is the deleted mark, so the first field starts at 1; fields of widths
    // 10 and 5 get offsets 1 and 11, and offset ends at 16.
    int offset = 1;
    for (std::size_t pos = HEADER_SIZE;; pos += DESCRIPTOR_SIZE) {
        // Reaching the header length exactly counts as a proper end, the same as the 0x0D byte.
        if (pos == header.size() || header[pos] == HEADER_END) {
            ended = true;
            break;
        }
        // A partial descriptor with no terminator leaves ended false, so the header is refused
        // below.
        if (pos + DESCRIPTOR_SIZE > header.size())
            break;
        Field f;
        if (!readFieldDescriptor(header.data() + pos, f))
            return Table::OpenStatus::BadFieldType;
        // Widths other programs write wrong where the type fixes them.
        if (f.type == 'L')
            f.width = 1;
        else if (f.type == 'D' && f.width != 3 && f.width != 4)
            f.width = 8;
        // A width of zero is left only when the descriptor gave one, such as a 'C' field with both
        // width bytes zero.
        if (f.width == 0)
            return Table::OpenStatus::BadHeader;
        f.offset = offset;
        offset += f.width;
        fields.push_back(std::move(f));
    }
    // Records longer than their fields are accepted; fields running past the record length are
    // not.
    if (!ended || fields.empty() || offset > recordLength)
        return Table::OpenStatus::BadHeader;
    return Table::OpenStatus::Opened;
}
}  // namespace

// The name is up to 11 bytes, ending early at a NUL byte, then upper-cased and trimmed. For 'C',
// bytes 16 and 17 form a 16-bit width (44 and 1 give 300); for 'N' they are width and decimals.
// Any other type fails.
bool readFieldDescriptor(const char* d, Field& f)
{
    f = Field{};
    for (int i = 0; i < 11 && d[i] != '\0'; ++i)
        f.name += runtime::upperCase(d[i]);
    f.name = std::string(runtime::trimmed(f.name));
    f.type = d[11];
    const int low = static_cast<unsigned char>(d[16]);
    const int high = static_cast<unsigned char>(d[17]);
    switch (f.type) {
    case 'C':
        f.width = low + 256 * high;
        return true;
    case 'N':
        f.width = low;
        f.decimals = high;
        return true;
    case 'L':
    case 'D':
        f.width = low;
        return true;
    default:
        return false;
    }
}

// The journals are settled only on a writable open, and before the header is read, so the header
// comes from the settled file.
Table::OpenResult Table::open(const std::filesystem::path& path, bool readOnly, bool shared)
{
    OpenResult result;
    std::unique_ptr<Table> t(new Table);
    t->name_ = path;
    std::error_code ec;
    // If the path cannot be made absolute, the given path is used as it is.
    t->path_ = std::filesystem::absolute(path, ec);
    if (ec)
        t->path_ = path;
    t->readOnly_ = readOnly;
    t->shared_ = shared;
    t->file_ = fs::File::open(t->path_, readOnly ? fs::Access::Read : fs::Access::ReadWrite,
                              shared ? fs::Share::Shared : fs::Share::Exclusive, result.osCode);
    if (!t->file_.isOpen() ||
        (!readOnly && (!record_journal::settle(t->file_, t->path_, result.osCode) ||
                       !change_journal::settle(t->file_, t->path_, result.osCode)))) {
        result.status = OpenStatus::OsError;
        return result;
    }
    // Set before the checks, so every early return below reports BadHeader; failed reads also
    // leave their osCode.
    result.status = OpenStatus::BadHeader;
    std::uint64_t length = 0;
    if (!t->file_.size(length, result.osCode) || length < HEADER_SIZE)
        return result;
    t->header_.resize(HEADER_SIZE);
    if (t->file_.readAt(0, t->header_.data(), HEADER_SIZE, result.osCode) !=
        static_cast<long long>(HEADER_SIZE))
        return result;
    if (static_cast<unsigned char>(t->header_[0]) != VERSION)
        return result;
    t->headerLength_ = static_cast<int>(u16(&t->header_[8]));
    t->recordLength_ = static_cast<int>(u16(&t->header_[10]));
    // The header needs room for the 32 bytes plus the terminator, and a record needs its mark plus
    // at least one byte.
    if (t->headerLength_ < static_cast<int>(HEADER_SIZE + 1) ||
        static_cast<std::uint64_t>(t->headerLength_) > length || t->recordLength_ < 2)
        return result;
    t->header_.resize(static_cast<std::size_t>(t->headerLength_));
    const std::size_t rest = t->header_.size() - HEADER_SIZE;
    if (t->file_.readAt(HEADER_SIZE, t->header_.data() + HEADER_SIZE, rest, result.osCode) !=
        static_cast<long long>(rest))
        return result;
    result.status = readFields(t->header_, t->recordLength_, t->fields_);
    if (result.status != OpenStatus::Opened)
        return result;
    // The count is taken from the file length: a record cut short does not count.
    t->recordCount_ = static_cast<long>((length - static_cast<std::uint64_t>(t->headerLength_)) /
                                        static_cast<std::uint64_t>(t->recordLength_));
    // Kept apart from recordCount_ because the header's count may lag behind the file's length.
    t->storedCount_ = get32(&t->header_[4]);
    // One byte more than a record, so write can add the end byte after an appended record.
    t->scratch_.resize(static_cast<std::size_t>(t->recordLength_) + 1);
    result.table = std::move(t);
    return result;
}

bool Table::read(long recno, char* out, int& osCode)
{
    // The failure code comes from view: an OS code, or 0 when the file holds no such whole record.
    const char* record = view(recno, osCode);
    if (!record)
        return false;
    std::memcpy(out, record, static_cast<std::size_t>(recordLength_));
    return true;
}

// The pointer returned points into window_ and stays valid only until a later view reloads the
// window. With 100-byte records, 655 fit in a window; asking for 700 just past a window, out of
// 1000 records, reads 301, and asking for 50 just before one reads records 1 to 50.
const char* Table::view(long recno, int& osCode)
{
    const auto length = static_cast<std::size_t>(recordLength_);
    if (recno < windowFirst_ || recno >= windowFirst_ + windowCount_) {
        // A walk in file order reads ahead (or behind, walking backwards); a
        // jump, such as a step in key order, reads the one record.
        const long fits = std::max<long>(1, static_cast<long>(WINDOW_BYTES / length));
        long first = recno;
        long wanted = 1;
        if (windowCount_ > 0 && recno == windowFirst_ + windowCount_) {
            wanted = std::min(fits, recordCount_ - recno + 1);
        } else if (windowCount_ > 0 && recno == windowFirst_ - 1) {
            wanted = std::min(fits, recno);
            first = recno - wanted + 1;
        }
        // A record past recordCount_ makes wanted zero or less; at least the asked record is read.
        wanted = std::max<long>(1, wanted);
        window_.resize(static_cast<std::size_t>(wanted) * length);
        // Cleared before reading, so a failed read leaves no stale window behind.
        windowCount_ = 0;
        const long long got = file_.readAt(recordOffset(first), window_.data(), window_.size(), osCode);
        // The read must reach at least the asked record; a short read that is not an OS error
        // returns with osCode 0.
        if (got < static_cast<long long>(static_cast<std::size_t>(recno - first + 1) * length)) {
            if (got >= 0)
                osCode = 0;
            return nullptr;
        }
        windowFirst_ = first;
        // Only whole records are kept, so a read cut short at the file's end keeps fewer than
        // wanted.
        windowCount_ = static_cast<long>(static_cast<std::size_t>(got) / length);
    }
    return window_.data() + static_cast<std::size_t>(recno - windowFirst_) * length;
}

bool Table::eachRun(const std::function<bool(const char* records, long count)>& each, int& osCode)
{
    osCode = 0;
    const auto length = static_cast<std::size_t>(recordLength_);
    // With 100-byte records, a run holds 10485 records. Runs bypass the window.
    const long perRun = std::max<long>(1, static_cast<long>(RUN_BYTES / length));
    std::vector<char> run;
    for (long first = 1; first <= recordCount_; first += perRun) {
        const long n = std::min(perRun, recordCount_ - first + 1);
        run.resize(static_cast<std::size_t>(n) * length);
        const long long got = file_.readAt(recordOffset(first), run.data(), run.size(), osCode);
        // A short run fails with osCode 0 when the OS reported no error; a receiver returning
        // false also ends the walk with false.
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

// The order is: keep the before-image, begin the journal, write, end the journal, then write the
// new count. An appended record goes out with 0x1A after it, and its count is recno.
bool Table::write(long recno, const char* record, bool appended, int& osCode)
{
    const auto length = static_cast<std::size_t>(recordLength_);
    std::memcpy(scratch_.data(), record, length);
    std::size_t size = length;
    if (appended)
        scratch_[size++] = END_OF_FILE;
    // An appended record cut short lies past the count and does not count; a
    // record rewritten in place across a page boundary goes behind a journal.
    const std::uint64_t offset = recordOffset(recno);
    const bool journalled = !appended && record_journal::needed(offset, size);
    if (journalled && !journal_)
        journal_ = std::make_unique<record_journal::RecordJournal>(path_);
    if (!keepForChange(recno, appended, osCode) ||
        (journalled && !journal_->begin(offset, scratch_.data(), size, osCode)) ||
        !file_.writeAt(offset, scratch_.data(), size, osCode) || (journalled && !journal_->end(osCode)) ||
        (appended && !writeCount(recno, osCode))) {
        // A failed append cuts the file back to the records before it, with the end byte.
        if (appended)
            cutBackTo(recno - 1);
        return failed(false);
    }
    // The window gets the new bytes too, so a later view sees them.
    if (recno >= windowFirst_ && recno < windowFirst_ + windowCount_)
        std::memcpy(window_.data() + static_cast<std::size_t>(recno - windowFirst_) * length, record,
                    length);
    return true;
}

// records holds count records; the 0x1A byte is added only for the write and then removed, so the
// caller's vector comes back as it was.
bool Table::appendRecords(std::vector<char>& records, long count, int& osCode)
{
    // The first append of a change records the old length, so undoing it cuts the file back.
    if (change_ && changeBase_ < 0) {
        if (!change_->keepLength(path_, recordOffset(recordCount_ + 1), static_cast<std::uint32_t>(recordCount_),
                                 osCode))
            return failed(false);
        changeBase_ = recordCount_;
    }
    records.push_back(END_OF_FILE);
    const bool written = file_.writeAt(recordOffset(recordCount_ + 1), records.data(), records.size(), osCode) &&
                         writeCount(recordCount_ + count, osCode);
    records.pop_back();
    if (!written) {
        cutBackTo(recordCount_);
        return failed(false);
    }
    recordCount_ += count;
    return true;
}

// header_ and storedCount_ change only when the write succeeds; a failed write is followed by the
// old four bytes from header_, whose own error is ignored.
bool Table::writeCount(long count, int& osCode)
{
    char stored[4];
    put32(stored, static_cast<std::uint32_t>(count));
    if (file_.writeAt(COUNT_AT, stored, sizeof stored, osCode)) {
        std::copy(stored, stored + sizeof stored, header_.begin() + COUNT_AT);
        storedCount_ = count;
        return true;
    }
    int ignored = 0;
    file_.writeAt(COUNT_AT, header_.data() + COUNT_AT, sizeof stored, ignored);
    return false;
}

// After a failed append: the records before it, the end-of-file byte, and the
// file cut there, as it was. Cutting needs no room on the disk and the one byte
// goes where the cut made room.
void Table::cutBackTo(long count)
{
    int ignored = 0;
    const std::uint64_t end = recordOffset(count + 1);
    if (file_.truncate(end, ignored))
        file_.writeAt(end, &END_OF_FILE, 1, ignored);
    windowCount_ = 0;
}

// A file shorter than its header leaves the count unchanged; the window is dropped either way.
bool Table::recount(int& osCode)
{
    std::uint64_t length = 0;
    if (!file_.size(length, osCode))
        return false;
    if (length >= static_cast<std::uint64_t>(headerLength_))
        recordCount_ = static_cast<long>((length - static_cast<std::uint64_t>(headerLength_)) /
                                         static_cast<std::uint64_t>(recordLength_));
    windowCount_ = 0;
    return true;
}

// Touches only the first 12 bytes of header_: the date with the year as an offset from 1900
// clamped to one byte, then the count, header length and record length in little-endian order.
void Table::stampHeader(long count)
{
    const Date today = Clock::today();
    header_[0] = static_cast<char>(VERSION);
    header_[1] = static_cast<char>(std::clamp(today.year - 1900, 0, 255));
    header_[2] = static_cast<char>(today.month);
    header_[3] = static_cast<char>(today.day);
    put32(&header_[4], static_cast<std::uint32_t>(count));
    header_[8] = static_cast<char>(headerLength_ & 0xFF);
    header_[9] = static_cast<char>((headerLength_ >> 8) & 0xFF);
    header_[10] = static_cast<char>(recordLength_ & 0xFF);
    header_[11] = static_cast<char>((recordLength_ >> 8) & 0xFF);
}

// After the header, the end byte goes right after the last whole record and the file is cut one
// byte later, so anything past it is dropped.
bool Table::writeHeader(int& osCode)
{
    stampHeader(recordCount_);
    const std::uint64_t end = recordOffset(recordCount_ + 1);
    if (!file_.writeAt(0, header_.data(), HEADER_SIZE, osCode))
        return failed(false);
    storedCount_ = recordCount_;
    return failed(file_.writeAt(end, &END_OF_FILE, 1, osCode) && file_.truncate(end + 1, osCode));
}

bool Table::sync(int& osCode)
{
    return failed(file_.sync(osCode));
}

// Passes the result through; false also marks the joined change as failed, so every failing path
// that returns through it is recorded there.
bool Table::failed(bool done)
{
    if (!done && change_)
        change_->markFailed();
    return done;
}

// Each record's before-image is kept once per change (kept_). Records past changeBase_ were
// appended during the change, so they have no earlier state to keep.
bool Table::keepForChange(long recno, bool appended, int& osCode)
{
    if (!change_)
        return true;
    if (appended) {
        if (changeBase_ >= 0)
            return true;
        // The records before this one are all the table held when the change began.
        if (!change_->keepLength(path_, recordOffset(recno), static_cast<std::uint32_t>(recno - 1), osCode))
            return false;
        changeBase_ = recno - 1;
        return true;
    }
    if ((changeBase_ >= 0 && recno > changeBase_) || kept_.count(recno) != 0)
        return true;
    std::vector<char> before(static_cast<std::size_t>(recordLength_));
    if (file_.readAt(recordOffset(recno), before.data(), before.size(), osCode) !=
        static_cast<long long>(before.size())) {
        // A short read without an OS code reports 30 (read fault).
        if (osCode == 0)
            osCode = 30;  // read fault
        return false;
    }
    if (!change_->keepRecord(path_, recordOffset(recno), before.data(), before.size(), osCode))
        return false;
    kept_.insert(recno);
    return true;
}

// Joining starts afresh: no kept records and no recorded length; nullptr leaves any change.
void Table::joinChange(change_journal::ChangeJournal* change)
{
    change_ = change;
    kept_.clear();
    changeBase_ = -1;
}

bool Table::undoChange(int& osCode)
{
    change_journal::ChangeJournal* change = change_;
    // Detached before the undo, so failed() marks nothing while the change is being undone.
    joinChange(nullptr);
    if (!change || !change->undo(file_, path_, osCode))
        return false;
    windowCount_ = 0;
    if (!recount(osCode))
        return false;
    // After an undo, the header count and the file's length are taken to agree.
    storedCount_ = recordCount_;
    return true;
}

// fill writes the whole new file into a temporary file beside the table; if fill or the swap
// fails, the temporary file is closed and removed.
bool Table::replaceBy(const std::function<bool(fs::File&, int&)>& fill, int& osCode)
{
    std::filesystem::path tempPath;
    fs::File temp = fs::File::createBeside(path_, tempPath, osCode);
    if (!temp.isOpen())
        return false;
    if (!fill(temp, osCode) || !file_.replaceWith(std::move(temp), tempPath, path_, osCode)) {
        temp.close();
        std::error_code ignored;
        std::filesystem::remove(tempPath, ignored);
        return false;
    }
    // The window is dropped because the file's contents are now different.
    windowCount_ = 0;
    return true;
}

void Table::removeLeftovers() const
{
    fs::removeLeftovers(path_.parent_path(), path_.filename().string());
}

bool Table::pack(long& removed, int& osCode, const std::function<bool(int&)>& beforeReplace)
{
    removeLeftovers();
    removed = 0;
    // A first pass only counts records marked '*'; when there are none, the file is left
    // untouched.
    for (long r = 1; r <= recordCount_; ++r) {
        if (!read(r, scratch_.data(), osCode))
            return false;
        if (scratch_[0] == '*')
            ++removed;
    }
    if (removed == 0)
        return true;
    // beforeReplace may refuse the pack; it then reports nothing removed.
    if (beforeReplace && !beforeReplace(osCode)) {
        removed = 0;
        return false;
    }
    const long kept = recordCount_ - removed;
    const auto length = static_cast<std::size_t>(recordLength_);
    const bool done = replaceBy(
        [&](fs::File& out, int& err) {
            // Live records are read from the old file inside fill, before the swap, and written in
            // chunks of at least WINDOW_BYTES, then the final chunk with the end byte.
            stampHeader(kept);
            if (!out.writeAt(0, header_.data(), header_.size(), err))
                return false;
            std::vector<char> chunk;
            chunk.reserve(WINDOW_BYTES + length + 1);
            std::uint64_t at = static_cast<std::uint64_t>(headerLength_);
            for (long r = 1; r <= recordCount_; ++r) {
                if (!read(r, scratch_.data(), err))
                    return false;
                if (scratch_[0] == '*')
                    continue;
                chunk.insert(chunk.end(), scratch_.data(), scratch_.data() + length);
                if (chunk.size() >= WINDOW_BYTES) {
                    if (!out.writeAt(at, chunk.data(), chunk.size(), err))
                        return false;
                    at += chunk.size();
                    chunk.clear();
                }
            }
            chunk.push_back(END_OF_FILE);
            return out.writeAt(at, chunk.data(), chunk.size(), err);
        },
        osCode);
    if (done)
        recordCount_ = storedCount_ = kept;
    else
        removed = 0;
    return done;
}

bool Table::zap(int& osCode)
{
    removeLeftovers();
    const bool done = replaceBy(
        [&](fs::File& out, int& err) {
            // An empty table: the header with a count of zero, followed only by the end byte.
            stampHeader(0);
            return out.writeAt(0, header_.data(), header_.size(), err) &&
                   out.writeAt(header_.size(), &END_OF_FILE, 1, err);
        },
        osCode);
    if (done)
        recordCount_ = storedCount_ = 0;
    return done;
}

bool Table::writeEmptyCopy(fs::File& out, int& osCode)
{
    // A copy of header_ with the date set and the count zeroed, so this table's own header stays
    // as it is.
    std::vector<char> header = header_;
    const Date today = Clock::today();
    header[0] = static_cast<char>(VERSION);
    header[1] = static_cast<char>(std::clamp(today.year - 1900, 0, 255));
    header[2] = static_cast<char>(today.month);
    header[3] = static_cast<char>(today.day);
    put32(&header[4], 0);
    return out.writeAt(0, header.data(), header.size(), osCode) &&
           out.writeAt(header.size(), &END_OF_FILE, 1, osCode);
}

bool Table::adopt(const std::filesystem::path& prepared, int& osCode)
{
    fs::File replacement = fs::File::openPrepared(prepared, osCode);
    if (!replacement.isOpen() || !file_.replaceWith(std::move(replacement), prepared, path_, osCode))
        return false;
    // The count comes from the new file's length, using the header and record lengths this table
    // already has.
    return recount(osCode);
}

bool Table::copyFileTo(fs::File& out, int& osCode)
{
    // The table as this program knows it: a count the header lags behind (a
    // process killed between a record and its count) is the count the next
    // close writes, and what lies past the last whole record is left out.
    const std::uint64_t end = recordOffset(recordCount_ + 1);
    // Reading up to end leaves out any partial record; the first block holds the header, so its
    // count is patched there.
    std::vector<char> block(WINDOW_BYTES * 16);
    for (std::uint64_t at = 0; at < end;) {
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), end - at));
        const long long got = file_.readAt(at, block.data(), wanted, osCode);
        if (got < 0)
            return false;
        if (static_cast<std::size_t>(got) < wanted) {
            // A file shorter than its counted records fails with ACCESS_DENIED in place of an OS
            // code.
            osCode = fs::ACCESS_DENIED;  // the file is shorter than its records: nothing whole to copy
            return false;
        }
        if (at == 0)
            put32(&block[4], static_cast<std::uint32_t>(recordCount_));
        if (!out.writeAt(at, block.data(), wanted, osCode))
            return false;
        at += wanted;
    }
    return out.writeAt(end, &END_OF_FILE, 1, osCode) && out.sync(osCode);
}

}  // namespace store
