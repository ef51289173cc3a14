// One open dBase III table file: its header, its structure and its records.
// Records are read through a small read-ahead window, never the whole file.
#pragma once

#include "store/change_journal.h"
#include "store/field.h"
#include "store/file.h"
#include "store/record_journal.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace store {

// The size of one field descriptor in a table header.
inline constexpr std::size_t kFieldDescriptorSize = 32;

// Reads one field descriptor (kFieldDescriptorSize bytes): the name in upper
// case and trimmed, the type, and the width and decimals as the descriptor
// stores them (a C field's width takes both bytes). False for a type other
// than C, N, L, D. How far a width may be trusted is left to the reader.
bool readFieldDescriptor(const char* descriptor, Field& field);

class Table {
public:
    enum class OpenStatus {
        Opened,
        OsError,      // the file could not be opened (osCode)
        BadHeader,    // short, not version 0x03, or inconsistent lengths
        BadFieldType  // a type letter other than C, N, L, D
    };

    struct OpenResult {
        std::unique_ptr<Table> table;
        OpenStatus status = OpenStatus::OsError;
        int osCode = 0;
    };

    static OpenResult open(const std::filesystem::path& path, bool readOnly, bool shared);

    // The name as opened, and the absolute path (the current folder may change later).
    const std::filesystem::path& name() const { return name_; }
    const std::filesystem::path& path() const { return path_; }
    const std::vector<Field>& fields() const { return fields_; }
    bool readOnly() const { return readOnly_; }
    bool shared() const { return shared_; }
    int recordLength() const { return recordLength_; }
    long recordCount() const { return recordCount_; }
    void setRecordCount(long count) { recordCount_ = count; }
    // Whether the header's count is the count the file's length gives.
    bool countAgrees() const { return storedCount_ == recordCount_; }

    // Reads record `recno` (1-based) into `out` (recordLength bytes).
    bool read(long recno, char* out, int& osCode);
    // Record `recno` where it lies in the read-ahead window, without a copy;
    // valid until the next read or write. Null when it cannot be read in full.
    const char* view(long recno, int& osCode);
    // Every record in the file's order (deleted ones too), read a megabyte at
    // a time past the read-ahead window, each run handed to `each`. False with
    // the OS code (0 when the file is shorter than its count) when a read
    // fails, or when `each` stops it.
    bool eachRun(const std::function<bool(const char* records, long count)>& each, int& osCode);
    // The next read goes to the file: on a table others share, what they have
    // written since the window was read.
    void forgetReadAhead() { windowCount_ = 0; }
    // Writes record `recno`. An appended record is followed by the end-of-file
    // byte, and then the header's count takes it in, so that readers who trust
    // the count see it too (the rest of the header waits for writeHeader);
    // when either write fails the file is cut back to the records before it.
    bool write(long recno, const char* record, bool appended, int& osCode);
    // Writes `count` records (the bytes in `records`) after the last one, with
    // the end-of-file byte, in one write, then the count; the count grows by
    // `count`. A failed write leaves the file as it was.
    bool appendRecords(std::vector<char>& records, long count, int& osCode);
    // Takes the count from the file length again (a shared table others append to).
    bool recount(int& osCode);
    // Header with today's date and the current count, the end-of-file byte after
    // the last record, and the file cut there.
    bool writeHeader(int& osCode);
    bool sync(int& osCode);

    // Puts a file holding only the records that are not marked deleted in the
    // table's place, numbered in their old order. `removed` gets how many went;
    // with none to remove the file is left as it is. Pack and empty first remove
    // what interrupted ones of this table left beside it.
    // `beforeReplace`, when given, runs once it is known that records go and
    // before the table is replaced; false from it stops the pack (its osCode).
    bool pack(long& removed, int& osCode, const std::function<bool(int&)>& beforeReplace = {});
    // Puts a file without records in the table's place.
    bool zap(int& osCode);
    // Writes this table's structure without records into `out`, a new file.
    bool writeEmptyCopy(fs::File& out, int& osCode);
    // Puts the table file at `prepared` (beside this one, made by writeEmptyCopy
    // and filled since) in the table's place in one step and carries on with it.
    bool adopt(const std::filesystem::path& prepared, int& osCode);
    // Writes the table file's bytes into `out` (through the table's own handle,
    // which an exclusive open keeps for itself) as the table stands: the header
    // counting every whole record, the records, the end-of-file byte; synced.
    bool copyFileTo(fs::File& out, int& osCode);

    // From now on every write keeps what it overwrites in `change` first (a
    // change over several records, see change_journal.h); null: writes stand alone.
    // A pack, an empty or an adoption is a step of its own and stays outside.
    void joinChange(change_journal::ChangeJournal* change);
    // Puts back what the change kept of this table, and the count with it.
    bool undoChange(int& osCode);

    bool tryLockAppend() { return file_.tryLockAppend(); }
    void unlockAppend() { file_.unlockAppend(); }

private:
    Table() = default;
    void stampHeader(long count);
    bool keepForChange(long recno, bool appended, int& osCode);
    bool failed(bool done);
    bool writeCount(long count, int& osCode);
    void removeLeftovers() const;
    void cutBackTo(long count);
    bool replaceBy(const std::function<bool(fs::File&, int&)>& fill, int& osCode);
    std::uint64_t recordOffset(long recno) const
    {
        return static_cast<std::uint64_t>(headerLength_) +
               static_cast<std::uint64_t>(recno - 1) * static_cast<std::uint64_t>(recordLength_);
    }

    fs::File file_;
    std::unique_ptr<record_journal::RecordJournal> journal_;  // made by the first journalled write
    std::filesystem::path name_;
    std::filesystem::path path_;
    bool readOnly_ = false;
    bool shared_ = false;
    std::vector<char> header_;  // the whole header as read, descriptors included
    std::vector<Field> fields_;
    int headerLength_ = 0;
    int recordLength_ = 0;
    long recordCount_ = 0;
    long storedCount_ = 0;  // the count the header holds

    std::vector<char> window_;  // read-ahead: records windowFirst_ .. windowFirst_+windowCount_-1
    long windowFirst_ = 0;
    long windowCount_ = 0;
    std::vector<char> scratch_;

    change_journal::ChangeJournal* change_ = nullptr;
    std::set<long> kept_;        // records whose first bytes the change kept
    long changeBase_ = -1;       // the count before the change's first append, -1 before one
};

}  // namespace store
