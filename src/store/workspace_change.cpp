// Changes over several records: Workspace::Change and what it does to the areas.
#include "store/workspace.h"

#include "store/area.h"
#include "store/change_journal.h"
#include "store/raise.h"

#include <vector>

namespace store {

Workspace::Change::Change(Workspace& ws) : ws_(ws)
{
    ws_.beginChange();
}

Workspace::Change::~Change()
{
    if (!open_)
        return;
    try {
        ws_.endChange(false);
    } catch (...) {
        // A handler that throws (tests) must not escape a destructor.
    }
}

bool Workspace::Change::commit()
{
    if (!open_)
        return false;
    open_ = false;
    return ws_.endChange(true);
}

void Workspace::beginChange()
{
    if (changeDepth_++ > 0)
        return;
    // What was typed before the change is written on its own.
    for (const auto& [number, a] : areas_)
        a->flush();
    change_ = std::make_unique<change_journal::ChangeJournal>();
    for (const auto& [number, a] : areas_)
        a->table().joinChange(change_.get());
}

bool Workspace::endChange(bool keep)
{
    if (changeDepth_ == 0)
        return false;
    if (--changeDepth_ > 0)
        return !keep || !change_->failed();
    if (keep) {
        DBCOMMITALL();
        int osCode = 0;
        if (!change_->failed()) {
            if (change_->finish(osCode)) {
                for (const auto& [number, a] : areas_)
                    a->table().joinChange(nullptr);
                change_.reset();
                return true;
            }
            raiseStore(gen::WRITE, "DBFNTX", 1011, {.osCode = osCode});
        }
    }
    undoChange();
    return false;
}

// Every table the change wrote goes back as it was: through its area when it
// is open, else opened for the purpose. What cannot be undone now is undone by
// the next open of its table, from the journal left behind.
void Workspace::undoChange()
{
    for (const auto& [number, a] : areas_)
        a->dropPending();
    bool undone = true;
    for (const std::filesystem::path& table : change_->tables()) {
        int osCode = 0;
        bool viaArea = false;
        for (const auto& [number, a] : areas_) {
            std::error_code error;
            if (std::filesystem::equivalent(a->table().path(), table, error)) {
                viaArea = true;
                undone = a->table().undoChange(osCode) && undone;
            }
        }
        if (!viaArea) {
            fs::File file = fs::File::open(table, fs::Access::ReadWrite, fs::Share::Exclusive, osCode);
            undone = file.isOpen() && change_->undo(file, table, osCode) && undone;
        }
    }
    int osCode = 0;
    if (undone)
        change_->drop(osCode);
    for (const auto& [number, a] : areas_) {
        a->table().joinChange(nullptr);
        a->afterUndo();
    }
    change_.reset();
}

}  // namespace store
