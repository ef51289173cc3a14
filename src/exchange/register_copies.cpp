/*
 * Makes a dated copy of each table in turn and stops at the first one that cannot be opened or
 * copied. Copies already made stay in place. A full disk gets its own message, and any other error
 * is reported by its code, which comes from the open or from makeDatedCopy.
 */
#include "exchange/register_copies.h"

#include "store/dated_copies.h"
#include "store/table.h"

namespace exchange {

bool keepRegisterCopies(const std::vector<std::filesystem::path>& tables, std::string& reason)
{
    for (const std::filesystem::path& path : tables) {
        store::Table::OpenResult opened = store::Table::open(path, true, false);
        std::filesystem::path made;
        int osCode = opened.osCode;
        if (!opened.table || !store::makeDatedCopy(*opened.table, made, osCode)) {
            reason = "Preluarea nu s-a efectuat: copia datata a tabelei " + path.filename().string() +
                     (osCode == store::fs::DISK_FULL ? " nu incape pe disc."
                                                     : " nu a putut fi facuta (eroarea " + std::to_string(osCode) +
                                                           ").");
            return false;
        }
    }
    return true;
}

}  // namespace exchange
