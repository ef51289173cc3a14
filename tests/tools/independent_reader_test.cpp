// The built tables read back by an independent reader (Debian's python3-dbfread)
// hold exactly the structure and the records of their text sources.
#include "runtime/cp1250.h"
#include "file_bytes.h"
#include "temp_folder.h"
#include "tools/field_encoding.h"
#include "tools/supplied_tables.h"
#include "tools/workdir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace tools {
namespace {

namespace fs = std::filesystem;
using testsupport::readFile;
using testsupport::TempFolder;

// One fixed date is used both for the built files and for the expected dump, so the header dates
// match.
constexpr runtime::Date kDate{2026, 12, 16};

// Pads the month or day for the ISO date in the dump: 9 gives "09".
std::string twoDigits(int n)
{
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// A value as the reader gives it back (in UTF-8): text without trailing blanks, numbers
// with their field's decimals, T/F, ISO dates, "" for a blank value.
std::string readBack(const FieldSpec& field, const std::string& source)
{
    // A blank source value reads back as "" whatever the field type.
    if (source.empty())
        return "";
    // Passing the value through encodeField gives the stored bytes, so the expected text has the
    // same padding and decimals as the file.
    std::string bytes = encodeField(field, source);
    if (field.type == 'N') {
        // Numbers lose only their leading padding: " 18.50" gives "18.50".
        bytes.erase(0, bytes.find_first_not_of(' '));
        return bytes;
    }
    // Date sources are already written YYYY-MM-DD, the form in which the reader gives dates back.
    if (field.type == 'D')
        return source;
    // Text loses its trailing blanks and is turned back from Windows-1250 into UTF-8 to match the
    // reader's output.
    bytes.erase(bytes.find_last_not_of(' ') + 1);
    return runtime::utf8FromCp1250(bytes);
}

// Builds the text the dump script should print. It has a TABLE line, the header line, one FIELD
// line per field, the record count with 0 deleted, one R line per record with values joined by |,
// and the end mark.
std::string expectedDump(const Table& table)
{
    std::ostringstream out;
    out << "TABLE " << table.name << "\n";
    out << "VERSION 3 DATE " << kDate.year << "-" << twoDigits(kDate.month) << "-" << twoDigits(kDate.day)
        << " ENCODING cp1250\n";
    for (const FieldSpec& f : table.fields)
        out << "FIELD " << f.name << " " << f.type << " " << f.width << " " << f.decimals << "\n";
    out << "RECORDS " << table.records.size() << " DELETED 0\n";
    for (const auto& record : table.records) {
        out << "R ";
        for (std::size_t f = 0; f < table.fields.size(); ++f)
            out << (f ? "|" : "") << readBack(table.fields[f], record[f]);
        out << "\n";
    }
    out << "END 0x1A\n";
    return out.str();
}

// Runs the script through the shell with stdout and stderr sent to output. A nonzero exit is
// recorded as a failure, but the dump is still returned so the comparison shows the reader's text.
std::string independentDump(const fs::path& table, const fs::path& output)
{
    const std::string command = std::string("/usr/bin/python3 \"") + TARVELIS_DUMP_SCRIPT + "\" \"" +
                                table.string() + "\" > \"" + output.string() + "\" 2>&1";
    const int status = std::system(command.c_str());
    const std::string dump = readFile(output);
    if (status != 0)
        ADD_FAILURE() << "the independent reader failed on " << table << " (is python3-dbfread installed?):\n"
                      << dump;
    return dump;
}

class IndependentReader : public testing::TestWithParam<bool> {};

// The parameter picks the supplied or the demo data. The workdir is built once, then each table's
// dump is compared with what its sources say.
TEST_P(IndependentReader, FindsTheRecordsOfTheSources)
{
#ifdef _WIN32
    GTEST_SKIP() << "the independent reader is Debian's python3-dbfread, run on Linux; the bytes it reads are "
                    "the same on Windows";
#endif
    const bool demo = GetParam();
    TempFolder folder;
    WorkdirOptions options;
    options.data = TARVELIS_DATA_DIR;
    options.out = folder / "work";
    options.demo = demo;
    options.date = kDate;
    buildWorkdir(options);

    for (const Table& table : loadSuppliedTables(TARVELIS_DATA_DIR, demo)) {
        SCOPED_TRACE(table.name);
        EXPECT_EQ(independentDump(options.out / (table.name + ".dbf"), folder / "dump.txt"), expectedDump(table));
    }
}

// Names the instances Supplied and Demo instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(SuppliedAndDemo, IndependentReader, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Demo" : "Supplied"; });

}  // namespace
}  // namespace tools
