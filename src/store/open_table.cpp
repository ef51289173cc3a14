/*
 * Opens a table, raising each failure through raiseStore and calling Table::open again for as long
 * as the answer is true.
 */
#include "store/open_table.h"

#include "store/raise.h"

namespace store {

std::unique_ptr<Table> openTable(const std::filesystem::path& name, bool readOnly, bool shared)
{
    for (;;) {
        Table::OpenResult res = Table::open(name, readOnly, shared);
        bool retry = false;
        switch (res.status) {
        case Table::OpenStatus::Opened:
            return std::move(res.table);
        // Operating-system and header failures set canRetry and pass the system code; a bad field
        // type sets neither, yet a true answer still loops back to Table::open.
        case Table::OpenStatus::OsError:
            retry = raiseStore(gen::OPEN, "DBFNTX", 1001,
                               {.fileName = name.string(), .osCode = res.osCode, .canRetry = true,
                                .canDefault = true});
            break;
        case Table::OpenStatus::BadHeader:
            retry = raiseStore(gen::CORRUPTION, "DBFNTX", 1012,
                               {.fileName = name.string(), .osCode = res.osCode, .canRetry = true,
                                .canDefault = true});
            break;
        case Table::OpenStatus::BadFieldType:
            retry = raiseStore(gen::CORRUPTION, "DBFNTX", 1012,
                               {.fileName = name.string(), .canDefault = true});
            break;
        }
        // Any false answer gives up with null, which callers must check.
        if (!retry)
            return nullptr;
    }
}

void raiseWriteNotAllowed()
{
    raiseStore(gen::READONLY, "DBFNTX", 1025, {});
}

}  // namespace store
