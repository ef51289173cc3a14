/*
 * Gives a Table lookup of fields by name, ignoring case, and builds a Table from a parsed
 * structure and a parsed record source. resolveTable puts each record's named values into the slot
 * of their field and leaves every other field as "", which is blank. It also keeps each record's
 * source line, so where can point back to it.
 */
#include "tools/table.h"

#include <algorithm>
#include <cctype>

#include "runtime/text.h"

namespace tools {

int Table::fieldIndex(std::string_view name) const
{
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (runtime::sameIgnoringCase(fields[i].name, name))
            return static_cast<int>(i);
    return -1;
}

const FieldSpec* Table::field(std::string_view name) const
{
    const int i = fieldIndex(name);
    return i < 0 ? nullptr : &fields[static_cast<std::size_t>(i)];
}

const std::string& Table::value(std::size_t index, std::string_view name) const
{
    // The static empty string keeps the returned reference valid when the field is missing.
    static const std::string none;
    const int i = fieldIndex(name);
    // at throws for a record index past the end.
    return i < 0 ? none : records.at(index)[static_cast<std::size_t>(i)];
}

std::string Table::where(std::size_t index) const
{
    return recordsOrigin.generic_string() + ":" + std::to_string(recordLines.at(index));
}

Table resolveTable(const TableSource& structure, const TableSource& records)
{
    Table table;
    table.name = structure.name;
    table.fields = structure.fields;
    table.recordsOrigin = records.origin;
    for (const RecordSource& source : records.records) {
        // Every record starts with one empty value per field, so the fields a record omits stay
        // blank.
        std::vector<std::string> values(table.fields.size());
        for (const auto& [name, value] : source.values) {
            const int i = table.fieldIndex(name);
            // Source names are upper-cased by the parser, and fieldIndex ignores case in any
            // event.
            if (i < 0)
                throw ToolError(records.origin.generic_string() + ":" + std::to_string(source.line) +
                                ": table " + table.name + " has no field " + name);
            values[static_cast<std::size_t>(i)] = value;
        }
        table.records.push_back(std::move(values));
        table.recordLines.push_back(source.line);
    }
    return table;
}

}  // namespace tools
