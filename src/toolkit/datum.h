// The value of a control: a number, a text or true/false.
#pragma once

#include <concepts>
#include <string>
#include <variant>

namespace toolkit {

// Texts are single-byte Windows-1250, the encoding of the tables.
class Datum {
public:
    Datum() : data_(0.0) {}
    Datum(double number) : data_(number) {}
    template <std::integral Integer>
        requires(!std::same_as<Integer, bool>)
    Datum(Integer number) : data_(static_cast<double>(number)) {}
    Datum(bool logical) : data_(logical) {}
    Datum(std::string text) : data_(std::move(text)) {}
    Datum(const char* text) : data_(std::string(text)) {}

    bool isNumber() const { return std::holds_alternative<double>(data_); }
    bool isText() const { return std::holds_alternative<std::string>(data_); }
    bool isLogical() const { return std::holds_alternative<bool>(data_); }

    // Each reader gives the value of its own kind, or the empty value of
    // that kind (0, "", false) when the value is of another kind.
    double number() const;
    std::string text() const;
    bool logical() const;

    bool operator==(const Datum& other) const = default;

private:
    std::variant<double, std::string, bool> data_;
};

}  // namespace toolkit
