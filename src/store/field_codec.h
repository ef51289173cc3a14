// The bytes of a field in a record and the values they stand for.
#pragma once

#include "store/field.h"
#include "store/runtime_types.h"

#include <cstring>
#include <string>
#include <string_view>

namespace store {

// A D field's date from its bytes `p` (eight digits, or a binary day number of
// width 3 or 4); anything that is not a valid date is the empty date.
Date storedDate(const Field& field, const char* p);

inline bool logicalTrue(char c)
{
    return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}

// fieldValue's L and D types, out of line.
Value otherValue(const Field& field, const char* p);

// A field's value from a record's bytes. Inline: a walk reads every field of
// every record through here.
inline Value fieldValue(const Field& f, const char* record)
{
    const char* p = record + f.offset;
    switch (f.type) {
    case 'C':
        return Value(std::in_place_type<std::string>, p, static_cast<std::size_t>(f.width));
    case 'N':
        return parseNumber(std::string_view(p, static_cast<std::size_t>(f.width)));
    default:
        return otherValue(f, p);
    }
}

// fieldValueInto's paths out of line: text into a value that does not yet hold
// text of the field's width, and the L and D types.
void textInto(const char* p, std::size_t width, Value& into);
void otherInto(const Field& field, const char* p, Value& into);

// The same into an existing value, each type written in place: text keeps the
// storage it already has (a walk reads the same field of record after record
// into the same value).
inline void fieldValueInto(const Field& f, const char* record, Value& into)
{
    const char* p = record + f.offset;
    switch (f.type) {
    case 'C': {
        const auto width = static_cast<std::size_t>(f.width);
        auto* text = std::get_if<std::string>(&into);
        if (text && text->size() == width)
            std::memcpy(text->data(), p, width);
        else
            textInto(p, width, into);
        return;
    }
    case 'N': {
        const double number = parseNumber(std::string_view(p, static_cast<std::size_t>(f.width)));
        if (auto* held = std::get_if<double>(&into))
            *held = number;
        else
            into.emplace<double>(number);
        return;
    }
    default:
        otherInto(f, p, into);
        return;
    }
}

enum class FieldPut { Done, TypeMismatch, TooWide };
// Stores `value` into the field's bytes of `record`: text cut or padded, numbers
// right-aligned with the field's decimals, true/false as T/F, dates as YYYYMMDD.
// A value of another type, or a number too wide for the field, leaves the bytes
// as they were, so a failed assignment can never reach the file.
FieldPut putField(const Field& field, char* record, const Value& value);

}  // namespace store
