// Record operations of the workspace: append, delete, pack, empty, locate and
// evaluate.
#include "store/workspace.h"

#include "store/area.h"
#include "store/dated_copies.h"
#include "store/table.h"
#include "store/names.h"
#include "store/open_table.h"
#include "store/raise.h"

namespace store {

// Append, delete and recall refuse read-only tables through raiseWriteNotAllowed, while pack and
// empty also need exclusive use (mayRewrite). Every operation writes out the pending record before
// it changes the table. Locate and evaluate walk from the top and look the area up again by number
// after each callback, so a callback that closes the area ends the walk.
bool Workspace::DBAPPEND()
{
    Area* a = currentOrRaise("DBAPPEND");
    if (!a)
        return false;
    // NETERR is cleared on every append attempt, before any refusal.
    netErr_ = false;
    if (a->table().readOnly()) {
        raiseWriteNotAllowed();
        return false;
    }
    if (!a->flush())
        return false;
    // On a shared table the append lock is taken first; the recount then places the new record
    // after any records other users appended.
    if (a->table().shared()) {
        if (!a->table().tryLockAppend()) {
            raiseStore(gen::APPENDLOCK, "DBFNTX", 1024, {.canDefault = true});
            return false;
        }
        a->holdsAppendLock = true;
        int osCode = 0;
        a->table().recount(osCode);  // others may have appended meanwhile
    }
    a->append();
    return true;
}

void Workspace::DBDELETE()
{
    Area* a = currentOrRaise("DBDELETE");
    // At the end position there is no record, so delete and recall quietly do nothing.
    if (!a || a->atEnd())
        return;
    if (a->table().readOnly()) {
        raiseWriteNotAllowed();
        return;
    }
    a->markDeleted(true);
}

void Workspace::DBRECALL()
{
    Area* a = currentOrRaise("DBRECALL");
    if (!a || a->atEnd())
        return;
    if (a->table().readOnly()) {
        raiseWriteNotAllowed();
        return;
    }
    a->markDeleted(false);
}

namespace {
// Pack and empty need the table to themselves and writable.
bool mayRewrite(Area& a)
{
    if (a.table().shared()) {
        raiseStore(gen::SHARED, "DBFNTX", 1023, {});
        return false;
    }
    if (a.table().readOnly()) {
        raiseWriteNotAllowed();
        return false;
    }
    return true;
}
}  // namespace

void Workspace::DBPACK()
{
    Area* a = currentOrRaise("__DBPACK");
    if (!a || !mayRewrite(*a) || !a->flush())
        return;
    long removed = 0;
    int osCode = 0;
    Table& table = a->table();
    const auto keepCopy = [&table](int& err) {
        std::filesystem::path made;
        return makeDatedCopy(table, made, err);
    };
    // A dated copy is made only after setDatedCopies(true), passed to the pack as a callback.
    if (!table.pack(removed, osCode, datedCopies_ ? std::function<bool(int&)>(keepCopy) : nullptr))
        raiseStore(gen::WRITE, "DBFNTX", 1011, {.fileName = table.name().string(), .osCode = osCode});
    // The area is refreshed and moved to the top even when the rewrite failed.
    a->afterRewrite();
    a->goTop();
}

void Workspace::DBZAP()
{
    Area* a = currentOrRaise("__DBZAP");
    if (!a || !mayRewrite(*a) || !a->flush())
        return;
    int osCode = 0;
    if (!a->table().zap(osCode))
        raiseStore(gen::WRITE, "DBFNTX", 1011, {.fileName = a->table().name().string(), .osCode = osCode});
    a->afterRewrite();
    a->goTop();
}

void Workspace::DBLOCATE(const Condition& condition)
{
    Area* a = currentOrRaise("__DBLOCATE");
    if (!a)
        return;
    const int number = a->number();
    a->goTop();
    while (a && !a->eof) {
        if (condition()) {
            if ((a = area(number)))
                a->found = true;
            return;
        }
        if ((a = area(number)))
            a->skip(1);
    }
}

void Workspace::DBLOCATE(const Condition& condition, FilterKey key)
{
    Area* a = currentOrRaise("__DBLOCATE");
    if (!a)
        return;
    const int field = a->fieldIndex(key.field);
    // An existing filter, or a key field the table lacks, falls back to the plain walk.
    if (a->filter || field < 0) {
        DBLOCATE(condition);
        return;
    }
    // The condition stands as the area's filter, keyed, while the first
    // record that passes it is found.
    const int number = a->number();
    // On leaving, even by an exception, Lifted clears the filter, its text and its key. The area
    // had no filter before this point, so this leaves it as it was.
    struct Lifted {
        Workspace& ws;
        int number;
        ~Lifted()
        {
            if (Area* b = ws.area(number)) {
                b->filter = {};
                b->filterText.clear();
                b->setFilterKey(-1, {});
            }
        }
    } lifted{*this, number};
    a->filter = condition;
    a->setFilterKey(field, std::move(key.text));
    // Under the filter, goTop lands on the first record that passes, or at the end when none does.
    a->goTop();
    if ((a = area(number)))
        a->found = !a->eof;
}

void Workspace::DBEVAL(const Action& action, const Condition& condition)
{
    Area* a = currentOrRaise("DBEVAL");
    if (!a)
        return;
    const int number = a->number();
    a->goTop();
    while (a && !a->eof) {
        // Without a condition, every visited record runs the action.
        if (!condition || condition())
            action();
        if ((a = area(number)))
            a->skip(1);
    }
}

}  // namespace store
