/*
 * Reads a table's field list from its text source and fills a CadreData with seeded random teacher
 * records, keeping each cell both as a runtime::Value and as its text. It then turns that data
 * into the bytes of a table file. readStructure yields the Column list that makeCadre and
 * tableFile both walk in the same order, so values and texts are stored record after record with
 * one slot per column. tableFile pads each non-numeric text with spaces to its column width, so it
 * relies on makeCadre never leaving a text longer than its column.
 */
#include "cadre_data.h"

#include <cstdint>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace bench {

// Each line has any '#' remark dropped and must then start with the word field, a name and a type;
// any other line is skipped. The type keeps only its first character, so "field NUME C 40" gives
// {NUME, 'C', 40, 0}. A missing width falls back to 8 for D and 1 otherwise, as in "field DATA D",
// which gives {DATA, 'D', 8, 0}.
std::vector<Column> readStructure(const std::filesystem::path& tableText)
{
    std::ifstream in(tableText);
    // An unreadable source throws instead of returning an empty list.
    if (!in)
        throw std::runtime_error("cannot read " + tableText.string());
    std::vector<Column> columns;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string keyword, name, type;
        if (!(words >> keyword >> name >> type) || keyword != "field")
            continue;
        Column c{name, type[0], type[0] == 'D' ? 8 : 1, 0};
        words >> c.width >> c.decimals;
        columns.push_back(c);
    }
    return columns;
}

// A linear search on the exact name; the first match wins, and an unknown name throws instead of
// returning -1.
int CadreData::column(const std::string& name) const
{
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name == name)
            return static_cast<int>(i);
    throw std::runtime_error("no field " + name);
}

namespace {
// Several surnames share a prefix (POP, POPA, POPESCU, POPESCU-TOMA), so the generated NUME values
// often start alike.
const char* const kSurnames[] = {
    "POP",      "POPA",     "POPESCU",  "POPOVICI", "POPESCU-TOMA", "POPESCU-LUCA", "IONESCU",
    "IONITA",   "ION",      "IONASCU",  "IONESI",   "MARIN",        "MARINESCU",    "MARINCAS",
    "CONSTANTIN", "CONSTANTINESCU", "STAN", "STANCIU", "STANESCU",  "DUMITRU",      "DUMITRESCU",
    "GHEORGHE", "GHEORGHIU", "GHEORGHITA", "RADU",   "RADULESCU",    "MIHAI",        "MIHAILESCU",
    "MIHALACHE", "VASILE",  "VASILESCU", "MOLDOVAN", "MOLDOVEANU",  "MUNTEANU",     "MUNTEAN",
    "BALAN",    "BALANESCU", "BARBU",   "BARBULESCU", "SERBAN",      "SERBANESCU",   "NISTOR",
    "NISTORESCU", "LUPU",   "LUPASCU",  "TOMA",     "TOMESCU",      "FLOREA",       "FLORESCU",
};
const char* const kFirstNames[] = {
    "ION", "IOANA", "MARIA", "MARIANA", "ANDREI", "ANDREEA", "ALEXANDRU", "ALEXANDRA", "ELENA",
    "GHEORGHE", "GABRIELA", "MIHAI", "MIHAELA", "VASILE", "VIORICA", "DANIEL", "DANIELA", "CRISTIAN",
    "CRISTINA", "ADRIAN", "ADRIANA", "CONSTANTIN", "CORINA", "NICOLAE", "NICOLETA",
};
const char* const kPosts[] = {"PROFESOR LIMBA SI LITERATURA ROMANA", "PROFESOR MATEMATICA",
                              "INVATATOR", "EDUCATOARE", "PROFESOR FIZICA", "MAISTRU INSTRUCTOR"};
const char* const kTowns[] = {"CLUJ-NAPOCA", "DEJ", "TURDA", "GHERLA", "HUEDIN", "CAMPIA TURZII"};

// N is deduced from the array, so lengthening a list needs no count elsewhere; the index is
// uniform over 0..N-1.
template <std::size_t N>
const char* pick(const char* const (&list)[N], std::mt19937& rng)
{
    return list[std::uniform_int_distribution<std::size_t>(0, N - 1)(rng)];
}

// Only shortens; shorter texts are padded later, where the width is needed.
std::string cut(std::string text, int width)
{
    if (text.size() > static_cast<std::size_t>(width))
        text.resize(static_cast<std::size_t>(width));
    return text;
}

// Low byte first: v = 0x0141 puts 0x41 at `at` and 0x01 at `at + 1`; bits above 16 are dropped.
void put16(std::string& s, std::size_t at, unsigned v)
{
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
}  // namespace

CadreData makeCadre(const std::vector<Column>& columns, long records)
{
    CadreData data;
    data.columns = columns;
    data.records = records;
    // Both vectors get one slot per cell; value() and text() index them as record * columns.size()
    // + column.
    data.values.reserve(static_cast<std::size_t>(records) * columns.size());
    data.texts.reserve(static_cast<std::size_t>(records) * columns.size());
    // The seed depends only on the record count, so the same count always yields the same table
    // and different sizes get different streams.
    std::mt19937 rng(20240917u + static_cast<unsigned>(records));
    auto number = [&rng](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    for (long r = 0; r < records; ++r) {
        for (const Column& c : columns) {
            runtime::Value v;
            std::string text;
            if (c.name == "NUME") {
                // For example "POPESCU M. ANDREEA": surname, a random initial, then a first name.
                text = std::string(pick(kSurnames, rng)) + " " + static_cast<char>('A' + number(0, 25)) +
                       ". " + pick(kFirstNames, rng);
            } else if (c.name == "CNP") {
                // One digit from 1 to 2, six from 500101..991231 and six from 100000..999999, so
                // every CNP is 13 digits long.
                text = std::to_string(number(1, 2)) + std::to_string(number(500101, 991231)) +
                       std::to_string(number(100000, 999999));
            } else if (c.name == "POSTUL") {
                text = pick(kPosts, rng);
            } else if (c.name == "LOCULNAST" || c.name == "ADRESA") {
                text = std::string(pick(kTowns, rng)) + (c.name == "ADRESA" ? ", STR. LUNGA NR. " +
                                                                                    std::to_string(number(1, 200))
                                                                              : "");
            } else if (c.name == "OBS") {
                // Number(0, 3) is 0 one time in four, so about a quarter of the OBS cells are
                // filled and the rest stay empty.
                text = number(0, 3) == 0 ? "CONCEDIU DE CRESTERE A COPILULUI PANA LA 2 ANI" : "";
            } else if (c.type == 'C') {
                // Any other character column gets its name and a number from 1 to 40, e.g. "DENS
                // 17", cut to width below.
                text = c.name + " " + std::to_string(number(1, 40));
            }
            switch (c.type) {
            case 'C':
                text = cut(text, c.width);
                v = text;
                break;
            case 'N': {
                // With decimals the value is 0.00..30.00 in steps of 0.01. Otherwise a width of 4
                // or more gives a year 1970..2024, and a narrower width gives a single digit.
                if (c.decimals)
                    v = number(0, 3000) / 100.0;
                else
                    v = static_cast<double>(c.width >= 4 ? number(1970, 2024) : number(0, 9));
                break;
            }
            case 'L':
                v = number(0, 1) == 1;
                text = runtime::boolOf(v) ? "T" : "F";
                break;
            // Every type other than C, N and L is filled as a date. Days stop at 28, so every
            // month gives a valid date.
            default:
                v = runtime::Date{number(1995, 2024), number(1, 12), number(1, 28)};
                text = runtime::dateToStored(runtime::dateOf(v));
            }
            // Padded to the full width so that every NUME entry has the same length.
            if (c.name == "NUME")
                data.names.push_back(text + std::string(static_cast<std::size_t>(c.width) - text.size(), ' '));
            data.values.push_back(std::move(v));
            data.texts.push_back(std::move(text));
        }
    }
    return data;
}

// Lays out the header (32 bytes, 32 per field, one closing byte), then the records, then one
// closing byte 0x1A.
std::string tableFile(const CadreData& data, bool withRecords)
{
    const auto& cols = data.columns;
    // Starts at 1 for the space written before each record below.
    int recordLength = 1;
    for (const Column& c : cols)
        recordLength += c.width;
    const int headerLength = 32 + 32 * static_cast<int>(cols.size()) + 1;
    std::string out(static_cast<std::size_t>(headerLength), '\0');
    // A zero count with withRecords false yields a header-only file that still describes every
    // field.
    const long count = withRecords ? data.records : 0;
    out[0] = 0x03;
    out[1] = 124;
    out[2] = 1;
    out[3] = 1;
    // Record count as four bytes, lowest first.
    for (int i = 0; i < 4; ++i)
        out[4 + static_cast<std::size_t>(i)] = static_cast<char>((count >> (8 * i)) & 0xFF);
    put16(out, 8, static_cast<unsigned>(headerLength));
    put16(out, 10, static_cast<unsigned>(recordLength));
    for (std::size_t i = 0; i < cols.size(); ++i) {
        const std::size_t at = 32 + 32 * i;
        const Column& c = cols[i];
        // Names longer than 10 characters are cut; the descriptor was zero-filled, so shorter
        // names stay zero-terminated.
        for (std::size_t k = 0; k < c.name.size() && k < 10; ++k)
            out[at + k] = c.name[k];
        out[at + 11] = c.type;
        // Character widths take two bytes (16 and 17), so they may pass 255; other types keep
        // their width in byte 16 and their decimals in byte 17.
        out[at + 16] = static_cast<char>(c.type == 'C' ? (c.width & 0xFF) : c.width);
        out[at + 17] = static_cast<char>(c.type == 'C' ? (c.width >> 8) : c.decimals);
    }
    out[static_cast<std::size_t>(headerLength - 1)] = 0x0D;
    if (withRecords) {
        out.reserve(out.size() + static_cast<std::size_t>(count) * static_cast<std::size_t>(recordLength) + 1);
        for (long r = 0; r < count; ++r) {
            out += ' ';
            for (std::size_t i = 0; i < cols.size(); ++i) {
                const Column& c = cols[i];
                const runtime::Value& v = data.value(r, i);
                std::string field;
                // Numbers are formatted again from the values with the column's width and
                // decimals; every other type writes its stored text padded with spaces.
                if (c.type == 'N')
                    field = *runtime::formatNumberField(runtime::numberOf(v), c.width, c.decimals);
                else
                    field = data.text(r, i) + std::string(static_cast<std::size_t>(c.width) - data.text(r, i).size(), ' ');
                out += field;
            }
        }
    }
    out += '\x1A';
    return out;
}

}  // namespace bench
