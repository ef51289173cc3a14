// Turns a source value into the bytes a dBase III record holds for a field.
#pragma once

#include "tools/table_source.h"

#include <string>
#include <string_view>

namespace tools {

// Exactly field.width bytes: C left-aligned and padded with spaces; N right-
// aligned with exactly the field's decimals; L "T" or "F"; D "YYYYMMDD"; an
// empty value gives the blank value (spaces). Throws ToolError naming the
// field when the value does not fit or is not of the field's type.
std::string encodeField(const FieldSpec& field, std::string_view value);

}  // namespace tools
