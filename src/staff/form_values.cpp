#include "staff/form_values.h"

namespace staff {

std::string trimBlanks(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

toolkit::Datum datumOf(const runtime::Value& value)
{
    if (runtime::isText(value)) return toolkit::Datum(runtime::textOf(value));
    if (runtime::isNumber(value)) return toolkit::Datum(runtime::numberOf(value));
    if (runtime::isBool(value)) return toolkit::Datum(runtime::boolOf(value));
    return toolkit::Datum(std::string());
}

runtime::Value choiceText(const toolkit::Datum& value)
{
    return value.isText() ? value.text() : std::string();
}

}  // namespace staff
