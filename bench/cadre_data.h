// Synthetic teacher tables with the structure of the supplied `cadre`: the
// field list is read from the table's text source, the records are made here.
#pragma once

#include "runtime/value.h"

#include <filesystem>
#include <string>
#include <vector>

namespace bench {

struct Column {
    std::string name;
    char type;
    int width;
    int decimals;
};

// The fields of "cadre.table" (lines "field NAME TYPE [WIDTH [DEC]]").
std::vector<Column> readStructure(const std::filesystem::path& tableText);

struct CadreData {
    std::vector<Column> columns;
    long records = 0;
    // Every value of every record, record after record, as the store takes them.
    std::vector<runtime::Value> values;
    // The same values as text, the way a C library takes them (numbers unused).
    std::vector<std::string> texts;
    std::vector<std::string> names;  // NUME of each record, full width

    const runtime::Value& value(long record, std::size_t column) const
    {
        return values[static_cast<std::size_t>(record) * columns.size() + column];
    }
    const std::string& text(long record, std::size_t column) const
    {
        return texts[static_cast<std::size_t>(record) * columns.size() + column];
    }
    int column(const std::string& name) const;
};

// `records` teachers with realistic names, many of them sharing a prefix.
CadreData makeCadre(const std::vector<Column>& columns, long records);

// The bytes of the table file: with the records, or the header alone.
std::string tableFile(const CadreData& data, bool withRecords);

}  // namespace bench
