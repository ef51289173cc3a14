/*
 * Converts between a field's bytes in a record and runtime values: it holds the L and D readers
 * and the text fallback that the header's inline readers call out of line, plus putField for
 * writing. Dates are eight stored characters when the field is 8 wide, otherwise little-endian
 * Julian day numbers offset by JULIAN_OF_1970. putField checks the value's type before touching
 * any byte.
 */
#include "store/field_codec.h"

#include "runtime/day_number.h"

#include <algorithm>
#include <cstring>

namespace store {

namespace {
// Dates of width 3 or 4 are held as little-endian day numbers of the Julian period.
constexpr long JULIAN_OF_1970 = 2440588;

Date binaryDate(const char* p, int width)
{
    long julian = 0;
    // Bytes are read last to first, so p[0] is least significant: width 3 bytes 0x8C, 0x3E, 0x25
    // give 0x253E8C = 2440844, which is day 256 after the offset.
    for (int i = width - 1; i >= 0; --i)
        julian = julian << 8 | static_cast<unsigned char>(p[i]);
    // All-zero bytes or all spaces mark a blank date field.
    if (julian == 0 || julian == (width == 3 ? 0x202020L : 0x20202020L))
        return {};
    const Date d = runtime::fromDayNumber(julian - JULIAN_OF_1970);
    return isValidDate(d) ? d : Date{};
}

void putBinaryDate(char* p, int width, Date d)
{
    // Empty or invalid dates are stored as zero, which binaryDate reads back as the empty date.
    long julian = d.empty() || !isValidDate(d) ? 0 : runtime::dayNumber(d) + JULIAN_OF_1970;
    // Low byte first, mirroring binaryDate; width 3 keeps only the low 24 bits.
    for (int i = 0; i < width; ++i, julian >>= 8)
        p[i] = static_cast<char>(julian & 0xFF);
}
}  // namespace

Date storedDate(const Field& f, const char* p)
{
    // Any width other than 8 is read as a binary day number.
    if (f.width != 8)
        return binaryDate(p, f.width);
    return dateFromStored(std::string_view(p, 8));
}

void textInto(const char* p, std::size_t width, Value& into)
{
    if (auto* text = std::get_if<std::string>(&into))
        text->assign(p, width);
    else
        into.emplace<std::string>(p, width);
}

Value otherValue(const Field& f, const char* p)
{
    if (f.type == 'L')
        return logicalTrue(*p);
    return storedDate(f, p);
}

void otherInto(const Field& f, const char* p, Value& into)
{
    if (f.type == 'L')
        into.emplace<bool>(logicalTrue(*p));
    else
        into.emplace<Date>(storedDate(f, p));
}

FieldPut putField(const Field& f, char* record, const Value& value)
{
    char* p = record + f.offset;
    const auto width = static_cast<std::size_t>(f.width);
    switch (f.type) {
    case 'C': {
        const auto* text = std::get_if<std::string>(&value);
        if (!text)
            return FieldPut::TypeMismatch;
        // Longer text is cut, shorter is padded with spaces: "AB" in width 5 becomes "AB   ".
        const std::size_t n = std::min(text->size(), width);
        std::memcpy(p, text->data(), n);
        std::memset(p + n, ' ', width - n);
        return FieldPut::Done;
    }
    case 'N': {
        const auto* number = std::get_if<double>(&value);
        if (!number)
            return FieldPut::TypeMismatch;
        // No text means the number does not fit; exactly width bytes are copied.
        const auto text = formatNumberField(*number, f.width, f.decimals);
        if (!text)
            return FieldPut::TooWide;
        std::memcpy(p, text->data(), width);
        return FieldPut::Done;
    }
    case 'L': {
        const auto* flag = std::get_if<bool>(&value);
        if (!flag)
            return FieldPut::TypeMismatch;
        *p = *flag ? 'T' : 'F';
        return FieldPut::Done;
    }
    // Covers 'D' and any other type letter.
    default: {
        const auto* date = std::get_if<Date>(&value);
        if (!date)
            return FieldPut::TypeMismatch;
        if (f.width != 8)
            putBinaryDate(p, f.width, *date);
        else
            std::memcpy(p, dateToStored(*date).data(), 8);
        return FieldPut::Done;
    }
    }
}

}  // namespace store
