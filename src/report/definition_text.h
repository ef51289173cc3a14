// A report definition file as lines, and the lookups that find its entries:
// value and flag entries inside the definition block, the HEADERS and IMAGE
// patterns anywhere in the file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace report {

// The file's bytes as lines: a last Ctrl-Z dropped, each byte pair 141 10
// removed, split at CR LF (at LF in a file without any CR LF), tabs expanded to the next multiple of 4 columns,
// lines longer than 500 columns broken at their last blank within the first 500.
std::vector<std::string> splitDefinition(std::string_view bytes);

// Every double and single quote removed (clean).
std::string clean(std::string_view text);

// The decimal number at the start of a value (leading blanks skipped, an
// optional sign, digits, an optional point and decimals); 0 when there is none.
double leadingNumber(std::string_view text);

// The lookups of the report object's reading side, over the file's lines.
class DefinitionText {
public:
    explicit DefinitionText(std::vector<std::string> lines) : aline(std::move(lines)) {}

    // Value entry: the rest of the first block line holding the keyword, or `fallback`.
    std::string leadato(std::string_view section, std::string_view keyword, const std::string& fallback) const;
    // Flag entry: true when a block line holds the keyword, else `fallback`.
    bool leadatologic(std::string_view section, std::string_view keyword, bool fallback) const;
    // The HEADERS pattern: brace text of row `which` (1 upper, 2 lower), or `fallback`.
    std::string leadatoh(const std::string& fallback, int which) const;
    // The picture file name of the IMAGE position form, or `fallback`.
    std::string leaimage(const std::string& fallback) const;
    // The 4-character row / column text of cell `which` (1 top-left, 2 bottom-right).
    std::string learowi(int which) const;
    std::string leacoli(int which) const;

    std::vector<std::string> aline;

private:
    template <class Found>
    bool walkBlock(std::string_view section, std::string_view keyword, Found&& found) const;
    const std::string* imagePositionLine() const;
};

}  // namespace report
