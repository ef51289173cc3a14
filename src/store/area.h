// A work area in use: one open table, its current record and record buffer,
// its filter and its controlling order.
#pragma once

#include "store/field_codec.h"
#include "store/list_places.h"
#include "store/order.h"
#include "store/records_by_field.h"
#include "store/table.h"
#include "store/workspace.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace store {

class Area {
public:
    Area(Workspace& ws, int number, std::string alias, std::unique_ptr<Table> table);

    // The current area of `ws`, nullptr when it is free.
    static Area* currentOf(Workspace& ws) { return ws.area(ws.current_); }

    int number() const { return number_; }
    const std::string& alias() const { return alias_; }
    Table& table() { return *table_; }
    const Table& table() const { return *table_; }
    const std::vector<Field>& fields() const { return table_->fields(); }
    // The table's fields as the walks read them: its structure never changes
    // while it is open.
    int fieldCount() const { return fieldCount_; }
    const Field& field(int index) const { return fieldAt_[index]; }

    // 0-based field index by name (any case), -1 when absent.
    int fieldIndex(std::string_view name) const;
    Value get(int index) const { return fieldValue(field(index), buffer_.data()); }
    void getInto(int index, Value& into) const { fieldValueInto(field(index), buffer_.data(), into); }
    std::string_view bytes(int index) const
    {
        const Field& f = field(index);
        return {buffer_.data() + f.offset, static_cast<std::size_t>(f.width)};
    }
    enum class Put { Done, AtEnd, TypeMismatch, TooWide };
    Put put(int index, const Value& value);

    long recno() const { return recno_; }
    long recordCount() const { return table_->recordCount(); }
    bool atEnd() const { return recno_ > recordCount(); }
    bool bof = false, eof = false, found = false;
    bool deleted() const { return !atEnd() && buffer_[0] == '*'; }
    // Every field of the current record holds only spaces.
    bool blank() const;
    void markDeleted(bool on);

    // Writes a changed or appended record and brings the order up to date.
    // False (after the failure was raised) when it could not be written.
    bool flush();
    // Writes what is pending and the header when its count is wrong, and
    // commits the file to disk when anything was written since the last commit.
    void commit();
    // Commits, then lets go of the append lock and the order.
    void close();

    void goTop();
    void goBottom();
    void goTo(long recno);
    void skip(long n);
    void append();
    // Writes `count` whole records (the bytes in `records`) after the last one
    // and stands on the last of them. False (after the failure was raised) when
    // they could not be written.
    bool appendRecords(std::vector<char>& records, long count);
    // After a pack or an empty: the order rebuilt from the file.
    void afterRewrite();
    // A change being undone: the record typed into the buffer is dropped.
    void dropPending();
    // After a change was undone: the current record read again, the order rebuilt.
    void afterUndo();

    bool passesFilter();
    Condition filter;
    std::string filterText;
    // The filter's key (workspace.h, FilterKey): the 0-based field, -1 for none.
    void setFilterKey(int field, std::function<std::string()> text);

    // Orders
    // Builds the order, writes it into the (just created) index file and goes to the top.
    // `visit`, when given, sees every record's bytes on the way.
    void buildOrder(fs::File indexFile, std::filesystem::path indexPath, std::string keyText,
                    KeyExpression key, int keyField, const std::function<void(long, const char*)>& visit = {});
    const std::filesystem::path& orderPath() const { return orderPath_; }
    void clearOrder();
    Order* order() { return order_.get(); }
    const std::string& orderKeyText() const { return orderKeyText_; }
    bool seek(const Value& key);
    bool seekLike(std::string_view text, bool pastLeadingBlanks);
    Value currentKey();

    bool holdsAppendLock = false;

    // The walk that builds an order learns the records by the 0-based field
    // `field` too (records_by_field.h); -1: by none.
    void learnRecordsBy(int field) { learnField_ = field; }
    // Whether a record of the table is marked deleted: known from the marks
    // a list or an order learned, else learned by a walk over the file.
    // False (the failure raised) when a record could not be read.
    bool holdsDeleted();

    // The rows of a list over the area in its order without a filter (records
    // hidden by SET DELETED left out), known without walking the records:
    // false when they cannot be, as under a filter or on a table others share.
    bool listable();
    long listRows();
    long listRecordAt(long row);  // 0 past the end
    long listRowOf(long recno);   // -1 when the record is not listed

private:
    // A seek's last step: positioned on the record loaded (found), or at the
    // end of the table (not found). Gives `hit`.
    bool seekEnded(bool hit);

    // Reads every record's deletion mark in record order and hands it to
    // `each` (false from it ends the walk early). False, the failure raised
    // and the marks forgotten, when a record could not be read.
    bool walkMarks(const std::function<bool(long recno, bool deleted)>& each);

    // While a walk runs, the only records it can find visible: those the
    // filter's key names, in the sequence the area walks (its order's, or
    // record order), on a table held here alone. Set by a Narrowing at the
    // start of each walk.
    class Narrowing;
    bool narrow();
    bool walkedBefore(std::uint32_t a, std::uint32_t b) const;
    bool narrowed_ = false;
    std::span<const std::uint32_t> walkable_;
    std::vector<std::uint32_t> inOrder_;  // the key's records in the order's sequence
    int filterKeyField_ = -1;
    std::function<std::string()> filterKeyText_;
    std::unique_ptr<RecordsByField> byField_;
    int learnField_ = -1;

    bool load(long recno);
    // At the start of each move: a table others share is read afresh, so the
    // move sees what they have written since (within one move, records read
    // ahead serve the steps over records that are not visible).
    void freshen()
    {
        if (table_->shared())
            table_->forgetReadAhead();
    }
    void toEndPosition();
    bool visible();
    long first() const;
    long last() const;
    long next(long recno) const;
    long previous(long recno) const;
    void keyOfBuffer(char* out);
    void fillOrder(const std::function<void(long, const char*)>& visit = {});
    // Makes this area current while a condition or key of the caller runs.
    template <class F>
    auto asCurrent(F&& f);

    Workspace& ws_;
    int number_;
    std::string alias_;
    std::unique_ptr<Table> table_;
    const Field* fieldAt_;
    int fieldCount_;
    std::vector<char> buffer_;
    long recno_ = 1;
    bool changed_ = false;
    bool appended_ = false;
    bool headerDirty_ = false;
    bool wrote_ = false;

    std::unique_ptr<Order> order_;
    std::filesystem::path orderPath_;
    std::string orderKeyText_;
    KeyExpression orderKey_;
    int orderField_ = -1;
    std::vector<char> keyScratch_;
    ListPlaces places_;

    long listSize() const;
    long placeOf(long recno) const;  // -1 when the record has no place
};

}  // namespace store
