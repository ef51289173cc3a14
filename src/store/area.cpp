/*
 * An area holds one open table, one record buffer and the position in it. Every move first flushes
 * the buffer's pending change, then loads records and keeps the first that is visible, meaning not
 * hidden as deleted and passing the filter. Records are walked in record-number order, in the
 * order's sequence when one is built, or over a narrowed list of one key's records for the length
 * of a single move. Alongside the table the area keeps the deletion marks (`places_`), the records
 * by one field's value (`byField_`) and the order, and each write through `flush` updates all
 * three.
 */
#include "store/area.h"

#include "runtime/text.h"
#include "store/raise.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace store {

namespace {
void raiseReadError(const Table& t, int osCode)
{
    raiseStore(gen::READ, "DBFNTX", 1010, {.fileName = t.name().string(), .osCode = osCode});
}

void raiseWriteError(const Table& t, int osCode)
{
    raiseStore(gen::WRITE, "DBFNTX", 1011, {.fileName = t.name().string(), .osCode = osCode});
}
}  // namespace

// Filter and key expressions read fields through the workspace's current area, so they are run
// with this area current; the Restore object puts the previous area back even when `f` throws.
template <class F>
auto Area::asCurrent(F&& f)
{
    struct Restore {
        Workspace& ws;
        int previous;
        ~Restore() { ws.current_ = previous; }
    } restore{ws_, ws_.current_};
    ws_.current_ = number_;
    return f();
}

Area::Area(Workspace& ws, int number, std::string alias, std::unique_ptr<Table> table)
    : ws_(ws),
      number_(number),
      alias_(std::move(alias)),
      table_(std::move(table)),
      fieldAt_(table_->fields().data()),
      fieldCount_(static_cast<int>(table_->fields().size()))
{
    // A new area stands at the end position, one past the last record, with a blank buffer, until
    // a move loads a record.
    buffer_.assign(static_cast<std::size_t>(table_->recordLength()), ' ');
    recno_ = recordCount() + 1;
    // A header whose count disagrees with the file (a run that ended between a
    // record and its count) is repaired by the next header write. A table
    // others share may be growing: its count is theirs to write.
    headerDirty_ = !table_->readOnly() && !table_->shared() && !table_->countAgrees();
}

// Blanks around the name are ignored and case does not matter; the first field that matches gives
// its index, and no match gives -1.
int Area::fieldIndex(std::string_view name) const
{
    while (!name.empty() && name.front() == ' ')
        name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    const auto& fs = fields();
    for (std::size_t i = 0; i < fs.size(); ++i)
        if (runtime::sameIgnoringCase(fs[i].name, name))
            return static_cast<int>(i);
    return -1;
}

// Only the buffer changes; `changed_` makes the next flush write it. At the end position there is
// no record, so nothing is put.
Area::Put Area::put(int index, const Value& value)
{
    if (atEnd())
        return Put::AtEnd;
    switch (putField(fields()[static_cast<std::size_t>(index)], buffer_.data(), value)) {
    case FieldPut::TypeMismatch:
        return Put::TypeMismatch;
    case FieldPut::TooWide:
        return Put::TooWide;
    default:
        changed_ = true;
        return Put::Done;
    }
}

// Byte 0 is the deletion mark, so a deleted record whose fields are all blanks still counts as
// blank.
bool Area::blank() const
{
    return !atEnd() && std::all_of(buffer_.begin() + 1, buffer_.end(), [](char c) { return c == ' '; });
}

void Area::markDeleted(bool on)
{
    if (atEnd())
        return;
    buffer_[0] = on ? '*' : ' ';
    changed_ = true;
}

// Writes the buffer once when it changed. `appended_` is cleared before the write, so a failed
// append is not retried as an append. On failure the record just counted by `append` is taken off
// the count again, e.g. 10 to 11 back to 10. The append lock is released whether or not the write
// succeeded.
bool Area::flush()
{
    if (!changed_)
        return true;
    int osCode = 0;
    const bool wasAppended = std::exchange(appended_, false);
    const bool written = table_->write(recno_, buffer_.data(), wasAppended, osCode);
    changed_ = false;
    if (holdsAppendLock) {
        table_->unlockAppend();
        holdsAppendLock = false;
    }
    if (!written) {
        if (wasAppended && recno_ == recordCount())
            table_->setRecordCount(recordCount() - 1);
        raiseWriteError(*table_, osCode);
        return false;
    }
    wrote_ = true;
    headerDirty_ = headerDirty_ || wasAppended;  // today's date, on close
    // After a successful write the marks, the records by field and the order are brought in step
    // with the record as written.
    places_.set(recno_, buffer_[0] == '*');
    if (byField_)
        byField_->set(recno_, buffer_.data());
    if (order_) {
        keyOfBuffer(keyScratch_.data());
        order_->update(recno_, keyScratch_.data());
        places_.sequenceChanged();
    }
    return true;
}

// The header is written when it is dirty, and the file is synced only when something was written
// since the last commit, the header write included.
void Area::commit()
{
    flush();
    int osCode = 0;
    if (headerDirty_) {
        headerDirty_ = false;
        wrote_ = true;
        if (!table_->writeHeader(osCode))
            raiseWriteError(*table_, osCode);
    }
    const bool wrote = std::exchange(wrote_, false);
    if (wrote && !table_->readOnly() && !table_->sync(osCode))
        raiseWriteError(*table_, osCode);
}

void Area::close()
{
    commit();
    table_->unlockAppend();
    order_.reset();
}

// On a failed read the area moves to the end position before the error is raised, so the buffer
// does not keep a record the read did not deliver.
bool Area::load(long recno)
{
    int osCode = 0;
    if (!table_->read(recno, buffer_.data(), osCode)) {
        toEndPosition();
        raiseReadError(*table_, osCode);
        return false;
    }
    recno_ = recno;
    return true;
}

// Only `eof` is set here; each caller decides `bof`.
void Area::toEndPosition()
{
    recno_ = recordCount() + 1;
    std::memset(buffer_.data(), ' ', buffer_.size());
    eof = true;
}

// Unlike `passesFilter`, the deletion mark counts here, and only while the workspace hides deleted
// records.
bool Area::visible()
{
    if (ws_.deletedHidden_ && buffer_[0] == '*')
        return false;
    if (filter)
        return asCurrent([this] { return filter(); });
    return true;
}

bool Area::passesFilter()
{
    if (atEnd())
        return false;
    if (!filter)
        return true;
    return asCurrent([this] { return filter(); });
}

// Zero stands for no record. Without an order or a narrowed list the walk is by number, so an
// empty table gives 0 and a table of 5 records gives 1.
long Area::first() const
{
    if (narrowed_)
        return walkable_.empty() ? 0 : static_cast<long>(walkable_.front());
    return order_ ? order_->first() : (recordCount() > 0 ? 1 : 0);
}

long Area::last() const
{
    if (narrowed_)
        return walkable_.empty() ? 0 : static_cast<long>(walkable_.back());
    return order_ ? order_->last() : recordCount();
}

// In a narrowed list the next record is the first entry walked after `r`, under the same
// comparison the list is sorted by; a negative `r` counts as 0, so the search starts at the list's
// front.
long Area::next(long r) const
{
    if (narrowed_) {
        const auto at = std::upper_bound(walkable_.begin(), walkable_.end(), static_cast<std::uint32_t>(std::max(0L, r)),
                                         [this](std::uint32_t a, std::uint32_t b) { return walkedBefore(a, b); });
        return at == walkable_.end() ? 0 : static_cast<long>(*at);
    }
    return order_ ? order_->next(r) : (r < recordCount() ? r + 1 : 0);
}

long Area::previous(long r) const
{
    if (narrowed_) {
        // The entry before the first one not walked before `r` is the record just before it in the
        // walk.
        const auto at = std::lower_bound(walkable_.begin(), walkable_.end(), static_cast<std::uint32_t>(std::max(0L, r)),
                                         [this](std::uint32_t a, std::uint32_t b) { return walkedBefore(a, b); });
        return at == walkable_.begin() ? 0 : static_cast<long>(*(at - 1));
    }
    return order_ ? order_->previous(r) : (r > 1 ? r - 1 : 0);
}

bool Area::walkedBefore(std::uint32_t a, std::uint32_t b) const
{
    return order_ ? order_->precedes(a, b) : a < b;
}

// An empty `text` turns the key off: the field becomes -1 and the text is dropped.
void Area::setFilterKey(int field, std::function<std::string()> text)
{
    filterKeyField_ = text ? field : -1;
    filterKeyText_ = filterKeyField_ >= 0 ? std::move(text) : nullptr;
}

// A narrowed walk needs a filter and its key, a table not shared, and an order, if any, that
// covers every record. The list of records by field is rebuilt when it belongs to another field or
// its count differs from the table's. The key text is computed with this area current. `visible`
// still applies the whole filter to each record of the list.
bool Area::narrow()
{
    if (filterKeyField_ < 0 || !filter || table_->shared() || (order_ && order_->size() != recordCount()))
        return false;
    if (byField_ && (byField_->field() != filterKeyField_ || byField_->count() != recordCount()))
        byField_.reset();
    if (!byField_) {
        auto made = std::make_unique<RecordsByField>(filterKeyField_, fields()[static_cast<std::size_t>(filterKeyField_)]);
        int osCode = 0;
        if (!made->build(*table_, osCode))
            return false;  // the walk reads every record and meets the failure itself
        byField_ = std::move(made);
    }
    const std::string text = asCurrent([this] { return filterKeyText_(); });
    walkable_ = byField_->records(text);
    // With an order the list is sorted by the order's precedence, so `next` and `previous` can
    // search it with the same comparison.
    if (order_) {
        // The key's records in the order's sequence rather than by number.
        inOrder_.assign(walkable_.begin(), walkable_.end());
        std::sort(inOrder_.begin(), inOrder_.end(),
                  [this](std::uint32_t a, std::uint32_t b) { return order_->precedes(a, b); });
        walkable_ = inOrder_;
    }
    return true;
}

// Narrows the walks of one operation (see Area::narrow).
class Area::Narrowing {
public:
    // The narrowed list holds only for the scope of one move; the destructor empties it, so later
    // calls walk the whole table again.
    explicit Narrowing(Area& a) : a_(a) { a_.narrowed_ = a_.narrow(); }
    ~Narrowing()
    {
        a_.narrowed_ = false;
        a_.walkable_ = {};
    }
    Narrowing(const Narrowing&) = delete;
    Narrowing& operator=(const Narrowing&) = delete;

private:
    Area& a_;
};

// Returns on a read failure with the area already at the end position. When no record is visible,
// `bof` and `eof` are both set.
void Area::goTop()
{
    flush();
    freshen();
    found = false;
    const Narrowing narrowing(*this);
    for (long r = first(); r != 0; r = next(r)) {
        if (!load(r))
            return;
        if (visible()) {
            bof = eof = false;
            return;
        }
    }
    toEndPosition();
    bof = eof = true;
}

void Area::goBottom()
{
    flush();
    freshen();
    found = false;
    const Narrowing narrowing(*this);
    for (long r = last(); r != 0; r = previous(r)) {
        if (!load(r))
            return;
        if (visible()) {
            bof = eof = false;
            return;
        }
    }
    toEndPosition();
    bof = eof = true;
}

// The record is loaded whether or not it is visible. A number out of range, such as 0 or the count
// plus 1, gives the end position with `bof` and `eof` set.
void Area::goTo(long recno)
{
    flush();
    freshen();
    found = false;
    if (recno >= 1 && recno <= recordCount()) {
        if (load(recno))
            bof = eof = false;
        return;
    }
    toEndPosition();
    bof = eof = true;
}

void Area::skip(long n)
{
    flush();
    freshen();
    found = false;
    const Narrowing narrowing(*this);
    // A skip of 0 reads the current record again from the table.
    if (n == 0) {
        if (!atEnd())
            load(recno_);
        return;
    }
    // The next visible record from `r` on in the direction; 0 when none, -1 after a read failure.
    auto visibleFrom = [this](long r, bool forward) -> long {
        for (; r != 0; r = forward ? next(r) : previous(r)) {
            if (!load(r))
                return -1;
            if (visible())
                return r;
        }
        return 0;
    };
    // Each forward step searches from the record after the current one. At the end position `eof`
    // stays set, and a step past the last visible record lands on the end position.
    if (n > 0) {
        bof = false;
        for (long i = 0; i < n; ++i) {
            if (atEnd()) {
                eof = true;
                return;
            }
            const long r = visibleFrom(next(recno_), true);
            if (r < 0)
                return;
            if (r == 0) {
                toEndPosition();
                return;
            }
            eof = false;
        }
        return;
    }
    eof = false;
    // From the end position a backward step starts at the last visible record. A step that finds
    // nothing before the current record lands on the first visible record with `bof` set, e.g.
    // skip(-1) on the first visible record stays on it with `bof` true. If no record is visible at
    // all, the area goes to the end position with `eof` set.
    for (long i = 0; i < -n; ++i) {
        const long r = atEnd() ? visibleFrom(last(), false) : visibleFrom(previous(recno_), false);
        if (r < 0)
            return;
        if (r == 0) {
            if (atEnd()) {
                toEndPosition();
                bof = eof = true;
                return;
            }
            const long top = visibleFrom(first(), true);
            if (top < 0)
                return;
            if (top == 0) {
                toEndPosition();
                eof = true;
            }
            bof = true;
            return;
        }
        bof = false;
    }
}

// The count is raised before the write, so the new record is the last one, e.g. 10 becomes 11 and
// `recno_` becomes 11. The blank buffer is then written as an append by the next flush, or taken
// back off the count by `dropPending`.
void Area::append()
{
    flush();
    table_->setRecordCount(recordCount() + 1);
    recno_ = recordCount();
    std::memset(buffer_.data(), ' ', buffer_.size());
    changed_ = appended_ = true;
    bof = eof = found = false;
}

// `records` holds `count` records of the table's record length, one after the other, and `count`
// must be at least 1, since the buffer takes the last record's bytes. The new records are numbered
// from recordCount() - count + 1, e.g. 11 to 13 when 3 are added to 10. DBAPP gathers records for
// this only on an area without an order, so the order is not touched here.
bool Area::appendRecords(std::vector<char>& records, long count)
{
    if (!flush())
        return false;
    int osCode = 0;
    if (!table_->appendRecords(records, count, osCode)) {
        raiseWriteError(*table_, osCode);
        return false;
    }
    headerDirty_ = wrote_ = true;
    const auto length = static_cast<std::size_t>(table_->recordLength());
    // Many records at once: the values are read again when next needed.
    if (byField_ && count > 1000)
        byField_.reset();
    for (long i = 0; i < count; ++i) {
        const char* record = records.data() + static_cast<std::size_t>(i) * length;
        places_.set(recordCount() - count + 1 + i, record[0] == '*');
        if (byField_)
            byField_->set(recordCount() - count + 1 + i, record);
    }
    recno_ = recordCount();
    std::memcpy(buffer_.data(), records.data() + records.size() - buffer_.size(), buffer_.size());
    bof = eof = found = false;
    return true;
}

// After the table's file was rewritten, the kept marks and field values are dropped and the order
// is built again from the records.
void Area::afterRewrite()
{
    changed_ = appended_ = false;
    places_.forget();
    byField_.reset();
    if (order_)
        fillOrder();
}

// The unwritten buffer is discarded; a record appended but never written is taken off the count
// again.
void Area::dropPending()
{
    if (appended_ && changed_ && recno_ == recordCount())
        table_->setRecordCount(recordCount() - 1);
    changed_ = appended_ = false;
    if (holdsAppendLock) {
        table_->unlockAppend();
        holdsAppendLock = false;
    }
}

void Area::afterUndo()
{
    changed_ = appended_ = false;
    // The undone records took their old marks back, and appended ones are gone:
    // the list's marks are learned again when next needed.
    places_.forget();
    byField_.reset();
    headerDirty_ = !table_->readOnly() && !table_->shared() && !table_->countAgrees();
    if (order_)
        fillOrder();
    if (recno_ >= 1 && recno_ <= recordCount())
        load(recno_);
    else
        toEndPosition();
}

// A character field's key is its stored bytes, since `buildOrder` gives such an order the field's
// width. Other field types are encoded, and an expression is evaluated with this area current.
void Area::keyOfBuffer(char* out)
{
    if (orderField_ >= 0) {
        const Field& f = fields()[static_cast<std::size_t>(orderField_)];
        if (f.type == 'C') {
            std::memcpy(out, buffer_.data() + f.offset, static_cast<std::size_t>(order_->keyWidth()));
            return;
        }
        order_->encode(get(orderField_), out);
        return;
    }
    order_->encode(asCurrent([this] { return orderKey_(); }), out);
}

// One pass over every record, deleted ones included, builds the order, learns the deletion marks
// and, when `learnField_` is set, the records by that field; `visit` sees each record. On a read
// failure the pass stops, the learned marks and values are dropped, and the order is sorted over
// the records read so far.
void Area::fillOrder(const std::function<void(long, const char*)>& visit)
{
    order_->clear();
    // The walk learns the deletion marks on the way, and the records by the
    // field asked for.
    places_.startLearning();
    std::unique_ptr<RecordsByField> learned;
    if (learnField_ >= 0) {
        learned = std::make_unique<RecordsByField>(learnField_, field(learnField_));
        learned->start(recordCount());
    }
    if (orderField_ >= 0) {
        // A field's key is taken where the record lies, without loading it.
        const Field& f = fields()[static_cast<std::size_t>(orderField_)];
        order_->reserve(recordCount());
        for (long r = 1; r <= recordCount(); ++r) {
            int osCode = 0;
            const char* record = table_->view(r, osCode);
            if (!record) {
                places_.forget();
                learned.reset();
                toEndPosition();
                raiseReadError(*table_, osCode);
                break;
            }
            places_.learn(r, record[0] == '*');
            if (learned)
                learned->take(r, record);
            if (visit)
                visit(r, record);
            if (f.type == 'C') {
                order_->add(record + f.offset);
            } else {
                order_->encode(fieldValue(f, record), keyScratch_.data());
                order_->add(keyScratch_.data());
            }
        }
    } else {
        // An expression key loads each record into the buffer, so the pass ends with the buffer
        // moved.
        for (long r = 1; r <= recordCount(); ++r) {
            if (!load(r)) {
                places_.forget();
                learned.reset();
                break;
            }
            places_.learn(r, buffer_[0] == '*');
            if (learned)
                learned->take(r, buffer_.data());
            if (visit)
                visit(r, buffer_.data());
            keyOfBuffer(keyScratch_.data());
            order_->add(keyScratch_.data());
        }
    }
    order_->sort();
    if (learned) {
        learned->finish();
        byField_ = std::move(learned);
    }
}

// For an expression key the type and width come from its value on the blank record at the end
// position: a text of 10 blanks gives width 10, an empty text gives width 1, and a number gives
// type N.
void Area::buildOrder(fs::File indexFile, std::filesystem::path indexPath, std::string keyText,
                      KeyExpression key, int keyField, const std::function<void(long, const char*)>& visit)
{
    flush();
    order_.reset();
    char keyType = 'C';
    int keyWidth = 1;
    if (keyField >= 0) {
        const Field& f = fields()[static_cast<std::size_t>(keyField)];
        keyType = f.type;
        keyWidth = f.width;
    } else {
        // Type and width are those of the key of a blank record.
        toEndPosition();
        const Value blank = asCurrent([&key] { return key(); });
        if (const auto* text = std::get_if<std::string>(&blank))
            keyWidth = std::max<int>(1, static_cast<int>(text->size()));
        keyType = isNumber(blank) ? 'N' : isDate(blank) ? 'D' : isBool(blank) ? 'L' : 'C';
    }
    orderPath_ = std::move(indexPath);
    order_ = std::make_unique<Order>(keyType, keyWidth);
    orderKeyText_ = std::move(keyText);
    orderKey_ = std::move(key);
    orderField_ = keyField;
    keyScratch_.assign(static_cast<std::size_t>(order_->keyWidth()), ' ');
    fillOrder(visit);

    // The index file: the order as built, for the record (nothing reads it back).
    int osCode = 0;
    fs::File& file = indexFile;
    {
        std::string head = "TARVELIS ORDER 1\n";
        head += order_->keyType();
        head += " " + std::to_string(order_->keyWidth()) + " " + std::to_string(order_->size()) + " " +
                orderKeyText_ + "\n";
        std::vector<char> chunk(head.begin(), head.end());
        std::uint64_t at = 0;
        // Each entry is the record number in 4 bytes, least significant first, followed by its key
        // bytes; the buffer is written out each time it reaches 64 KiB.
        for (std::size_t place = 0; place < static_cast<std::size_t>(order_->size()); ++place) {
            const long r = order_->recordAt(place);
            for (int i = 0; i < 4; ++i)
                chunk.push_back(static_cast<char>((r >> (8 * i)) & 0xFF));
            const char* k = order_->keyOf(r);
            chunk.insert(chunk.end(), k, k + order_->keyWidth());
            if (chunk.size() >= 64 * 1024) {
                if (!file.writeAt(at, chunk.data(), chunk.size(), osCode))
                    break;
                at += chunk.size();
                chunk.clear();
            }
        }
        file.writeAt(at, chunk.data(), chunk.size(), osCode);
    }
    // The pass that built the order moved the buffer, so the area starts again at the first
    // visible record.
    goTop();
}

void Area::clearOrder()
{
    flush();
    order_.reset();
    // Row positions in list views depend on the walk's sequence, so they are worked out again.
    places_.sequenceChanged();
    orderPath_.clear();
    orderKey_ = {};
    orderKeyText_.clear();
    orderField_ = -1;
}

bool Area::seek(const Value& key)
{
    flush();
    freshen();
    found = false;
    std::string prefix;
    bool comparable = true;
    // A text key must be no longer than the key width and matches as a prefix: with width 10,
    // "POP" finds the first key that begins with "POP". Other key types must hold the alternative
    // of the order's type and are encoded at full width.
    if (order_->keyType() == 'C') {
        const auto* text = std::get_if<std::string>(&key);
        comparable = text && text->size() <= static_cast<std::size_t>(order_->keyWidth());
        if (comparable)
            prefix = *text;
    } else {
        comparable = key.index() == (order_->keyType() == 'N'   ? 2u
                                     : order_->keyType() == 'L' ? 3u
                                                                : 4u);
        if (comparable) {
            prefix.assign(static_cast<std::size_t>(order_->keyWidth()), ' ');
            order_->encode(key, prefix.data());
        }
    }
    if (comparable) {
        // Invisible records from the lower bound on are passed over, and it is a hit only when the
        // first visible one's key begins with the prefix.
        long r = order_->recordAt(order_->lowerBound(prefix));
        for (; r != 0; r = order_->next(r)) {
            if (!load(r))
                return false;
            if (visible())
                break;
        }
        if (r != 0 && std::memcmp(order_->keyOf(r), prefix.data(), prefix.size()) == 0)
            return seekEnded(true);
    }
    return seekEnded(false);
}

// A miss leaves the area at the end position with `found` and `bof` false.
bool Area::seekEnded(bool hit)
{
    if (hit) {
        bof = eof = false;
        found = true;
        return true;
    }
    toEndPosition();
    bof = false;
    return false;
}

// `nextLike` gives the next place at or after a start whose key matches the text; its result, or
// the size, marks where no place is left.
bool Area::seekLike(std::string_view text, bool pastLeadingBlanks)
{
    flush();
    freshen();
    found = false;
    const std::size_t size = static_cast<std::size_t>(order_->size());
    // Past leading blanks the first match is the earliest of those after no
    // blank, one blank, two, ... up to the most any key begins with.
    std::size_t best = size;
    // Past leading blanks no key begins with a blank.
    const bool searched = !(pastLeadingBlanks && text.starts_with(' '));
    std::string prefix(text);
    // Each round's inner loop stops below `best`, so `best` ends as the earliest visible place
    // over all rounds. The rounds stop when no key begins with that many blanks or the prefix
    // reaches the key width.
    for (std::size_t blanks = 0; searched; ++blanks) {
        if (blanks > 0 && order_->nextLike(std::string(blanks, ' '), 0) >= size)
            break;  // no key begins with that many blanks
        for (std::size_t place = order_->nextLike(prefix, 0); place < best;
             place = order_->nextLike(prefix, place + 1)) {
            if (!load(order_->recordAt(place)))
                return false;
            if (visible()) {
                best = place;
                break;
            }
        }
        if (!pastLeadingBlanks || prefix.size() >= static_cast<std::size_t>(order_->keyWidth()))
            break;
        prefix.insert(0, 1, ' ');
    }
    // The rounds loaded other records, so the best one is loaded again.
    if (best < size && !load(order_->recordAt(best)))
        return false;
    return seekEnded(best < size);
}

// The key is taken from the buffer rather than from the order, so a change not yet flushed shows
// in it.
Value Area::currentKey()
{
    if (!order_ || atEnd())
        return None{};
    keyOfBuffer(keyScratch_.data());
    return order_->decode(keyScratch_.data());
}

long Area::listSize() const { return order_ ? order_->size() : recordCount(); }

// Places count from 0 in the walk's sequence; a number out of range gives -1.
long Area::placeOf(long recno) const
{
    if (recno < 1 || recno > recordCount())
        return -1;
    return order_ ? order_->position(recno) - 1 : recno - 1;
}

// List views need no filter, a table not shared and a flushed buffer. With deleted records hidden,
// the marks are learned once, by a walk in record order.
bool Area::listable()
{
    if (filter || table_->shared() || !flush())
        return false;
    if (!ws_.deletedHidden_ || places_.known())
        return true;
    // The marks are learned once, by a walk in record order; the area's
    // writes keep them from then on.
    places_.startLearning();
    return walkMarks([this](long r, bool deleted) {
        places_.learn(r, deleted);
        return true;
    });
}

// Marks are read through `view` without loading records. When `each` returns false the walk stops
// early and still counts as read. A read failure drops the learned marks, moves to the end
// position and raises the error.
bool Area::walkMarks(const std::function<bool(long recno, bool deleted)>& each)
{
    for (long r = 1; r <= recordCount(); ++r) {
        int osCode = 0;
        const char* record = table_->view(r, osCode);
        if (!record) {
            places_.forget();
            toEndPosition();
            raiseReadError(*table_, osCode);
            return false;
        }
        if (!each(r, record[0] == '*'))
            return true;
    }
    return true;
}

bool Area::holdsDeleted()
{
    if (!flush())
        return false;
    freshen();
    if (places_.known() && !table_->shared())
        return places_.anyDeleted();
    // A table others share may have changed since: its marks are read afresh
    // and not kept.
    const bool keep = !table_->shared();
    if (keep)
        places_.startLearning();
    bool any = false;
    // Kept marks need the whole table, so the walk goes to the end; unkept marks stop at the first
    // deleted record.
    const bool read = walkMarks([&](long r, bool deleted) {
        any = any || deleted;
        if (keep)
            places_.learn(r, deleted);
        return keep || !deleted;  // unkept marks: the first deleted one answers
    });
    return read && any;
}

// While deleted records are hidden, rows count only the places of records not marked deleted.
long Area::listRows()
{
    if (!ws_.deletedHidden_)
        return listSize();
    return places_.rowCount(listSize(), [this](long r) { return placeOf(r); });
}

// Rows count from 0; a row out of range gives record 0.
long Area::listRecordAt(long row)
{
    const long place = ws_.deletedHidden_
                           ? places_.placeOfRow(row, listSize(), [this](long r) { return placeOf(r); })
                           : (row >= 0 && row < listSize() ? row : -1);
    if (place < 0)
        return 0;
    return order_ ? order_->recordAt(static_cast<std::size_t>(place)) : place + 1;
}

long Area::listRowOf(long recno)
{
    const long place = placeOf(recno);
    if (place < 0)
        return -1;
    if (!ws_.deletedHidden_)
        return place;
    return places_.rowOfPlace(place, [this](long r) { return placeOf(r); });
}

}  // namespace store
