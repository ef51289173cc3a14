#include "store/settle_folder.h"

#include "store/change_journal.h"
#include "store/dated_copies.h"
#include "store/file.h"
#include "store/record_journal.h"

#include <set>

namespace store {

namespace {

// The table a leftover ".<table>.<process>.<n><suffix>" was made beside.
std::filesystem::path tableOf(const std::filesystem::path& leftover)
{
    std::string name = leftover.filename().string().substr(1);
    for (int parts = 0; parts < 3; ++parts) {  // the suffix, <n> and <process>
        const auto at = name.rfind('.');
        if (at == std::string::npos || at == 0)
            return {};
        name.erase(at);
    }
    return leftover.parent_path() / name;
}

}  // namespace

void settleFolder(const std::filesystem::path& folder)
{
    fs::removeLeftovers(folder);
    fs::removeLeftovers(copiesFolder(folder));
    // A record rewritten behind its journal is finished before a change it
    // belonged to is undone.
    std::set<std::filesystem::path> tables;
    for (const std::filesystem::path& journal : fs::leftovers(folder, ".record"))
        if (const std::filesystem::path table = tableOf(journal); !table.empty())
            tables.insert(table);
    for (const std::filesystem::path& table : tables) {
        int osCode = 0;
        fs::File file = fs::File::open(table, fs::Access::ReadWrite, fs::Share::Exclusive, osCode);
        if (file.isOpen())
            record_journal::settle(file, table, osCode);
    }
    change_journal::settleFolder(folder);
}

}  // namespace store
