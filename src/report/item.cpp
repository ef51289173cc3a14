/*
 * Converts report items to and from the record store's values and gives each item its type letter
 * and standard number text. Both switches rely on the order of the alternatives in Item::v: None,
 * text, Number, bool, Date, array.
 */
#include "report/item.h"
#include "runtime/text.h"

namespace report {

char typeLetter(const Item& item)
{
    // Index 0 (None) falls to the default and gives 'U'.
    switch (item.v.index()) {
    case 1: return 'C';
    case 2: return 'N';
    case 3: return 'L';
    case 4: return 'D';
    case 5: return 'A';
    default: return 'U';
    }
}

std::string standardText(const Number& n)
{
    std::string text = runtime::formatDecimal(n.value, n.decimals);
    // Pads on the left only: in width 10, a 4-character text gets 6 leading blanks. A text longer
    // than the width is returned whole.
    if (text.size() < static_cast<std::size_t>(n.width))
        text.insert(0, static_cast<std::size_t>(n.width) - text.size(), ' ');
    return text;
}

runtime::Value toValue(const Item& item)
{
    switch (item.v.index()) {
    case 1: return item.text();
    case 2: return item.value();
    case 3: return item.logical();
    case 4: return item.date();
    // Arrays (index 5) and nil have no store equivalent, so both become None.
    default: return runtime::None{};
    }
}

Item fromValue(const runtime::Value& value, int width, int decimals)
{
    if (const auto* s = std::get_if<std::string>(&value))
        return Item(*s);
    if (const auto* d = std::get_if<double>(&value))
        return Item(Number{*d, width, decimals});
    if (const auto* b = std::get_if<bool>(&value))
        return Item(*b);
    if (const auto* d = std::get_if<runtime::Date>(&value))
        return Item(*d);
    return Item();
}

}  // namespace report
