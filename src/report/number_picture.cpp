/*
 * Formats a number through a picture. formatPicture first strips an optional "@" function part,
 * templateFormat then fills the template, and swappedMarks exchanges points and commas for the
 * European form. templateFormat counts the digit positions after the point to get the decimals and
 * rounds the absolute value through runtime::formatDecimal. It then either stars every digit
 * position on overflow or fills the whole part from the right, putting a minus sign in the first
 * free digit position left of the digits.
 */
#include "report/number_picture.h"

#include "runtime/value.h"

#include <cmath>

namespace report {

namespace {
bool isDigitPosition(char c) { return c == '9' || c == '#'; }
}  // namespace

namespace {

std::string templateFormat(double value, std::string_view picture, bool blankZero);

std::string swappedMarks(std::string text)
{
    for (char& c : text)
        c = c == '.' ? ',' : c == ',' ? '.' : c;
    return text;
}

}  // namespace

std::string formatPicture(double value, std::string_view picture)
{
    // A function part ("@Z ...", "@E ...") before the template: @Z shows zero
    // as blanks, @E writes the number in the Romanian (European) form, a
    // point between thousands and a comma before the decimals (2.504,00).
    bool blankZero = false;
    bool european = false;
    if (!picture.empty() && picture.front() == '@') {
        const auto blank = picture.find(' ');
        // The functions are the letters between "@" and the first blank, so "@Z 999" gives
        // functions "Z" and template "999". Without a blank the whole picture is functions and the
        // template is empty.
        const std::string_view functions = picture.substr(1, blank == std::string_view::npos ? picture.npos : blank - 1);
        blankZero = functions.find('Z') != std::string_view::npos || functions.find('z') != std::string_view::npos;
        european = functions.find('E') != std::string_view::npos || functions.find('e') != std::string_view::npos;
        picture = blank == std::string_view::npos ? std::string_view{} : picture.substr(blank + 1);
    }
    std::string out = templateFormat(value, picture, blankZero);
    // Swapping after formatting turns "1,234.50" into "1.234,50".
    return european ? swappedMarks(std::move(out)) : out;
}

namespace {

std::string templateFormat(double value, std::string_view picture, bool blankZero)
{
    const auto point = picture.find('.');
    const std::string_view wholePart = picture.substr(0, point);
    const std::string_view fractionPart = point == std::string_view::npos ? std::string_view{} : picture.substr(point + 1);
    int decimals = 0;
    for (const char c : fractionPart)
        if (isDigitPosition(c))
            ++decimals;
    // A blanked zero is as wide as the template, literal characters included.
    if (blankZero && value == 0)
        return std::string(picture.size(), ' ');

    std::string digits = runtime::formatDecimal(std::fabs(value), decimals);
    // Only a value that stays nonzero after rounding gets a sign: -0.001 with 2 decimals gives
    // "0.00", which has no other digit, so no minus is shown.
    const bool negative = !digits.empty() && value < 0 && digits.find_first_not_of("0.") != std::string::npos;
    const auto digitsPoint = digits.find('.');
    std::string whole = digits.substr(0, digitsPoint);
    const std::string fraction = digitsPoint == std::string::npos ? std::string{} : digits.substr(digitsPoint + 1);

    int positions = 0;
    for (const char c : wholePart)
        if (isDigitPosition(c))
            ++positions;
    const int needed = static_cast<int>(whole.size()) + (negative ? 1 : 0);
    std::string out;
    // The exception lets a template with no whole positions show a small positive value: 0.5
    // through ".99" gives whole "0" and prints ".50" instead of stars.
    if (needed > positions && !(positions == 0 && whole == "0" && !negative)) {
        for (const char c : picture)
            out += isDigitPosition(c) ? '*' : c;
        return out;
    }

    // Whole part, filled from the right.
    std::string wholeOut(wholePart.size(), ' ');
    int next = static_cast<int>(whole.size()) - 1;
    bool signPlaced = !negative;
    // 1234.5 through "9,999.99": digits "1234.50", and the walk from the right writes 4, 3, 2,
    // then "," (digits remain), then 1, giving "1,234". The fraction then adds ".50".
    for (int i = static_cast<int>(wholePart.size()) - 1; i >= 0; --i) {
        const char c = wholePart[static_cast<std::size_t>(i)];
        if (isDigitPosition(c)) {
            if (next >= 0) {
                wholeOut[static_cast<std::size_t>(i)] = whole[static_cast<std::size_t>(next--)];
            } else if (!signPlaced) {
                // -12 through "9,999" gives "  -12": the minus takes the first digit position left
                // of the digits.
                wholeOut[static_cast<std::size_t>(i)] = '-';
                signPlaced = true;
            }
        } else if (c == ',') {
            // A separator with no digits to its left becomes a blank, so 12 through "9,999" gives
            // "   12".
            wholeOut[static_cast<std::size_t>(i)] = next >= 0 ? ',' : ' ';
        } else {
            // Any other template character is copied as it stands.
            wholeOut[static_cast<std::size_t>(i)] = c;
        }
    }
    out = wholeOut;
    if (point != std::string_view::npos) {
        out += '.';
        std::size_t f = 0;
        for (const char c : fractionPart)
            out += isDigitPosition(c) ? (f < fraction.size() ? fraction[f++] : '0') : c;
    }
    return out;
}

}  // namespace

}  // namespace report
