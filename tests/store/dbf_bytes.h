// dBase III table files as bytes, made from a field list and rows, for tests
// that need a table on disk (well-formed or damaged on purpose).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace storetest {

struct Col {
    std::string name;
    char type;
    int width;
    int decimals = 0;
};

// A row holds one text per field, padded as the type wants (C left, N right);
// `deleted` marks the record deleted (see deletedRow).
struct Row {
    std::vector<std::string> values;
    bool deleted = false;
};

inline Row deletedRow(std::vector<std::string> values) { return Row{std::move(values), true}; }

struct DbfOptions {
    unsigned char version = 0x03;
    int headerPadding = 0;       // bytes after the 0x0D
    long storedCount = -1;       // -1: the real count
    bool endOfFileByte = true;
};

std::string makeDbf(const std::vector<Col>& cols, const std::vector<Row>& rows, DbfOptions options = {});

}  // namespace storetest
