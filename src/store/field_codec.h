// The bytes of a field in a record and the values they stand for.
#pragma once

#include "store/field.h"
#include "store/runtime_types.h"

namespace store {

// A field's value from a record's bytes.
Value fieldValue(const Field& field, const char* record);
// The same into an existing value, reusing its text's storage when it holds text.
void fieldValueInto(const Field& field, const char* record, Value& into);

enum class FieldPut { Done, TypeMismatch, TooWide };
// Stores `value` into the field's bytes of `record`: text cut or padded, numbers
// right-aligned with the field's decimals, true/false as T/F, dates as YYYYMMDD.
// A value of another type, or a number too wide for the field, leaves the bytes
// as they were, so a failed assignment can never reach the file.
FieldPut putField(const Field& field, char* record, const Value& value);

}  // namespace store
