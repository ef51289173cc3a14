/*
 * Turns one source value text into the fixed-width bytes its field holds, checking it against the
 * field's type. encodeField returns an empty value as spaces and hands the rest to a helper by
 * type, so any type other than N, L or D is encoded as text. Each helper either returns the
 * field's bytes or throws ToolError through refuse, and that message names both the field and the
 * value it refused.
 */
#include "tools/field_encoding.h"

#include <algorithm>
#include <cctype>

namespace tools {

namespace {

[[noreturn]] void refuse(const FieldSpec& field, std::string_view value, const std::string& why)
{
    throw ToolError("field " + field.name + ": '" + std::string(value) + "' " + why);
}

bool allDigits(std::string_view s)
{
    // The empty string does not count as all digits, so ".5" (empty whole part) and "5." (empty
    // fraction) are both refused as numbers.
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
    });
}

std::string encodeText(const FieldSpec& field, std::string_view value)
{
    // The parser has already turned the text into Windows-1250, one byte per character, so the
    // byte count is the character count.
    if (static_cast<int>(value.size()) > field.width)
        refuse(field, value, "is " + std::to_string(value.size()) + " characters, the field " +
                                 std::to_string(field.width));
    std::string out(value);
    out.resize(static_cast<std::size_t>(field.width), ' ');
    return out;
}

// Works on the decimal text itself, so nothing is rounded on the way.
std::string encodeNumber(const FieldSpec& field, std::string_view value)
{
    std::string_view digits = value;
    const bool negative = !digits.empty() && digits.front() == '-';
    if (negative)
        digits.remove_prefix(1);
    const std::size_t point = digits.find('.');
    std::string_view whole = digits.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : digits.substr(point + 1);
    if (!allDigits(whole) || (point != std::string_view::npos && !allDigits(fraction)))
        refuse(field, value, "is not a number");
    // Extra decimals are refused, never rounded: "1.234" in a field with 2 decimals fails.
    if (static_cast<int>(fraction.size()) > field.decimals)
        refuse(field, value, "has more than " + std::to_string(field.decimals) + " decimals");
    // Leading zeros are dropped but one digit is kept: "007" becomes "7", and "0" stays "0".
    while (whole.size() > 1 && whole.front() == '0')
        whole.remove_prefix(1);
    std::string text(whole);
    // Example: "-3.5" in an N field 6 wide with 2 decimals gives "3.50", then "-3.50", then "
    // -3.50" right-aligned.
    if (field.decimals > 0)
        text += "." + std::string(fraction) + std::string(field.decimals - fraction.size(), '0');
    // A negative zero such as "-0.0" loses its sign and is written as "0.00".
    const bool zero = std::all_of(text.begin(), text.end(), [](char c) { return c == '0' || c == '.'; });
    if (negative && !zero)
        text.insert(text.begin(), '-');
    // The sign and the point count toward the width.
    if (static_cast<int>(text.size()) > field.width)
        refuse(field, value, "does not fit in " + std::to_string(field.width) + " characters");
    return std::string(field.width - text.size(), ' ') + text;
}

std::string encodeLogical(const FieldSpec& field, std::string_view value)
{
    if (value != "T" && value != "F")
        refuse(field, value, "is neither T nor F");
    return std::string(value);
}

bool leapYear(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

std::string encodeDate(const FieldSpec& field, std::string_view value)
{
    // Only the exact form YYYY-MM-DD passes, with 4, 2 and 2 digits.
    const bool shaped = value.size() == 10 && value[4] == '-' && value[7] == '-' &&
                        allDigits(value.substr(0, 4)) && allDigits(value.substr(5, 2)) &&
                        allDigits(value.substr(8, 2));
    if (!shaped)
        refuse(field, value, "is not a date written YYYY-MM-DD");
    const int year = std::stoi(std::string(value.substr(0, 4)));
    const int month = std::stoi(std::string(value.substr(5, 2)));
    const int day = std::stoi(std::string(value.substr(8, 2)));
    // February gets a 29th day in leap years: 2024-02-29 passes, while 2023-02-29 and 1900-02-29
    // are refused.
    static const int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool valid = year >= 1 && month >= 1 && month <= 12 && day >= 1 &&
                       day <= monthDays[month - 1] + (month == 2 && leapYear(year) ? 1 : 0);
    if (!valid)
        refuse(field, value, "is no day of the calendar");
    // The hyphens are dropped: "2024-03-07" becomes "20240307".
    return std::string(value.substr(0, 4)) + std::string(value.substr(5, 2)) + std::string(value.substr(8, 2));
}

}  // namespace

std::string encodeField(const FieldSpec& field, std::string_view value)
{
    // A blank is all spaces for every type, for example five spaces for an N field 5 wide.
    if (value.empty())
        return std::string(static_cast<std::size_t>(field.width), ' ');
    switch (field.type) {
    case 'N':
        return encodeNumber(field, value);
    case 'L':
        return encodeLogical(field, value);
    case 'D':
        return encodeDate(field, value);
    // Type C and any other type end here.
    default:
        return encodeText(field, value);
    }
}

}  // namespace tools
