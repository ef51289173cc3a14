/*
 * Converts the Value variant to plain types, turning any other alternative into an empty text, 0,
 * false or an empty Date. Numbers are formatted with half-up rounding of their shortest decimal
 * text and read back exactly for the plain form of stored number fields. Dates move between stored
 * YYYYMMDD text, display formats built from runs of d, m and y, and Date. Every conversion passes
 * through isValidDate, and an invalid date becomes blanks or an empty Date.
 */
#include "runtime/value.h"

#include <charconv>
#include <cstddef>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace runtime {

// A Value holding any other alternative gives an empty string.
std::string textOf(const Value& v)
{
    if (const auto* s = std::get_if<std::string>(&v))
        return *s;
    return {};
}

double numberOf(const Value& v)
{
    if (const auto* d = std::get_if<double>(&v))
        return *d;
    return 0;
}

bool boolOf(const Value& v)
{
    if (const auto* b = std::get_if<bool>(&v))
        return *b;
    return false;
}

Date dateOf(const Value& v)
{
    if (const auto* d = std::get_if<Date>(&v))
        return *d;
    return {};
}

std::string formatDecimal(double value, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    if (!std::isfinite(value))
        return {};
    // The shortest text that reads back as the same double: the decimal value as written.
    char buf[400];
    // Without a precision, to_chars writes the shortest round-trip text; the largest double needs
    // 309 whole digits, which the buffer holds.
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    std::string_view written(buf, static_cast<std::size_t>(res.ptr - buf));
    const bool negative = !written.empty() && written.front() == '-';
    if (negative)
        written.remove_prefix(1);
    const auto point = written.find('.');
    std::string whole(written.substr(0, point));
    std::string fraction = point == std::string_view::npos ? std::string{}
                                                           : std::string(written.substr(point + 1));
    bool roundUp = false;
    if (fraction.size() > static_cast<std::size_t>(decimals)) {
        // Rounds half up on the written decimal digits, so 2.345 with 2 decimals rounds up to
        // "2.35", even though the double lies slightly below 2.345.
        roundUp = fraction[static_cast<std::size_t>(decimals)] >= '5';
        fraction.resize(static_cast<std::size_t>(decimals));
    } else {
        // Too few digits are padded with zeros: 1.5 with 2 decimals gives "1.50".
        fraction.append(static_cast<std::size_t>(decimals) - fraction.size(), '0');
    }
    std::string digits = whole + fraction;
    // The carry runs leftwards over the whole and fraction digits together: 9.996 with 2 decimals
    // gives "999", then "1000", and so "10.00".
    if (roundUp) {
        std::size_t i = digits.size();
        while (i > 0) {
            --i;
            if (digits[i] == '9') {
                digits[i] = '0';
            } else {
                ++digits[i];
                break;
            }
            if (i == 0)
                digits.insert(digits.begin(), '1');
        }
        if (digits.empty())
            digits = "1";
    }
    const std::size_t wholeLength = digits.size() - static_cast<std::size_t>(decimals);
    std::string out = wholeLength == 0 ? std::string("0") : digits.substr(0, wholeLength);
    if (decimals > 0)
        out += "." + digits.substr(wholeLength);
    // A negative value that rounds to all zeros loses its sign: -0.004 with 2 decimals gives
    // "0.00".
    const bool nonZero = digits.find_first_not_of('0') != std::string::npos;
    return negative && nonZero ? "-" + out : out;
}

std::optional<std::string> formatNumberField(double value, int width, int decimals)
{
    std::string text = formatDecimal(value, decimals);
    // Gives nothing for a non-finite value or text wider than the field; otherwise it is
    // right-aligned: 3.5, width 6, 2 decimals gives "  3.50".
    if (text.empty() || text.size() > static_cast<std::size_t>(width))
        return std::nullopt;
    return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

double parseNumber(std::string_view text)
{
    const char* p = text.data();
    const char* end = p + text.size();
    while (p != end && *p == ' ')
        ++p;
    // Trailing NUL bytes are stripped along with blanks.
    while (end != p && (end[-1] == ' ' || end[-1] == '\0'))
        --end;
    if (p != end && *p == '+')
        ++p;
    // "[-]digits[.digits]" with at most 15 digits in all, the form every N field
    // holds, read exactly: the digits make an integer below 2^53 and 10^decimals
    // is exact, so the one division rounds correctly, as a full decimal reader
    // would (and a whole number needs none).
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* q = p;
    const bool negative = q != end && *q == '-';
    if (negative)
        ++q;
    // The digits up to the first character that is not one.
    const auto readDigits = [&q, end](std::uint64_t& digits) {
        for (; q != end; ++q) {
            // The unsigned subtraction wraps for bytes below '0', so one comparison rejects bytes
            // on both sides of the digits.
            const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(*q)) - '0';
            if (digit > 9)
                break;
            digits = digits * 10 + digit;
        }
    };
    std::uint64_t digits = 0;
    const char* whole = q;
    readDigits(digits);
    std::ptrdiff_t count = q - whole;
    std::ptrdiff_t decimals = 0;
    if (q != end && *q == '.') {
        const char* fraction = ++q;
        readDigits(digits);
        decimals = q - fraction;
        count += decimals;
    }
    // The fast path needs the whole text read and 1 to 15 digits: "12.50" gives 1250 / 100 = 12.5.
    if (q == end && count > 0 && count <= 15) {
        double value = static_cast<double>(digits);
        if (decimals > 0)
            value /= kPowers[decimals];
        return negative ? -value : value;
    }
    // Any other form (an exponent, stars of an overflow, stray characters) as
    // far as it reads as a number; nothing readable is 0.
    double value = 0;
    // p already skips blanks and a leading '+', and from_chars reads the sign itself; it reads the
    // longest prefix, so "12abc" gives 12 and "***" gives 0.
    const auto res = std::from_chars(p, end, value);
    if (res.ec != std::errc{} || !std::isfinite(value))
        return 0;
    return value;
}

bool isValidDate(Date d)
{
    if (d.year < 1 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1)
        return false;
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian rule: 1900 is not a leap year, 2000 is.
    const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
    const int last = d.month == 2 && leap ? 29 : days[d.month - 1];
    return d.day <= last;
}

namespace {
void putDigits(std::string& out, int value, int count)
{
    std::string digits(static_cast<std::size_t>(count), '0');
    // Fills from the right, dropping higher digits that do not fit: 12345 in 4 digits gives
    // "2345".
    for (int i = count - 1; i >= 0 && value > 0; --i, value /= 10)
        digits[static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
    out += digits;
}

bool readDigits(std::string_view text, int& value)
{
    value = 0;
    if (text.empty())
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

char dateLetter(char c)
{
    switch (c) {
    case 'd': case 'D': return 'd';
    case 'm': case 'M': return 'm';
    case 'y': case 'Y': return 'y';
    default: return 0;
    }
}

struct Run {
    char letter;
    std::size_t start, length;
};

// Runs of one letter in either case: "dd/mm/yyyy" gives d at 0 (2), m at 3 (2) and y at 6 (4).
std::vector<Run> runsOf(std::string_view format)
{
    std::vector<Run> runs;
    for (std::size_t i = 0; i < format.size();) {
        const char letter = dateLetter(format[i]);
        if (!letter) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < format.size() && dateLetter(format[j]) == letter)
            ++j;
        runs.push_back({letter, i, j - i});
        i = j;
    }
    return runs;
}

int fullYear(int year, std::size_t digits)
{
    if (digits > 2)
        return year;
    // Years written with one or two digits pivot at 50: 49 gives 2049, 50 gives 1950; "0049" has
    // four digits and stays 49.
    return year >= 50 ? 1900 + year : 2000 + year;
}
}  // namespace

std::string dateToStored(Date d)
{
    // An empty or invalid date is stored as 8 blanks.
    if (d.empty() || !isValidDate(d))
        return std::string(8, ' ');
    std::string out;
    putDigits(out, d.year, 4);
    putDigits(out, d.month, 2);
    putDigits(out, d.day, 2);
    return out;
}

Date dateFromStored(std::string_view s)
{
    Date d;
    // Only 8 digits forming a valid date are accepted: "20260105" gives 5 January 2026.
    if (s.size() != 8 || !readDigits(s.substr(0, 4), d.year) || !readDigits(s.substr(4, 2), d.month) ||
        !readDigits(s.substr(6, 2), d.day) || !isValidDate(d))
        return {};
    return d;
}

std::string formatDate(Date d, std::string_view format)
{
    const bool blank = d.empty() || !isValidDate(d);
    std::string out;
    for (std::size_t i = 0; i < format.size();) {
        const char letter = dateLetter(format[i]);
        if (!letter) {
            out += format[i++];
            continue;
        }
        std::size_t j = i;
        while (j < format.size() && dateLetter(format[j]) == letter)
            ++j;
        const int count = static_cast<int>(j - i);
        if (blank) {
            // A blank date keeps the separators and blanks out each run: "dd/mm/yyyy" gives "  /
            // /    ".
            out.append(j - i, ' ');
        } else {
            int value = letter == 'd' ? d.day : letter == 'm' ? d.month : d.year;
            // Short year runs keep the low digits: 2026 under "yy" gives "26".
            if (letter == 'y' && count < 4) {
                int modulus = 1;
                for (int k = 0; k < count; ++k)
                    modulus *= 10;
                value %= modulus;
            }
            putDigits(out, value, count);
        }
        i = j;
    }
    return out;
}

Date parseDate(std::string_view text, std::string_view format)
{
    const std::vector<Run> runs = runsOf(format);
    if (runs.empty())
        return {};
    std::vector<std::string_view> parts;
    // The positional reading is used only when the text is as long as the format; blanks before a
    // run's digits are dropped, so " 1/05/2026" gives 1, 05, 2026.
    if (text.size() == format.size()) {
        // Laid out as the format: each run's characters stand at its place.
        for (const Run& r : runs) {
            std::string_view part = text.substr(r.start, r.length);
            while (!part.empty() && part.front() == ' ')
                part.remove_prefix(1);
            parts.push_back(part);
        }
    }
    bool allDigits = !parts.empty();
    for (std::string_view p : parts) {
        int ignored = 0;
        allDigits = allDigits && readDigits(p, ignored);
    }
    // The fallback takes the digit groups in order and needs one for each run: "1/5/2026" with
    // "dd/mm/yyyy" gives 1, 5, 2026.
    if (!allDigits) {
        // Otherwise the groups of digits in turn, as in "1/5/2026".
        parts.clear();
        for (std::size_t i = 0; i < text.size();) {
            if (text[i] < '0' || text[i] > '9') {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < text.size() && text[j] >= '0' && text[j] <= '9')
                ++j;
            parts.push_back(text.substr(i, j - i));
            i = j;
        }
        if (parts.size() != runs.size())
            return {};
    }
    Date d;
    for (std::size_t k = 0; k < runs.size(); ++k) {
        int value = 0;
        // A part longer than 4 digits rejects the whole text.
        if (!readDigits(parts[k], value) || parts[k].size() > 4)
            return {};
        switch (runs[k].letter) {
        case 'd': d.day = value; break;
        case 'm': d.month = value; break;
        default: d.year = fullYear(value, parts[k].size()); break;
        }
    }
    return isValidDate(d) ? d : Date{};
}

bool textEqualsPrefix(std::string_view left, std::string_view right)
{
    // An empty right matches any left; otherwise left must begin with right: ("ABCD", "AB") is
    // true and ("AB", "ABC") is false.
    return right.empty() || (left.size() >= right.size() && left.compare(0, right.size(), right) == 0);
}

}  // namespace runtime
