// Writes a table in the dBase III layout: 32-byte header, 32-byte field
// descriptors, 0x0D, the records (a space mark, then the fields), 0x1A.
#pragma once

#include "runtime/clock.h"
#include "tools/table.h"

#include <string>

namespace tools {

// Code-page mark of the header: Windows-1250, the code page of the text.
inline constexpr unsigned char kCodePageMark1250 = 0xC8;

// The whole file of `table`, version 0x03, with `date` as its last update.
// Throws ToolError, naming the record's place in the sources, for a value
// that does not fit its field, and for a structure the layout cannot hold.
std::string encodeDbf(const Table& table, const runtime::Date& date);

}  // namespace tools
