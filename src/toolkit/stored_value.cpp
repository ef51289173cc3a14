/*
 * Converts between runtime values and the Datum that controls hold, in both directions. Each
 * Workspace overload only takes the workspace's date format and calls the string_view form, so
 * both forms convert the same way.
 */
#include "toolkit/stored_value.h"

#include <string>

#include "store/workspace.h"

namespace toolkit {

Datum datumOf(const runtime::Value& value, std::string_view dateFormat)
{
    // The kinds are tried in order: text, number, true/false, date. Any other kind falls through
    // to empty text.
    if (runtime::isText(value)) return Datum(runtime::textOf(value));
    if (runtime::isNumber(value)) return Datum(runtime::numberOf(value));
    if (runtime::isBool(value)) return Datum(runtime::boolOf(value));
    if (runtime::isDate(value)) return Datum(runtime::formatDate(runtime::dateOf(value), dateFormat));
    return Datum(std::string());
}

Datum datumOf(const runtime::Value& value, const store::Workspace& ws)
{
    return datumOf(value, ws.dateFormat());
}

runtime::Value storedValue(const Datum& datum, char fieldType, std::string_view dateFormat)
{
    // Only the field type decides the result. Any letter other than 'N', 'L' or 'D', 'C' included,
    // reads the datum as text.
    switch (fieldType) {
    case 'N': return datum.number();
    case 'L': return datum.logical();
    case 'D': return runtime::parseDate(datum.text(), dateFormat);
    default: return datum.text();
    }
}

runtime::Value storedValue(const Datum& datum, char fieldType, const store::Workspace& ws)
{
    return storedValue(datum, fieldType, ws.dateFormat());
}

}  // namespace toolkit
