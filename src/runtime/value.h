// Values as the record store reads and assigns them, and their text forms.
#pragma once

#include "runtime/clock.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace runtime {

// No value at all ("none"): an absent key, an unset argument.
using None = std::monostate;

// Text is the stored single-byte (Windows-1250) bytes, never converted here.
using Value = std::variant<None, std::string, double, bool, Date>;

inline bool isNone(const Value& v) { return std::holds_alternative<None>(v); }
inline bool isText(const Value& v) { return std::holds_alternative<std::string>(v); }
inline bool isNumber(const Value& v) { return std::holds_alternative<double>(v); }
inline bool isBool(const Value& v) { return std::holds_alternative<bool>(v); }
inline bool isDate(const Value& v) { return std::holds_alternative<Date>(v); }

// The value's content, or the blank value of that type when it holds another.
std::string textOf(const Value& v);
double numberOf(const Value& v);
bool boolOf(const Value& v);
Date dateOf(const Value& v);

// A number as decimal text with exactly `decimals` decimals, rounded half away
// from zero on its shortest exact decimal form (2.675 -> "2.68", -0.125 -> "-0.13").
// No padding; "-" only when a non-zero digit remains.
std::string formatDecimal(double value, int decimals);

// formatDecimal right-aligned in `width`; nullopt when it does not fit
// (an assignment to the field then fails and leaves it as it was).
std::optional<std::string> formatNumberField(double value, int width, int decimals);

// Reads an N field's text: leading/trailing spaces ignored, blank or unreadable as 0.
double parseNumber(std::string_view text);

// Dates as stored: "YYYYMMDD", eight spaces for the empty date.
std::string dateToStored(Date d);
Date dateFromStored(std::string_view eightBytes);  // not a valid date: the empty date

// Dates as shown, in a format such as "dd/mm/yyyy" or "mm/dd/yy": runs of d, m and
// y (either case) take the day, month and year; any other character stands as it is.
// The empty date shows as the format with its letters turned into spaces.
std::string formatDate(Date d, std::string_view format);
// The reverse; text that is blank or not a valid date in that format gives the empty date.
// Two-digit years are taken as 19yy for yy >= 50, else 20yy.
Date parseDate(std::string_view text, std::string_view format);

bool isValidDate(Date d);

// Text comparison with exact comparison off: true when `right` is empty or
// `left` begins with it (byte by byte). `==` on std::string is the exact form.
bool textEqualsPrefix(std::string_view left, std::string_view right);

}  // namespace runtime
