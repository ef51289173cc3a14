// A supplied table ready to be written: its structure and its records, each
// record holding one source value per field, in field order.
#pragma once

#include "tools/table_source.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tools {

struct Table {
    std::string name;
    std::vector<FieldSpec> fields;
    std::vector<std::vector<std::string>> records;  // source value texts ("" is blank)
    std::filesystem::path recordsOrigin;            // the file the records come from
    std::vector<int> recordLines;                   // where each record was written

    // Position of a field (any case), -1 when the table lacks it.
    int fieldIndex(std::string_view name) const;
    const FieldSpec* field(std::string_view name) const;
    // The source value of `name` in record `index` (0-based); "" when the table lacks it.
    const std::string& value(std::size_t index, std::string_view name) const;
    // "origin:line" of record `index` (0-based).
    std::string where(std::size_t index) const;
};

// The fields of `structure` with the records of `records` put in field order.
// Throws ToolError for a record that names a field the structure lacks.
Table resolveTable(const TableSource& structure, const TableSource& records);

}  // namespace tools
