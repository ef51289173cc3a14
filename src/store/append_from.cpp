// Append-from (__DBAPP): the live records of another table file appended to
// the current area, fields paired by name.
#include "store/workspace.h"

#include "store/area.h"
#include "store/field_codec.h"
#include "store/names.h"
#include "store/open_table.h"
#include "store/raise.h"

#include <cstring>

namespace store {

namespace {
struct Pair {
    std::size_t from;
    int to;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// True when an N field's bytes are exactly what assigning the number they
// read as would write into a field of the same width and decimals.
bool canonicalNumber(std::string_view bytes, int decimals)
{
    std::size_t i = 0;
    while (i < bytes.size() && bytes[i] == ' ')
        ++i;
    const bool negative = i < bytes.size() && bytes[i] == '-';
    if (negative)
        ++i;
    const std::size_t wholeStart = i;
    while (i < bytes.size() && isDigit(bytes[i]))
        ++i;
    const std::size_t whole = i - wholeStart;
    if (whole == 0 || (whole > 1 && bytes[wholeStart] == '0'))
        return false;
    std::size_t fraction = 0;
    if (decimals > 0) {
        if (i >= bytes.size() || bytes[i] != '.')
            return false;
        for (++i; i < bytes.size() && isDigit(bytes[i]); ++i)
            ++fraction;
        if (fraction != static_cast<std::size_t>(decimals))
            return false;
    }
    // Up to 15 digits a decimal comes back unchanged through a double.
    if (i != bytes.size() || whole + fraction > 15)
        return false;
    if (negative) {
        for (std::size_t k = wholeStart; k < i; ++k)
            if (isDigit(bytes[k]) && bytes[k] != '0')
                return true;
        return false;  // "-0.00" is written without the sign
    }
    return true;
}

// Copies a source field into a target field byte for byte where that gives
// exactly what assigning its value would; false where the value must be
// converted (and may fail) as an assignment.
bool copyDirect(const Field& from, const char* source, const Field& to, char* target)
{
    const char* in = source + from.offset;
    char* out = target + to.offset;
    const auto width = static_cast<std::size_t>(to.width);
    if (from.type != to.type)
        return false;
    switch (to.type) {
    case 'C': {
        const std::size_t n = std::min(width, static_cast<std::size_t>(from.width));
        std::memcpy(out, in, n);
        std::memset(out + n, ' ', width - n);
        return true;
    }
    case 'L':
        *out = *in == 'T' || *in == 't' || *in == 'Y' || *in == 'y' ? 'T' : 'F';
        return true;
    case 'N':
        if (from.width != to.width || from.decimals != to.decimals ||
            !canonicalNumber(std::string_view(in, width), to.decimals))
            return false;
        std::memcpy(out, in, width);
        return true;
    default:
        if (from.width != 8 || to.width != 8)
            return false;
        if (std::string_view(in, 8) == "        " || !dateFromStored(std::string_view(in, 8)).empty()) {
            std::memcpy(out, in, 8);
            return true;
        }
        return false;
    }
}
}  // namespace

bool Workspace::DBAPP(const std::string& sourceFile, const std::vector<std::string>& fieldNames)
{
    Area* a = currentOrRaise("__DBAPP");
    if (!a)
        return false;
    const int target = a->number();
    netErr_ = false;
    const std::filesystem::path name = withExtension(sourceFile, ".dbf");
    std::unique_ptr<Table> source = openTable(name, true, true);
    if (!source)
        return false;

    std::vector<Pair> pairs;
    const auto& sourceFields = source->fields();
    for (std::size_t i = 0; i < sourceFields.size(); ++i) {
        if (!fieldNames.empty()) {
            bool listed = false;
            for (const std::string& n : fieldNames)
                listed = listed || upperCase(trimmed(n)) == sourceFields[i].name;
            if (!listed)
                continue;
        }
        const int to = a->fieldIndex(sourceFields[i].name);
        if (to >= 0)
            pairs.push_back({i, to});
    }
    if (pairs.empty())
        return false;

    // Records whose fields copy directly are gathered and written together; on
    // a table others share, or one with an order, each record is appended alone.
    const bool gather = !a->table().shared() && !a->table().readOnly() && !a->order();
    const auto length = static_cast<std::size_t>(a->table().recordLength());
    constexpr std::size_t CHUNK_BYTES = 64 * 1024;
    std::vector<char> chunk;
    long gathered = 0;
    auto writeGathered = [&]() {
        const bool written = gathered == 0 || a->appendRecords(chunk, gathered);
        chunk.clear();
        gathered = 0;
        return written;
    };

    std::vector<char> record(static_cast<std::size_t>(source->recordLength()));
    for (long r = 1; r <= source->recordCount(); ++r) {
        int osCode = 0;
        if (!source->read(r, record.data(), osCode)) {
            if (gather)
                writeGathered();
            raiseStore(gen::READ, "DBFNTX", 1010, {.fileName = name.string(), .osCode = osCode});
            return false;
        }
        if (deletedHidden_ && record[0] == '*')
            continue;
        if (gather) {
            const std::size_t at = chunk.size();
            chunk.resize(at + length, ' ');
            bool direct = true;
            for (const Pair& p : pairs)
                direct = direct && copyDirect(sourceFields[p.from], record.data(),
                                              a->fields()[static_cast<std::size_t>(p.to)], chunk.data() + at);
            if (direct) {
                ++gathered;
                if (chunk.size() >= CHUNK_BYTES && !writeGathered())
                    return false;
                continue;
            }
            chunk.resize(at);
            if (!writeGathered())
                return false;
        }
        current_ = target;
        if (!DBAPPEND())
            return false;
        a = area(target);
        if (!a)
            return false;
        for (const Pair& p : pairs)
            assign(*a, p.to, fieldValue(sourceFields[p.from], record.data()));
    }
    if (gather && (a = area(target)))
        return writeGathered();
    return true;
}

}  // namespace store
