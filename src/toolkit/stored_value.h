// The one conversion between stored values (fields, program variables) and
// the values controls take: every form, combo and window goes through it.
#pragma once

#include <string_view>

#include "runtime/value.h"
#include "toolkit/datum.h"

namespace store {
class Workspace;
}

namespace toolkit {

// Text as stored, numbers and true/false as they are, a date as its text in
// `dateFormat` (the empty date as the format's blank form); no value: empty text.
Datum datumOf(const runtime::Value& value, std::string_view dateFormat);
// The same in the record store's date format.
Datum datumOf(const runtime::Value& value, const store::Workspace& ws);

// A control value as a field of `fieldType` ('C', 'N', 'L', 'D') takes it. A
// value of another kind gives the field's blank value: a drop-down list
// without a choice (value 0) stores blank text into a C field. A D field reads
// the text in `dateFormat`.
runtime::Value storedValue(const Datum& datum, char fieldType, std::string_view dateFormat);
runtime::Value storedValue(const Datum& datum, char fieldType, const store::Workspace& ws);

}  // namespace toolkit
