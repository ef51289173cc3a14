#include "runtime/text.h"

namespace runtime {

std::string_view trimmedLeft(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    return s;
}

std::string_view trimmedRight(std::string_view s)
{
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

std::string_view trimmed(std::string_view s)
{
    return trimmedRight(trimmedLeft(s));
}

std::string_view trimmedWhitespace(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

char upperCase(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

char lowerCase(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upperCase(a[i]) != upperCase(b[i]))
            return false;
    return true;
}

std::string upperCase(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = upperCase(c);
    return out;
}

std::string lowerCase(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = lowerCase(c);
    return out;
}

}  // namespace runtime
