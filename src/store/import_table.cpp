// Replacing a table's records by those of another table file: the check that
// the file will do, and the replacement in one step.
#include "store/workspace.h"

#include "store/area.h"
#include "store/field_codec.h"
#include "store/file.h"
#include "store/names.h"
#include "store/raise.h"
#include "store/table.h"

#include <system_error>

namespace store {

namespace {

using Problem = ImportCheck::Problem;

struct Pair {
    const Field* from;
    const Field* to;
};

// True when a number read from `from` is written into `to` without stars.
bool numberFits(const Field& from, const Field& to, const char* record)
{
    if (from.width == to.width && from.decimals == to.decimals)
        return true;
    const double value = numberOf(fieldValue(from, record));
    return formatNumberField(value, to.width, to.decimals).has_value();
}

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec);
}

}  // namespace

ImportCheck Workspace::checkImportSource(const std::string& sourceFile)
{
    ImportCheck check;
    Area* a = area(current_);
    if (!a) {
        check.problem = Problem::CannotOpen;
        return check;
    }
    const std::filesystem::path name = withExtension(sourceFile, ".dbf");
    std::error_code ec;
    if (sameFile(existingSpelling(std::filesystem::absolute(name, ec)), a->table().path())) {
        check.problem = Problem::SameFile;
        return check;
    }
    Table::OpenResult opened = Table::open(name, true, true);
    switch (opened.status) {
    case Table::OpenStatus::Opened:
        break;
    case Table::OpenStatus::OsError:
        check.problem = Problem::CannotOpen;
        check.osCode = opened.osCode;
        return check;
    case Table::OpenStatus::BadHeader:
    case Table::OpenStatus::BadFieldType:
        check.problem = Problem::NotATable;
        return check;
    }
    Table& source = *opened.table;

    std::vector<Pair> pairs;
    for (const Field& from : source.fields()) {
        const int to = a->fieldIndex(from.name);
        if (to < 0)
            continue;
        const Field& target = a->fields()[static_cast<std::size_t>(to)];
        if (from.type != target.type) {
            check.problem = Problem::TypeDiffers;
            check.field = from.name;
            return check;
        }
        pairs.push_back({&from, &target});
    }
    if (pairs.empty()) {
        check.problem = Problem::NoCommonField;
        return check;
    }

    for (long r = 1; r <= source.recordCount(); ++r) {
        int osCode = 0;
        const char* record = source.view(r, osCode);
        if (!record) {
            check.problem = Problem::Damaged;
            check.osCode = osCode;
            return check;
        }
        if (deletedHidden_ && record[0] == '*')
            continue;
        for (const Pair& p : pairs) {
            if (p.to->type == 'N' && !numberFits(*p.from, *p.to, record)) {
                check.problem = Problem::NumberTooWide;
                check.field = p.from->name;
                return check;
            }
        }
    }
    return check;
}

bool Workspace::DBREPLACEFROM(const std::string& sourceFile)
{
    Area* a = currentOrRaise("DBREPLACEFROM");
    if (!a)
        return false;
    if (a->table().shared() || a->table().readOnly()) {
        raiseStore(gen::SHARED, "DBFNTX", 1023, {});
        return false;
    }
    if (!a->flush())
        return false;
    const int target = a->number();
    const std::filesystem::path tablePath = a->table().path();

    // The new table: the old one's structure, no records, beside it.
    int osCode = 0;
    std::filesystem::path preparedPath;
    {
        fs::File prepared = fs::File::createBeside(tablePath, preparedPath, osCode);
        if (!prepared.isOpen() || !a->table().writeEmptyCopy(prepared, osCode)) {
            prepared.close();
            std::error_code ignored;
            if (!preparedPath.empty())
                std::filesystem::remove(preparedPath, ignored);
            raiseStore(gen::CREATE, "DBFNTX", 1004, {.fileName = tablePath.string(), .osCode = osCode});
            return false;
        }
    }
    auto discard = [&preparedPath] {
        std::error_code ignored;
        std::filesystem::remove(preparedPath, ignored);
    };

    // Filled through the ordinary append-from, in an area of its own.
    const int previousArea = current_;
    bool filled = DBUSEAREA(true, preparedPath.string(), std::string("IMPORTNOU"));
    const int preparedArea = current_;
    if (filled) {
        filled = DBAPP(sourceFile);
        if (area(preparedArea)) {
            current_ = preparedArea;
            DBCLOSEAREA();
        }
    }
    current_ = previousArea;
    a = area(target);
    if (!filled || !a) {
        discard();
        return false;
    }

    if (!a->table().adopt(preparedPath, osCode)) {
        discard();
        raiseStore(gen::WRITE, "DBFNTX", 1011, {.fileName = tablePath.string(), .osCode = osCode});
        return false;
    }
    a->afterRewrite();
    a->goTop();
    return true;
}

}  // namespace store
