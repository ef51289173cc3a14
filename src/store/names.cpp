/*
 * Checks aliases and digit strings and resolves table file names: an extension is added when
 * missing, and an existing file whose name differs only in case is preferred.
 */
#include "store/names.h"

#include <system_error>

namespace store {

namespace {
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

bool validAlias(std::string_view alias)
{
    if (alias.empty() || !(isLetter(alias.front()) || alias.front() == '_'))
        return false;
    for (char c : alias)
        if (!(isLetter(c) || isDigit(c) || c == '_'))
            return false;
    return true;
}

bool reservedAlias(std::string_view alias)
{
    // Only an upper-case single letter is checked here, so "a" counts as not reserved.
    return alias.size() == 1 && ((alias[0] >= 'A' && alias[0] <= 'K') || alias[0] == 'M');
}

bool allDigits(std::string_view s)
{
    if (s.empty())
        return false;
    for (char c : s)
        if (!isDigit(c))
            return false;
    return true;
}

std::filesystem::path withExtension(const std::string& name, const char* extension)
{
    std::filesystem::path p(name);
    if (!p.has_extension())
        p += extension;
    return p;
}

std::filesystem::path existingSpelling(const std::filesystem::path& p)
{
    std::error_code ec;
    const std::filesystem::path folder = p.parent_path().empty() ? "." : p.parent_path();
    const std::string wanted = upperCase(p.filename().string());
    // The first entry in directory iteration order whose upper-cased name matches wins; an
    // unreadable folder or no match leaves p as given.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (upperCase(it->path().filename().string()) == wanted)
            return p.parent_path() / it->path().filename();
    return p;
}

}  // namespace store
