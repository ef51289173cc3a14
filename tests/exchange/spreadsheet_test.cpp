// The spreadsheet copies of the demo register, opened by LibreOffice Calc as
// tables with one row per live record.

#include "host_tools.h"

#include <fstream>

#include "exchange/transfer.h"
#include "workfolder.h"

namespace fs = std::filesystem;

namespace {

// Reads a file line by line in binary mode, so any CR before a LF stays on the line; a file that
// cannot be opened gives no lines.
std::vector<std::string> lines(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

class SpreadsheetCopies : public windowtest::WorkFolderTest {};

TEST_F(SpreadsheetCopies, CalcOpensBothCopiesAsTables)
{
    // Skips the test, rather than failing it, where soffice cannot be found.
    if (hosttools::program("soffice").isEmpty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    useDemoRegister();
    exchange::EXPORT(ws);

    // Each run gets its own LibreOffice profile inside the work folder, writes its CSV files into
    // a csv subfolder and is given at most 180000 ms.
    const hosttools::Outcome calc = hosttools::execute(
        "soffice",
        {"-env:UserInstallation=file://" + hosttools::path(folder / "lo-profile"), "--headless", "--convert-to", "csv",
         "--outdir", "csv", "cadre.xls", "discipline.xls"},
        folder, 180000);
    ASSERT_TRUE(calc.finished);
    ASSERT_EQ(calc.exitCode, 0) << calc.err.toStdString();

    const struct {
        const char* table;
        const char* firstColumn;
    } tables[] = {{"cadre", "\"CODSC,N,6,0\""}, {"discipline", "\"CNP,C,13\""}};
    for (const auto& t : tables) {
        const auto rows = lines(folder / "csv" / (std::string(t.table) + ".csv"));
        ASSERT_FALSE(rows.empty()) << t.table;
        // The first CSV line is the header, and its first cell holds the field's name together
        // with its type and size.
        EXPECT_TRUE(rows[0].starts_with(t.firstColumn)) << rows[0];
        // One line for each live record, plus the header.
        EXPECT_EQ(rows.size(), live(t.table).size() + 1) << t.table;
    }
    const auto teachers = lines(folder / "csv" / "cadre.csv");
    const std::string firstName = live("cadre")[0].text("NUME");
    // Only the first five bytes of the first live teacher's name are looked for in the first data
    // row.
    EXPECT_NE(teachers[1].find(firstName.substr(0, 5)), std::string::npos) << teachers[1];
}

}  // namespace
