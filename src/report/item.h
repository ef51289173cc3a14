// Values of the report expression language: those of the record store plus
// numbers that carry their display width and decimals, and arrays.
#pragma once

#include "runtime/clock.h"
#include "runtime/value.h"

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace report {

// A number with the width and decimals of its standard text form (a field's
// own; 10 wide for whole numbers computed or written in an expression).
struct Number {
    double value = 0;
    int width = 10;
    int decimals = 0;
};

struct Item;
using Array = std::vector<Item>;
using ArrayPtr = std::shared_ptr<const Array>;

struct Item {
    std::variant<runtime::None, std::string, Number, bool, runtime::Date, ArrayPtr> v;

    Item() = default;
    Item(std::string text) : v(std::move(text)) {}
    Item(const char* text) : v(std::string(text)) {}
    Item(Number n) : v(n) {}
    Item(bool b) : v(b) {}
    Item(runtime::Date d) : v(d) {}
    Item(Array a) : v(std::make_shared<const Array>(std::move(a))) {}

    static Item number(double value, int decimals = 0, int width = 10) { return Item(Number{value, width, decimals}); }

    bool isNil() const { return std::holds_alternative<runtime::None>(v); }
    bool isText() const { return std::holds_alternative<std::string>(v); }
    bool isNumber() const { return std::holds_alternative<Number>(v); }
    bool isLogical() const { return std::holds_alternative<bool>(v); }
    bool isDate() const { return std::holds_alternative<runtime::Date>(v); }
    bool isArray() const { return std::holds_alternative<ArrayPtr>(v); }

    const std::string& text() const { return std::get<std::string>(v); }
    std::string& text() { return std::get<std::string>(v); }
    const Number& num() const { return std::get<Number>(v); }
    double value() const { return std::get<Number>(v).value; }
    bool logical() const { return std::get<bool>(v); }
    runtime::Date date() const { return std::get<runtime::Date>(v); }
    const Array& array() const { return *std::get<ArrayPtr>(v); }
};

// VALTYPE: "C", "N", "L", "D", "A" or "U".
char typeLetter(const Item& item);

// The standard text form of a number: its decimals, right-aligned in its width
// when shorter, whole when longer.
std::string standardText(const Number& n);

// The value an item stands for in the record store's terms (arrays: none).
runtime::Value toValue(const Item& item);
// A stored value as an item; numbers get `width` and `decimals`.
Item fromValue(const runtime::Value& value, int width = 10, int decimals = 0);

}  // namespace report
