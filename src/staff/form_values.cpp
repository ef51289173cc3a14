/*
 * Blank trimming for typed text, and reading a list's datum as text.
 */
#include "staff/form_values.h"

namespace staff {

std::string trimBlanks(std::string_view text)
{
    // Only the space character counts, so tabs stay. Empty or all-blank input gives empty text.
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

runtime::Value choiceText(const toolkit::Datum& value)
{
    return value.isText() ? value.text() : std::string();
}

}  // namespace staff
