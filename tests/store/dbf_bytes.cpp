/*
 * Builds the bytes of a dBase III table file in memory: a 32-byte header, one 32-byte descriptor
 * per field, a 0x0D terminator with optional zero padding, then fixed-width records and an
 * optional 0x1A end byte. DbfOptions let a test write a wrong stored count, another version byte,
 * extra header bytes or no end byte, so damaged files can be made on purpose. Counts and lengths
 * are written little-endian by the two helpers.
 */
#include "dbf_bytes.h"

namespace storetest {

namespace {
// Writes v low byte first into two bytes that must already exist, since operator[] does not grow
// the string; 0x0161 becomes 0x61, 0x01.
void put16(std::string& s, std::size_t at, unsigned v)
{
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

void put32(std::string& s, std::size_t at, unsigned long v)
{
    // Four bytes, lowest first.
    for (int i = 0; i < 4; ++i)
        s[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
}  // namespace

std::string makeDbf(const std::vector<Col>& cols, const std::vector<Row>& rows, DbfOptions options)
{
    // Starts at 1 for the deletion flag that opens every record; fields_test's five fields give
    // 1+8+6+4+1+8 = 28.
    int recordLength = 1;
    for (const Col& c : cols)
        recordLength += c.width;
    // Two fields give 32 + 64 + 1 = 97 bytes before any padding.
    const int headerLength = 32 + 32 * static_cast<int>(cols.size()) + 1 + options.headerPadding;
    std::string out(static_cast<std::size_t>(headerLength), '\0');
    out[0] = static_cast<char>(options.version);
    out[1] = 99;  // 1999-01-01
    out[2] = 1;
    out[3] = 1;
    // A negative storedCount writes the real row count; any other value is written as it stands,
    // even when it disagrees with the rows.
    put32(out, 4, options.storedCount < 0 ? rows.size() : static_cast<unsigned long>(options.storedCount));
    put16(out, 8, static_cast<unsigned>(headerLength));
    put16(out, 10, static_cast<unsigned>(recordLength));
    out[29] = 0x57;  // a code-page mark that rewrites must keep
    for (std::size_t i = 0; i < cols.size(); ++i) {
        const std::size_t at = 32 + 32 * i;
        const Col& c = cols[i];
        for (std::size_t k = 0; k < c.name.size() && k < 10; ++k)
            out[at + k] = c.name[k];
        out[at + 11] = c.type;
        // Character widths above 255 spill into the decimals byte as a high byte, so 300 is stored
        // as 44 and 1.
        if (c.type == 'C') {
            out[at + 16] = static_cast<char>(c.width & 0xFF);
            out[at + 17] = static_cast<char>(c.width >> 8);
        } else {
            out[at + 16] = static_cast<char>(c.width);
            out[at + 17] = static_cast<char>(c.decimals);
        }
    }
    // The terminator follows the last descriptor; headerPadding bytes after it stay zero.
    out[32 + 32 * cols.size()] = 0x0D;
    for (const Row& r : rows) {
        out += r.deleted ? '*' : ' ';
        for (std::size_t i = 0; i < cols.size(); ++i) {
            // A row with fewer values than fields gets blanks for the rest, and longer values are
            // cut to the width.
            std::string v = i < r.values.size() ? r.values[i] : std::string{};
            const auto w = static_cast<std::size_t>(cols[i].width);
            if (v.size() > w)
                v.resize(w);
            const std::string pad(w - v.size(), ' ');
            // Numbers are right-aligned and every other type left-aligned, padded with spaces.
            out += cols[i].type == 'N' ? pad + v : v + pad;
        }
    }
    if (options.endOfFileByte)
        out += '\x1A';
    return out;
}

}  // namespace storetest
