// Order operations of the workspace.
#include "store/workspace.h"

#include "store/area.h"
#include "store/names.h"
#include "store/raise.h"

#include <algorithm>
#include <system_error>

namespace store {

// Both DBCREATEINDEX forms lead to buildIndex, which writes out the pending record, resolves the
// key field when no key expression is given, creates the index file and hands it to the area's
// buildOrder, together with an optional per-record visitor that fills a RecordTally. DBSEEK and
// seekLike share readyToSeek, so each one writes out pending changes and raises NOORDER before it
// searches. The remaining queries read area(current_) without raising and answer 0, false or a
// blank value on a free area.
void Workspace::DBCREATEINDEX(const std::string& bag, const std::string& keyText, KeyExpression key)
{
    buildIndex(bag, keyText, std::move(key), nullptr);
}

void Workspace::DBCREATEINDEX(const std::string& bag, const std::string& keyText, KeyExpression key,
                              RecordTally& tally)
{
    buildIndex(bag, keyText, std::move(key), &tally);
}

void Workspace::buildIndex(const std::string& bag, const std::string& keyText, KeyExpression key, RecordTally* tally)
{
    Area* a = currentOrRaise("DBCREATEINDEX");
    if (!a || !a->flush())
        return;
    int field = -1;
    // Without a key expression, keyText must name a field. A retry answer from the handler repeats
    // the lookup; any other answer returns with no order built.
    if (!key) {
        for (;;) {
            field = a->fieldIndex(keyText);
            if (field >= 0)
                break;
            if (!raiseStore(gen::NOVAR, "BASE", 1003,
                            {.operation = upperCase(trimmed(keyText)), .canRetry = true}))
                return;
        }
    }
    const std::filesystem::path name = withExtension(bag, ".ntx");
    std::error_code ec;
    std::filesystem::path path = existingSpelling(std::filesystem::absolute(name, ec));
    // An order already controlling the area from this same file is cleared before the file is
    // created again. The paths are compared after upper-casing both.
    if (a->order() && upperCase(a->orderPath().string()) == upperCase(path.string()))
        a->clearOrder();
    // Creation is retried while the handler answers retry; a default or give-up answer returns
    // without an order.
    for (;;) {
        int osCode = 0;
        fs::File file = fs::File::create(path, osCode);
        if (file.isOpen()) {
            std::function<void(long, const char*)> visit;
            if (tally)
                tally->records.clear();
            const bool wholeRecord = tally && tally->field.empty();
            // An unknown tally field gives -1, so no visitor is set and nothing is counted. The
            // record list was still cleared above, but count keeps its earlier value.
            const int counted = tally && !wholeRecord ? a->fieldIndex(tally->field) : -1;
            if (counted >= 0 || wholeRecord) {
                std::size_t offset = 1;
                // Whole record: the bytes after the one-byte deletion mark, so a record length of
                // 51 gives offset 1 and width 50. The max keeps the width from going below zero.
                auto width = static_cast<std::size_t>(std::max(0, a->table().recordLength() - 1));
                if (!wholeRecord) {
                    const Field& f = a->fields()[static_cast<std::size_t>(counted)];
                    offset = static_cast<std::size_t>(f.offset);
                    width = static_cast<std::size_t>(f.width);
                }
                visit = [this, tally, offset, width](long recno, const char* record) {
                    // Records marked deleted are skipped only under SET DELETED ON, matching what
                    // a walk without a filter visits.
                    if (deletedHidden_ && record[0] == '*')
                        return;
                    if (!tally->counts(std::string_view(record + offset, width)))
                        return;
                    // count adds onto whatever the tally held before; only records was cleared.
                    ++tally->count;
                    if (tally->keepRecords)
                        tally->records.push_back(recno);
                };
            }
            a->buildOrder(std::move(file), path, keyText, std::move(key), field, visit);
            return;
        }
        if (!raiseStore(gen::CREATE, "DBFNTX", 1006,
                        {.fileName = name.string(), .osCode = osCode, .canRetry = true, .canDefault = true}))
            return;
    }
}

void Workspace::DBCLEARINDEX()
{
    if (Area* a = currentOrRaise("DBCLEARINDEX"))
        a->clearOrder();
}

namespace {

// The area a seek runs in: written out, and in an order; null (the failure
// raised) otherwise.
Area* readyToSeek(Area* a)
{
    if (!a || !a->flush())
        return nullptr;
    if (!a->order()) {
        raiseStore(gen::NOORDER, "DBFNTX", 1201, {.canDefault = true});
        return nullptr;
    }
    return a;
}

}  // namespace

bool Workspace::DBSEEK(const Value& key)
{
    Area* a = readyToSeek(currentOrRaise("DBSEEK"));
    return a && a->seek(key);
}

bool Workspace::seekLike(std::string_view text, bool pastLeadingBlanks)
{
    Area* a = readyToSeek(currentOrRaise("DBSEEK"));
    return a && a->seekLike(text, pastLeadingBlanks);
}

void Workspace::learnRecordsBy(std::string_view field)
{
    if (Area* a = currentOrRaise("DBCREATEINDEX"))
        a->learnRecordsBy(a->fieldIndex(field));
}

bool Workspace::holdsDeleted()
{
    Area* a = area(current_);
    return a && a->holdsDeleted();
}

int Workspace::INDEXORD() const
{
    Area* a = area(current_);
    return a && a->order() ? 1 : 0;
}

Value Workspace::ORDKEYVAL()
{
    Area* a = area(current_);
    return a ? a->currentKey() : Value{};
}

long Workspace::ORDKEYNO()
{
    Area* a = area(current_);
    if (!a)
        return 0;
    if (!a->order())
        return a->recno();
    const long place = a->atEnd() ? 0 : a->order()->position(a->recno());
    // A position of 0 (at the end, or a record the order does not hold) maps past the last entry:
    // with 10 entries the answer is 11.
    return place == 0 ? a->order()->size() + 1 : place;
}

long Workspace::ORDKEYCOUNT()
{
    Area* a = area(current_);
    if (!a)
        return 0;
    // Without an order, the table's record count.
    return a->order() ? a->order()->size() : a->recordCount();
}

std::string Workspace::indexKeyText() const
{
    Area* a = area(current_);
    return a && a->order() ? a->orderKeyText() : std::string{};
}

}  // namespace store
