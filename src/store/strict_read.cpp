/*
 * Reads a dBase III file for import into a table of known layout, stopping with one ImportCheck at
 * the first problem. A Reader opens the file and checks the header, the field descriptors, the
 * lengths and the code-page mark. It matches source fields to target fields by name. It then
 * converts records chunk by chunk into the target's layout and hands them, with their record
 * numbers, to a sink. When the code page, layout and fields already match, records are checked and
 * corrected in place instead of rebuilt. refusalReason turns a failed check into the message shown
 * to the user.
 */
#include "store/strict_read.h"

#include "store/file.h"
#include "store/little_endian.h"
#include "store/runtime_types.h"
#include "store/table.h"
#include "runtime/code_pages.h"
#include "runtime/cp1250.h"
#include "runtime/text.h"

#include <array>
#include <cstring>
#include <optional>
#include <set>
#include <system_error>

namespace store {

namespace {

using Problem = ImportCheck::Problem;
using runtime::CodePage;

// Only this version byte is read. otherFormat recognises a few other values so their refusal can
// name the family.
constexpr unsigned char kVersion = 0x03;
constexpr char kHeaderEnd = 0x0D;
constexpr char kEndOfFile = 0x1A;
constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kDescriptorSize = kFieldDescriptorSize;
// Records are read about one megabyte at a time, and always at least one record per read.
constexpr std::size_t kChunkBytes = 1 << 20;

// The code page a table header's mark byte (byte 29) names; none for a mark
// the program cannot read. No mark is the register's own Windows-1250, and so
// is 0x57, "the system's ANSI code page", which on the users' machines is 1250.
std::optional<CodePage> codePageOfMark(unsigned char mark)
{
    switch (mark) {
    case 0x00:
    case 0x57:
    case 0xC8:
        return CodePage::Cp1250;
    case 0x01:
        return CodePage::Cp437;
    case 0x02:
        return CodePage::Cp850;
    case 0x03:
        return CodePage::Cp1252;
    case 0x64:
        return CodePage::Cp852;
    case 0x26:
    case 0x65:
        return CodePage::Cp866;
    case 0xC9:
        return CodePage::Cp1251;
    default:
        return std::nullopt;
    }
}

struct SourceField {
    Field field;
    int target = -1;  // index in the target's fields, -1 when dropped
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The value shown is the field's bytes trimmed at both ends. Callers that build the shown value
// themselves pass empty bytes and set it afterwards.
ImportCheck problemAt(Problem p, const Field& f, long record, std::string_view bytes)
{
    ImportCheck check;
    check.problem = p;
    check.field = f.name;
    check.record = record;
    check.value = std::string(runtime::trimmed(bytes));
    return check;
}

// A number's text as the target field writes it: right-aligned, exactly the
// field's decimals. Done on the digits, so nothing is rounded on the way.
Problem convertNumber(std::string_view bytes, const Field& to, char* out)
{
    // Example: "-0.50" into N(6,2) gives whole "0" and fraction "50", which is not zero, so the
    // sign stays. The size is 1+1+1+2=5, and the field is written as " -0.50" with one leading
    // blank.
    const std::string_view text = runtime::trimmed(bytes);
    // shapelib writes a blank number as a run of '*'.
    if (text.empty() || text.find_first_not_of('*') == std::string_view::npos) {
        std::memset(out, ' ', static_cast<std::size_t>(to.width));
        return Problem::None;
    }
    std::size_t i = 0;
    const bool negative = text[0] == '-';
    if (negative)
        ++i;
    const std::size_t wholeStart = i;
    while (i < text.size() && isDigit(text[i]))
        ++i;
    std::string_view whole = text.substr(wholeStart, i - wholeStart);
    std::string_view fraction;
    if (i < text.size() && text[i] == '.') {
        const std::size_t fractionStart = ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
        fraction = text.substr(fractionStart, i - fractionStart);
    }
    // Anything after the digits, or no digit at all (a lone "-" or "."), is not a number.
    if (i != text.size() || (whole.empty() && fraction.empty()))
        return Problem::NotANumber;
    while (whole.size() > 1 && whole[0] == '0')
        whole.remove_prefix(1);
    const auto decimals = static_cast<std::size_t>(to.decimals);
    // Zeros beyond the target's decimals are dropped first. So "1.500" fits N(5,1) as "1.5", but
    // "1.55" is refused.
    while (fraction.size() > decimals && fraction.back() == '0')
        fraction.remove_suffix(1);
    if (fraction.size() > decimals)
        return Problem::TooManyDecimals;
    bool zero = true;
    for (char c : whole)
        zero = zero && c == '0';
    for (char c : fraction)
        zero = zero && c == '0';
    if (whole.empty())
        whole = "0";
    // A negative zero such as "-0.00" is written without its sign.
    const bool sign = negative && !zero;
    const std::size_t size = (sign ? 1 : 0) + whole.size() + (decimals > 0 ? 1 + decimals : 0);
    const auto width = static_cast<std::size_t>(to.width);
    // Example: "123.4" into N(5,2) needs 3+1+2=6 bytes, more than 5, so it is too wide.
    if (size > width)
        return Problem::NumberTooWide;
    char* at = out;
    std::memset(at, ' ', width - size);
    at += width - size;
    if (sign)
        *at++ = '-';
    std::memcpy(at, whole.data(), whole.size());
    at += whole.size();
    if (decimals > 0) {
        *at++ = '.';
        if (!fraction.empty())  // a number written without a point has no fraction to copy
            std::memcpy(at, fraction.data(), fraction.size());
        // The fraction is padded with zeros to exactly the field's decimals, for example "5" to
        // "50" for two decimals.
        std::memset(at + fraction.size(), '0', decimals - fraction.size());
    }
    return Problem::None;
}

// True when a number's bytes are already exactly what convertNumber writes
// for them in a field of `to`'s width and decimals.
bool numberIsWritten(std::string_view bytes, const Field& to)
{
    // Accepts only what convertNumber would write: leading blanks, an optional "-", digits with no
    // leading zero except a single "0", and exactly the decimals after a point, ending at the
    // width. A negative zero does not qualify. This lets the in-place path leave most numbers
    // untouched.
    const std::size_t width = bytes.size();
    std::size_t i = 0;
    while (i < width && bytes[i] == ' ')
        ++i;
    // An all-blank field is a blank number and is already in written form.
    if (i == width)
        return true;
    const bool negative = bytes[i] == '-';
    if (negative)
        ++i;
    const std::size_t wholeStart = i;
    while (i < width && isDigit(bytes[i]))
        ++i;
    const std::size_t whole = i - wholeStart;
    if (whole == 0 || (whole > 1 && bytes[wholeStart] == '0'))
        return false;
    bool zero = whole == 1 && bytes[wholeStart] == '0';
    const auto decimals = static_cast<std::size_t>(to.decimals);
    if (decimals > 0) {
        if (i >= width || bytes[i] != '.')
            return false;
        const std::size_t fractionStart = ++i;
        while (i < width && isDigit(bytes[i])) {
            zero = zero && bytes[i] == '0';
            ++i;
        }
        if (i - fractionStart != decimals)
            return false;
    }
    return i == width && !(negative && zero);
}

// A logical value as the target writes it: T, F or blank.
ImportCheck convertLogical(const Field& from, long recno, const char* in, char* into)
{
    // Only the first byte is read. readHeader refused any logical target whose source field is not
    // one byte wide.
    switch (*in) {
    case 'T':
    case 't':
    case 'Y':
    case 'y':
        *into = 'T';
        return {};
    case 'F':
    case 'f':
    case 'N':
    case 'n':
        *into = 'F';
        return {};
    case ' ':
    case '?':
        *into = ' ';
        return {};
    default:
        return problemAt(Problem::NotALogical, from, recno, std::string_view(in, static_cast<std::size_t>(from.width)));
    }
}

// A date as the target writes it: eight digits naming a day that exists, or
// blank for eight blanks and for the blank dates other writers leave
// ("       0", "00000000"). False when it is neither.
bool convertDate(std::string_view bytes, char* out)
{
    const std::string_view text = runtime::trimmed(bytes);
    // "0" after trimming and eight zeros count as blank, like eight blanks.
    if (text.empty() || text == "0" || bytes == "00000000") {
        std::memset(out, ' ', 8);
        return true;
    }
    for (char c : bytes)
        if (!isDigit(c))
            return false;
    // Eight digits that name no real day, such as a thirtieth of February, are refused here.
    if (dateFromStored(bytes).empty())
        return false;
    std::memcpy(out, bytes.data(), 8);
    return true;
}

// A personal numeric code a spreadsheet saved as a number (N(13,0)): the
// text of its 13 digits; blank stays blank.
bool convertCnpNumber(std::string_view bytes, const Field& to, char* out)
{
    const std::string_view text = runtime::trimmed(bytes);
    std::memset(out, ' ', static_cast<std::size_t>(to.width));
    if (text.empty())
        return true;
    // Exactly 13 digits are required, and the target must be at least that wide. A shorter number
    // is refused, not padded.
    if (text.size() != 13 || static_cast<std::size_t>(to.width) < text.size())
        return false;
    for (char c : text)
        if (!isDigit(c))
            return false;
    std::memcpy(out, text.data(), text.size());
    return true;
}

bool isNumericCnp(const Field& from, const Field& to)
{
    // This is the one type difference readHeader lets through: a field named CNP, stored as a
    // whole number, going into a text target.
    return from.name == "CNP" && from.type == 'N' && from.decimals == 0 && to.type == 'C';
}

// What a table of another dBase family is, by its version byte; null for
// one that is no table this way.
const char* otherFormat(unsigned char version)
{
    // Version bytes listed here get a refusal naming their family. Any other byte is reported as
    // not a table.
    switch (version) {
    case 0x83:
    case 0xF5:
        return "are campuri memo";
    case 0x04:
    case 0x8B:
    case 0x7B:
        return "este in format dBase IV";
    case 0x30:
    case 0x31:
    case 0x32:
        return "este in format Visual FoxPro";
    default:
        return nullptr;
    }
}

// The target's byte for each source byte, -1 where Windows-1250 lacks the character.
std::array<int, 256> toCp1250(CodePage page)
{
    // Each source byte goes through its Unicode character to a 1250 byte. Windows-1250 itself maps
    // every byte to itself without a lookup.
    std::array<int, 256> table{};
    for (int b = 0; b < 256; ++b) {
        if (page == CodePage::Cp1250) {
            table[b] = b;
            continue;
        }
        const std::optional<char32_t> c = runtime::codePointIn(page, static_cast<unsigned char>(b));
        const std::optional<char> mapped = c ? runtime::cp1250ByteOf(*c) : std::nullopt;
        table[b] = mapped ? static_cast<unsigned char>(*mapped) : -1;
    }
    return table;
}

// One Reader serves one file. open fills the fields and lengths from the header, then run or runAt
// convert records through convert. The target, sink and summary are held by reference and must
// outlive the Reader.
class Reader {
public:
    Reader(const TableLayout& target, const NumberedSink& sink, SourceSummary& summary)
        : target_(target), sink_(sink), summary_(summary)
    {
    }

    ImportCheck run(const std::filesystem::path& file);
    ImportCheck runAt(const std::filesystem::path& file, const std::vector<long>& numbers);

private:
    ImportCheck open(const std::filesystem::path& file, fs::File& in);
    ImportCheck readHeader(fs::File& in, std::uint64_t length);
    ImportCheck convert(const char* record, long recno, char* out);

    const TableLayout& target_;
    const NumberedSink& sink_;
    SourceSummary& summary_;
    // Source fields in file order, each with its offset in the record (from 1, after the deleted
    // mark) and its target index.
    std::vector<SourceField> fields_;
    // When the file is laid out exactly as the target and written in 1250,
    // its text fields need no work: the record is copied whole and only the
    // fields in `checked_` (numbers, dates, logicals) are read.
    bool sameLayout_ = false;
    // Pointers into fields_, taken only after fields_ has stopped growing, so they keep pointing
    // at its elements.
    std::vector<const SourceField*> checked_;
    // The target byte for each source byte, filled by toCp1250 for the file's code page.
    std::array<int, 256> bytes_{};
    CodePage page_ = CodePage::Cp1250;
    std::uint64_t headerLength_ = 0;
    std::uint64_t recordLength_ = 0;
    std::uint64_t count_ = 0;
};

ImportCheck Reader::readHeader(fs::File& in, std::uint64_t length)
{
    ImportCheck check;
    check.problem = Problem::NotATable;
    char fixed[kHeaderSize];
    int osCode = 0;
    // The file must hold the fixed header and at least one more byte, for the header-end mark.
    if (length < kHeaderSize + 1 || in.readAt(0, fixed, kHeaderSize, osCode) != static_cast<long long>(kHeaderSize))
        return check;
    if (static_cast<unsigned char>(fixed[0]) != kVersion) {
        if (otherFormat(static_cast<unsigned char>(fixed[0]))) {
            check.problem = Problem::OtherFormat;
            check.version = static_cast<unsigned char>(fixed[0]);
        }
        return check;
    }
    // The record count is at byte 4, the header length at byte 8 and the record length at byte 10,
    // all little-endian.
    count_ = getLittleEndian(fixed + 4, 4);
    headerLength_ = getLittleEndian(fixed + 8, 2);
    recordLength_ = getLittleEndian(fixed + 10, 2);
    // A record length below 2 cannot hold both the deleted mark and a field.
    if (headerLength_ < kHeaderSize + 1 || headerLength_ > length || recordLength_ < 2)
        return check;
    std::vector<char> header(static_cast<std::size_t>(headerLength_));
    if (in.readAt(0, header.data(), header.size(), osCode) != static_cast<long long>(header.size()))
        return check;

    std::set<std::string> seen;
    // Offsets start at 1, because byte 0 of each record is its deleted mark.
    int offset = 1;
    std::size_t pos = kHeaderSize;
    // Descriptors follow the fixed header, one every kDescriptorSize bytes, until the header-end
    // byte.
    for (; pos < header.size() && header[pos] != kHeaderEnd; pos += kDescriptorSize) {
        if (pos + kDescriptorSize >= header.size())
            return check;  // no room for the descriptor and the end mark
        Field f;
        if (!readFieldDescriptor(header.data() + pos, f))
            return check;
        // A number with decimals needs room for a point and at least one digit before it. N(3,2)
        // is refused (2+2>3), while N(4,2) passes.
        if (f.type == 'N' && f.decimals > 0 && f.decimals + 2 > f.width)
            return check;
        if (f.name.empty() || f.width == 0)
            return check;
        if (!seen.insert(f.name).second) {
            check.problem = Problem::FieldTwice;
            check.field = f.name;
            return check;
        }
        f.offset = offset;
        offset += f.width;
        SourceField sf{std::move(f)};
        // A field missing from the target keeps -1. It is skipped on conversion but still listed
        // in the summary.
        for (std::size_t t = 0; t < target_.fields.size(); ++t)
            if (target_.fields[t].name == sf.field.name)
                sf.target = static_cast<int>(t);
        summary_.fieldNames.push_back(sf.field.name);
        fields_.push_back(std::move(sf));
    }
    // Reaching the end of the header without its end byte, or finding no fields at all, means not
    // a table.
    if (pos >= header.size() || fields_.empty())
        return check;

    // The lengths: descriptors, records and the file must tell one story.
    check.problem = Problem::Damaged;
    // Example: a 97-byte header and 10 records of 20 bytes end at byte 297. The file may be 297
    // bytes, or 298 if the last byte is the end-of-file mark. Any other length is damage, as is a
    // field sum other than 20.
    const std::uint64_t records = headerLength_ + count_ * recordLength_;
    if (static_cast<std::uint64_t>(offset) != recordLength_ || records > length || length - records > 1)
        return check;
    if (length - records == 1) {
        char last = 0;
        if (in.readAt(records, &last, 1, osCode) != 1 || last != kEndOfFile)
            return check;
    }

    // The code-page mark is byte 29 of the fixed header.
    const std::optional<CodePage> page = codePageOfMark(static_cast<unsigned char>(fixed[29]));
    if (!page) {
        check.problem = Problem::UnknownCodePage;
        check.codePage = static_cast<unsigned char>(fixed[29]);
        return check;
    }
    summary_.records = static_cast<long>(count_);
    page_ = *page;
    summary_.codePage = runtime::codePageNumber(page_);
    bytes_ = toCp1250(page_);

    bool common = false;
    for (const SourceField& sf : fields_) {
        if (sf.target < 0)
            continue;
        common = true;
        const Field& to = target_.fields[static_cast<std::size_t>(sf.target)];
        // Types must match apart from the CNP case. Dates must also have the same width, and
        // logicals must be one byte wide, since both are copied byte for byte.
        if ((sf.field.type != to.type && !isNumericCnp(sf.field, to)) || (to.type == 'D' && sf.field.width != to.width) ||
            (to.type == 'L' && sf.field.width != 1)) {
            check.problem = Problem::TypeDiffers;
            check.field = sf.field.name;
            return check;
        }
    }
    // A file sharing no field name with the target would import only blank records, so it is
    // refused.
    if (!common) {
        check.problem = Problem::NoCommonField;
        return check;
    }
    // The in-place path needs Windows-1250, the same record length, and the same fields at the
    // same index, offset, width and type.
    sameLayout_ = page_ == CodePage::Cp1250 && recordLength_ == static_cast<std::uint64_t>(target_.recordLength) &&
                  fields_.size() == target_.fields.size();
    for (std::size_t i = 0; sameLayout_ && i < fields_.size(); ++i) {
        const Field& from = fields_[i].field;
        const Field& to = target_.fields[i];
        sameLayout_ = fields_[i].target == static_cast<int>(i) && from.offset == to.offset && from.width == to.width &&
                      from.type == to.type;
    }
    // Only numbers, dates and logicals are checked. On the in-place path, text fields in 1250 need
    // no work.
    for (const SourceField& sf : fields_)
        if (sf.target >= 0 && sf.field.type != 'C')
            checked_.push_back(&sf);
    return {};
}

ImportCheck Reader::convert(const char* record, long recno, char* out)
{
    if (sameLayout_) {
        // In run, out is the record itself, already moved into place, so nothing is copied.
        if (out != record)
            std::memcpy(out, record, static_cast<std::size_t>(target_.recordLength));
        for (const SourceField* sf : checked_) {
            const Field& f = sf->field;
            char* at = out + f.offset;
            const std::string_view bytes(record + f.offset, static_cast<std::size_t>(f.width));
            if (f.type == 'N') {
                const Field& to = target_.fields[static_cast<std::size_t>(sf->target)];
                // A number already in written form is left as it is. Any other is rebuilt in a
                // local buffer and copied over, as source and target widths are equal here.
                if (numberIsWritten(bytes, to))
                    continue;
                char written[256];
                if (const Problem p = convertNumber(bytes, to, written); p != Problem::None)
                    return problemAt(p, f, recno, bytes);
                std::memcpy(at, written, static_cast<std::size_t>(f.width));
            } else if (f.type == 'L') {
                if (const ImportCheck check = convertLogical(f, recno, record + f.offset, at); !check.ok())
                    return check;
            } else if (!convertDate(bytes, at)) {
                return problemAt(Problem::NotADate, f, recno, bytes);
            }
        }
        return {};
    }
    // The rebuild starts from an all-blank record, so fields missing from the source and the
    // deleted mark at byte 0 come out blank, that is, live.
    std::memset(out, ' ', static_cast<std::size_t>(target_.recordLength));
    for (const SourceField& sf : fields_) {
        if (sf.target < 0)
            continue;
        const Field& from = sf.field;
        const Field& to = target_.fields[static_cast<std::size_t>(sf.target)];
        const char* in = record + from.offset;
        char* into = out + to.offset;
        const std::string_view bytes(in, static_cast<std::size_t>(from.width));
        switch (to.type) {
        case 'C': {
            if (from.type == 'N') {
                if (!convertCnpNumber(bytes, to, into))
                    return problemAt(Problem::NotACnp, from, recno, bytes);
                break;
            }
            const auto fromWidth = static_cast<std::size_t>(from.width);
            const auto toWidth = static_cast<std::size_t>(to.width);
            // In 1250 the text is copied. Any byte beyond a narrower target must be blank, or the
            // value is too long.
            if (page_ == CodePage::Cp1250) {
                // Every byte is the register's own: copied, the cut part blank.
                std::memcpy(into, in, std::min(fromWidth, toWidth));
                for (std::size_t i = toWidth; i < fromWidth; ++i)
                    if (in[i] != ' ')
                        return problemAt(Problem::TextTooLong, from, recno, bytes);
                break;
            }
            // Other code pages are translated byte by byte. The first byte with no 1250 equivalent
            // refuses the record, showing the value with "?" for every such byte and the code
            // point of that first byte.
            for (std::size_t i = 0; i < fromWidth; ++i) {
                const int b = bytes_[static_cast<unsigned char>(in[i])];
                if (b < 0) {
                    ImportCheck check = problemAt(Problem::NotIn1250, from, recno, {});
                    std::string shown;
                    for (char c : runtime::trimmed(bytes)) {
                        const int m = bytes_[static_cast<unsigned char>(c)];
                        shown += m < 0 ? '?' : static_cast<char>(m);
                    }
                    check.value = shown;
                    check.codePoint = runtime::codePointIn(page_, static_cast<unsigned char>(in[i])).value_or(0);
                    return check;
                }
                if (i < toWidth)
                    into[i] = static_cast<char>(b);
                else if (b != ' ')
                    return problemAt(Problem::TextTooLong, from, recno, bytes);
            }
            break;
        }
        case 'N':
            if (const Problem p = convertNumber(bytes, to, into); p != Problem::None)
                return problemAt(p, from, recno, bytes);
            break;
        case 'L':
            if (const ImportCheck check = convertLogical(from, recno, in, into); !check.ok())
                return check;
            break;
        default:  // D
            if (!convertDate(bytes, into))
                return problemAt(Problem::NotADate, from, recno, bytes);
            break;
        }
    }
    return {};
}

ImportCheck Reader::open(const std::filesystem::path& file, fs::File& in)
{
    ImportCheck check;
    check.problem = Problem::CannotOpen;
    std::error_code ec;
    // A missing path and a path that is not a regular file are told apart by osCode, which the
    // message uses.
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(status)) {
        check.osCode = fs::NOT_FOUND;
        return check;
    }
    if (!std::filesystem::is_regular_file(status)) {
        check.osCode = fs::ACCESS_DENIED;
        return check;
    }
    in = fs::File::open(file, fs::Access::Read, fs::Share::Shared, check.osCode);
    if (!in.isOpen())
        return check;
    std::uint64_t length = 0;
    if (!in.size(length, check.osCode))
        return check;
    return readHeader(in, length);
}

ImportCheck Reader::run(const std::filesystem::path& file)
{
    fs::File in;
    ImportCheck check = open(file, in);
    if (!check.ok())
        return check;

    const auto length1 = static_cast<std::size_t>(recordLength_);
    const auto outLength = static_cast<std::size_t>(target_.recordLength);
    // Example: 100-byte records give 10485 records per chunk. A record over a megabyte still gives
    // one.
    const std::uint64_t perChunk = std::max<std::uint64_t>(1, kChunkBytes / recordLength_);
    std::vector<char> chunk;
    std::vector<char> out;
    std::vector<long> numbers;
    for (std::uint64_t first = 0; first < count_; first += perChunk) {
        const std::uint64_t n = std::min(perChunk, count_ - first);
        chunk.resize(static_cast<std::size_t>(n) * length1);
        int osCode = 0;
        const long long got = in.readAt(headerLength_ + first * recordLength_, chunk.data(), chunk.size(), osCode);
        if (got != static_cast<long long>(chunk.size())) {
            check.problem = Problem::Damaged;
            // A short read with no system error reports osCode 0, with the chunk's first record
            // number.
            check.osCode = got < 0 ? osCode : 0;
            check.record = static_cast<long>(first + 1);
            return check;
        }
        // A file laid out as the target is converted where it lies, its live
        // records closed up over the deleted ones.
        char* const into = sameLayout_ ? chunk.data() : (out.resize(static_cast<std::size_t>(n) * outLength), out.data());
        numbers.resize(static_cast<std::size_t>(n));
        long kept = 0;
        for (std::uint64_t k = 0; k < n; ++k) {
            char* record = chunk.data() + k * length1;
            const long recno = static_cast<long>(first + k + 1);
            // "*" marks a deleted record, which is counted and skipped. Any first byte other than
            // blank or "*" is damage.
            if (record[0] == '*') {
                ++summary_.deleted;
                continue;
            }
            if (record[0] != ' ') {
                check.problem = Problem::Damaged;
                check.record = recno;
                return check;
            }
            // kept never exceeds k, so target lies at or before record, and the move only shifts
            // records toward the chunk's start.
            char* target = into + static_cast<std::size_t>(kept) * outLength;
            if (sameLayout_ && target != record) {
                std::memmove(target, record, length1);
                record = target;
            }
            check = convert(record, recno, target);
            if (!check.ok())
                return check;
            numbers[static_cast<std::size_t>(kept)] = recno;
            ++kept;
        }
        // The sink gets the chunk's live records together with their source numbers. A false
        // answer stops the read.
        if (kept > 0 && !sink_(into, numbers.data(), kept)) {
            check.problem = Problem::Stopped;
            return check;
        }
        summary_.live += kept;
    }
    // On success check is the last ok result, so the caller sees Problem::None.
    return check;
}

ImportCheck Reader::runAt(const std::filesystem::path& file, const std::vector<long>& numbers)
{
    fs::File in;
    ImportCheck check = open(file, in);
    if (!check.ok())
        return check;
    // Records near each other are read together, up to a chunk at a time.
    const auto length1 = static_cast<std::size_t>(recordLength_);
    const long perChunk = static_cast<long>(std::max<std::uint64_t>(1, kChunkBytes / recordLength_));
    std::vector<char> chunk;
    std::vector<char> out(static_cast<std::size_t>(target_.recordLength));
    for (std::size_t i = 0; i < numbers.size();) {
        const long first = numbers[i];
        std::size_t end = i + 1;
        // A group starts at numbers[i] and takes following numbers less than perChunk records past
        // it. A group whose last number lies below its first, or beyond the header's count, is
        // damage.
        while (end < numbers.size() && numbers[end] - first < perChunk)
            ++end;
        const long last = numbers[end - 1];
        int osCode = 0;
        const bool inFile = first >= 1 && last >= first && static_cast<std::uint64_t>(last) <= count_;
        chunk.resize(inFile ? static_cast<std::size_t>(last - first + 1) * length1 : 0);
        const long long got =
            inFile ? in.readAt(headerLength_ + static_cast<std::uint64_t>(first - 1) * recordLength_, chunk.data(),
                               chunk.size(), osCode)
                   : -1;
        if (!inFile || got != static_cast<long long>(chunk.size())) {
            check.problem = Problem::Damaged;
            check.osCode = got < 0 && inFile ? osCode : 0;
            check.record = first;
            return check;
        }
        for (; i < end; ++i) {
            const long recno = numbers[i];
            const char* record = chunk.data() + static_cast<std::size_t>(recno - first) * length1;
            // Unlike run, a deleted record among the requested numbers is refused as damage, not
            // skipped.
            if (record[0] != ' ') {
                check.problem = Problem::Damaged;
                check.record = recno;
                return check;
            }
            check = convert(record, recno, out.data());
            if (!check.ok())
                return check;
            // Each record goes to the sink alone, with its own number, through the single-record
            // buffer.
            if (!sink_(out.data(), &recno, 1)) {
                check.problem = Problem::Stopped;
                return check;
            }
            ++summary_.live;
        }
    }
    return check;
}

std::string quoted(const std::string& value) { return "\"" + value + "\""; }

// Writes the low digits*4 bits, padded with zeros: hex(0x1A, 2) gives "1A", and hex(0x103, 4)
// gives "0103".
std::string hex(unsigned value, int digits)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        out[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
    return out;
}

}  // namespace

TableLayout layoutOf(const Table& table, const std::string& name)
{
    return TableLayout{table.fields(), table.recordLength(), name};
}

ImportCheck readStrict(const std::filesystem::path& file, const TableLayout& target, const RecordSink& sink,
                       SourceSummary& summary)
{
    // The record numbers are dropped, and records reach the caller's sink in the same chunks.
    return readStrictNumbered(
        file, target, [&](const char* records, const long*, long count) { return sink(records, count); }, summary);
}

ImportCheck readStrictNumbered(const std::filesystem::path& file, const TableLayout& target, const NumberedSink& sink,
                               SourceSummary& summary)
{
    // The summary is reset, so its counts and field names describe this file alone.
    summary = {};
    Reader reader(target, sink, summary);
    return reader.run(file);
}

ImportCheck readStrictAt(const std::filesystem::path& file, const TableLayout& target,
                         const std::vector<long>& numbers, const NumberedSink& sink)
{
    // runAt fills a summary of its own, which is discarded when it returns.
    SourceSummary summary;
    Reader reader(target, sink, summary);
    return reader.runAt(file, numbers);
}

StrictRecords readStrictRecords(const std::filesystem::path& file, const TableLayout& target)
{
    StrictRecords result;
    const auto length = static_cast<std::size_t>(target.recordLength);
    result.check = readStrict(
        file, target,
        [&](const char* records, long count) {
            // The header's count, checked against the file's length, sizes the whole lot once.
            if (result.records.empty())
                result.records.reserve(static_cast<std::size_t>(result.summary.records) * length);
            result.records.insert(result.records.end(), records, records + static_cast<std::size_t>(count) * length);
            return true;
        },
        result.summary);
    // On refusal the records gathered so far are released, so a caller gets every live record or
    // none.
    if (!result.check.ok()) {
        result.records.clear();
        result.records.shrink_to_fit();
        result.refusal = refusalReason(result.check, file.string(), target.name);
    }
    return result;
}

std::string refusalReason(const ImportCheck& check, const std::string& file, const std::string& table)
{
    // This prefix names the field and record for the problems tied to one value.
    const std::string at = "campul " + check.field + ", inregistrarea " + std::to_string(check.record) + ": ";
    switch (check.problem) {
    // A check with no problem gives an empty reason.
    case Problem::None:
        break;
    case Problem::CannotOpen:
        return "fisierul " + file +
               (check.osCode == fs::SHARING_VIOLATION ? " este folosit de alt program." : " nu poate fi deschis.");
    case Problem::NotATable:
        return "fisierul " + file + " nu este o tabela dBase sau este deteriorat.";
    case Problem::Damaged:
        return "fisierul " + file + " este deteriorat si nu poate fi citit in intregime.";
    case Problem::SameFile:
        return "fisierul ales este chiar tabela " + table + ".dbf a programului.";
    case Problem::NoCommonField:
        return "fisierul " + file + " nu are niciun camp al tabelei " + table + ".dbf.";
    case Problem::TypeDiffers:
        return "campul " + check.field + " din fisierul " + file + " are alt tip decat in tabela " + table + ".dbf.";
    case Problem::NumberTooWide:
        return "campul " + check.field + " din fisierul " + file + " are valori prea mari pentru tabela " + table +
               ".dbf (inregistrarea " + std::to_string(check.record) + ": " + quoted(check.value) + ").";
    case Problem::FieldTwice:
        return "fisierul " + file + " are campul " + check.field + " de doua ori.";
    case Problem::NotANumber:
        return at + quoted(check.value) + " nu este un numar.";
    case Problem::NotADate:
        return at + quoted(check.value) + " nu este o data.";
    case Problem::NotALogical:
        return at + quoted(check.value) + " nu este o valoare logica.";
    case Problem::TooManyDecimals:
        return at + quoted(check.value) + " are mai multe zecimale decat campul tabelei " + table + ".dbf.";
    case Problem::TextTooLong:
        return at + quoted(check.value) + " este mai lung decat campul tabelei " + table + ".dbf.";
    case Problem::UnknownCodePage:
        return "fisierul " + file + " este scris intr-o pagina de cod pe care programul nu o cunoaste (marca " +
               hex(static_cast<unsigned>(check.codePage), 2) + ").";
    case Problem::NotIn1250:
        return at + quoted(check.value) + " are caracterul U+" + hex(static_cast<unsigned>(check.codePoint), 4) +
               ", care nu exista in pagina de cod Windows-1250 a programului.";
    case Problem::Stopped:
        return "citirea fisierului " + file + " a fost oprita.";
    case Problem::OtherFormat:
        // otherFormat is not null here, since readHeader sets OtherFormat only for a version it
        // names.
        return "fisierul " + file + " " + otherFormat(static_cast<unsigned char>(check.version)) +
               "; salvati-l ca dBase III si repetati.";
    case Problem::NotACnp:
        return at + quoted(check.value) + " nu este un cod numeric personal de 13 cifre.";
    }
    return {};
}

}  // namespace store
