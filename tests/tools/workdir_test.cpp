// Building a working folder: what it writes, and what it refuses without
// leaving anything behind.
#include "file_bytes.h"
#include "temp_folder.h"
#include "tools/table_source.h"
#include "tools/workdir.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tools {
namespace {

using testsupport::readFile;
using testsupport::TempFolder;
using testsupport::writeFile;
namespace fs = std::filesystem;

constexpr runtime::Date kDate{2026, 12, 16};

class Workdir : public testing::Test {
protected:
    void SetUp() override
    {
        // Each record here is one leading byte plus the 10-character NATIONALIT field, 11 bytes in
        // all, so the two rows give 22 bytes of records in nat.dbf.
        writeFile(data_ / "tables/nat.table", "field NATIONALIT C 10\nrows NATIONALIT\nROMANA\nMAGHIARA\n");
        // This table has only field lines and no rows, so its .dbf gets two field descriptors and
        // no records unless a demo file supplies some.
        writeFile(data_ / "tables/cadre.table", "field NUME C 20\nfield ORE N 6 2\n");
        // Demo rows name their columns and split them with '|'; with the demo option they become
        // cadre's records, and without it they are not read.
        writeFile(data_ / "demo/cadre.table", "rows NUME | ORE\nPOPESCU ION | 18\n");
    }

    WorkdirOptions options(const fs::path& out) const
    {
        // Only the source folder, output folder and date are set, so the supplied-files and demo
        // options keep their defaults until a test sets them.
        WorkdirOptions o;
        o.data = data_.path();
        o.out = out;
        o.date = kDate;
        return o;
    }

    // Runs the build and returns its refusal.
    std::string refusal(const WorkdirOptions& o) const
    {
        // Only ToolError counts as a refusal; any other exception leaves this helper and fails the
        // test.
        try {
            buildWorkdir(o);
        } catch (const ToolError& e) {
            return e.what();
        }
        // A build that goes through returns an empty string, so the caller's find() also gives
        // npos and its EXPECT_NE fails a second time.
        ADD_FAILURE() << "the build was not refused";
        return {};
    }

    static std::vector<std::string> entries(const fs::path& folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // Sorting byte by byte puts capitals first, so "Cadre.Ico" and "Manual.CHM" come before
        // "cadre.dbf" whatever order the folder lists them in.
        std::sort(names.begin(), names.end());
        return names;
    }

    // data_ holds the sources under tables/ and demo/; work_ holds supplied files and the output
    // folders.
    TempFolder data_;
    TempFolder work_;
};

TEST_F(Workdir, WritesOneTableFilePerSourceAndCopiesTheSuppliedFiles)
{
    writeFile(work_ / "supplied/Cadre.Ico", "icon");
    writeFile(work_ / "supplied/repc.rpt", "DEFINE REPORT\r\n");
    WorkdirOptions o = options(work_ / "out");
    o.supplied = work_ / "supplied";

    const WorkdirResult result = buildWorkdir(o);

    // Each .table under tables/ gives one .dbf named after it; the demo folder adds no tables.
    EXPECT_EQ(result.tables, (std::vector<std::string>{"cadre.dbf", "nat.dbf"}));
    EXPECT_EQ(result.copied, (std::vector<std::string>{"Cadre.Ico", "repc.rpt"}));
    EXPECT_EQ(entries(o.out), (std::vector<std::string>{"Cadre.Ico", "cadre.dbf", "nat.dbf", "repc.rpt"}));
    EXPECT_EQ(readFile(o.out / "repc.rpt"), "DEFINE REPORT\r\n");
    const std::string nat = readFile(o.out / "nat.dbf");
    // Byte 4 of a dBASE header is the low byte of the record count.
    EXPECT_EQ(nat[4], 2);  // record count
    // Two 11-byte records and the 0x1A end marker make the last 23 bytes: a blank first byte, then
    // each value padded to 10.
    EXPECT_EQ(nat.substr(nat.size() - 23), " ROMANA     MAGHIARA  \x1A");
    // Header 32, two field descriptors of 32, one terminator byte, no records, one end byte.
    EXPECT_EQ(readFile(o.out / "cadre.dbf").size(), 32u + 2 * 32 + 1 + 1);  // supplied empty
}

TEST_F(Workdir, DemoPutsTheDemoRecordsInPlace)
{
    WorkdirOptions o = options(work_ / "out");
    o.demo = true;
    buildWorkdir(o);
    const std::string cadre = readFile(o.out / "cadre.dbf");
    EXPECT_EQ(cadre[4], 1);
    // 1 + 20 for NUME + 6 for ORE, with 18 shown as " 18.00" at two decimals, + 1 end byte = 28.
    EXPECT_EQ(cadre.substr(cadre.size() - 28), " POPESCU ION          18.00\x1A");
    // Header 32, one descriptor 32, terminator 1, two records of 11, end byte 1: the demo leaves
    // nat untouched.
    EXPECT_EQ(readFile(o.out / "nat.dbf").size(), 32u + 32 + 1 + 2 * 11 + 1);  // nat as supplied
}

TEST_F(Workdir, RefusesAFolderThatHoldsTablesAndLeavesItAsItWas)
{
    // Any name with a .dbf extension, in any case, is refused, not only the names the build would
    // write.
    for (const char* present : {"cadre.dbf", "OLD.DBF", "x.Dbf"}) {
        // A fresh folder each time, so one case's files never reach the next.
        TempFolder out;
        writeFile(out / present, "not touched");
        writeFile(out / "notes.txt", "kept");
        const std::string message = refusal(options(out.path()));
        EXPECT_NE(message.find("already holds tables (" + std::string(present) + ")"), std::string::npos)
            << message;
        std::vector<std::string> expected{"notes.txt", present};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(entries(out.path()), expected);
        EXPECT_EQ(readFile(out / present), "not touched");
    }
}

TEST_F(Workdir, FillsAnExistingFolderWithoutTables)
{
    writeFile(work_ / "out/Manual.CHM", "manual");
    buildWorkdir(options(work_ / "out"));
    EXPECT_EQ(entries(work_ / "out"), (std::vector<std::string>{"Manual.CHM", "cadre.dbf", "nat.dbf"}));
}

TEST_F(Workdir, CompletingAFolderWithTablesAddsOnlyTheMissingSuppliedFiles)
{
    writeFile(work_ / "supplied/Cadre.Ico", "new icon");
    writeFile(work_ / "supplied/repc.rpt", "DEFINE REPORT\r\n");
    WorkdirOptions o = options(work_ / "out");
    o.supplied = work_ / "supplied";
    writeFile(o.out / "cadre.dbf", "the user's register");
    writeFile(o.out / "Cadre.Ico", "the user's icon");

    // completeWorkdir writes no table once a .dbf is present and copies only the supplied files
    // the folder lacks, leaving existing ones as they are.
    const WorkdirResult result = completeWorkdir(o);

    EXPECT_TRUE(result.tables.empty());
    EXPECT_EQ(result.copied, (std::vector<std::string>{"repc.rpt"}));
    EXPECT_EQ(entries(o.out), (std::vector<std::string>{"Cadre.Ico", "cadre.dbf", "repc.rpt"}));
    EXPECT_EQ(readFile(o.out / "cadre.dbf"), "the user's register");
    EXPECT_EQ(readFile(o.out / "Cadre.Ico"), "the user's icon");
    EXPECT_EQ(readFile(o.out / "repc.rpt"), "DEFINE REPORT\r\n");

    // A folder without tables is built whole.
    o.out = work_ / "fresh";
    // With no table present it builds everything, and it still copies the supplied files.
    EXPECT_EQ(completeWorkdir(o).tables, (std::vector<std::string>{"cadre.dbf", "nat.dbf"}));
    EXPECT_EQ(entries(o.out), (std::vector<std::string>{"Cadre.Ico", "cadre.dbf", "nat.dbf", "repc.rpt"}));
}

TEST_F(Workdir, AFaultInAnySourceWritesNothing)
{
    struct Case {
        const char* file;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"tables/nat.table", "field NATIONALIT C 5\nrows NATIONALIT\nMAGHIARA\n",
         "nat.table:3: field NATIONALIT: 'MAGHIARA' is 8 characters, the field 5"},
        {"tables/nat.table", "rows NATIONALIT\nROMANA\n", "nat.table: no field lines"},
        {"demo/cadre.table", "field NUME C 20\n", "a demo file holds records only"},
        {"demo/cadre.table", "rows NUME | VARSTA\nX | 3\n", "table cadre has no field VARSTA"},
        {"demo/scoli.table", "rows DENSC\nX\n", "there is no table scoli"},
        {"demo/cadre.table", "rows NUME | ORE\nPOPESCU | 18,5\n", "field ORE: '18,5' is not a number"},
    };
    for (const Case& c : cases) {
        // The previous case overwrote or removed a source file, so the three sources are written
        // again before this one is changed.
        SetUp();
        const fs::path file = data_ / c.file;
        writeFile(file, c.text);
        TempFolder out;
        WorkdirOptions o = options(out / "work");
        // The demo option makes the build read demo/, so the demo faults are reached.
        o.demo = true;
        const std::string message = refusal(o);
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        // A refused build must not even create the output folder.
        EXPECT_FALSE(fs::exists(o.out)) << c.file;
        // Removing the file keeps demo/scoli.table out of later cases; the other files come back
        // at the next SetUp().
        fs::remove(file);
    }
}

TEST_F(Workdir, RefusesASuppliedFileThatWouldStandInForATable)
{
    writeFile(work_ / "supplied/NAT.DBF", "someone else's table");
    writeFile(work_ / "out/keep.txt", "kept");
    WorkdirOptions o = options(work_ / "out");
    o.supplied = work_ / "supplied";
    // The check ignores case, so NAT.DBF clashes with the nat.dbf that would be built.
    EXPECT_NE(refusal(o).find("NAT.DBF: a supplied file may not stand in for a table"), std::string::npos);
    EXPECT_EQ(entries(o.out), (std::vector<std::string>{"keep.txt"}));
}

TEST_F(Workdir, RefusesMissingFoldersAndAnOutputThatIsAFile)
{
    WorkdirOptions noData = options(work_ / "out");
    noData.data = work_ / "nowhere";
    EXPECT_NE(refusal(noData).find("nowhere/tables: no such folder"), std::string::npos);

    WorkdirOptions noSupplied = options(work_ / "out");
    noSupplied.supplied = work_ / "nowhere";
    EXPECT_NE(refusal(noSupplied).find("no such folder of supplied files"), std::string::npos);

    writeFile(work_ / "plain", "a file");
    EXPECT_NE(refusal(options(work_ / "plain")).find("exists and is not a folder"), std::string::npos);
    // None of the three refusals creates the output folder.
    EXPECT_FALSE(fs::exists(work_ / "out"));
}

// The command line as ./run uses it: exit status and message.
class MakeWorkdirProgram : public Workdir {
protected:
    int run(const std::string& arguments, std::string* errors = nullptr) const
    {
        const fs::path stderrFile = work_ / "stderr.txt";
        // Output goes to files under work_ and not to the test's console, and the stderr file is
        // read back only when the caller asks for it.
        std::string command = std::string("\"") + MAKE_WORKDIR_PROGRAM + "\" " + arguments + " > \"" +
                              (work_ / "stdout.txt").string() + "\" 2> \"" + stderrFile.string() + "\"";
#ifdef _WIN32
        command = "\"" + command + "\"";  // cmd /c drops the outer quotes of a line that starts with one
#endif
        // The encoding of std::system's status differs by platform, so the tests compare it only
        // with zero.
        const int status = std::system(command.c_str());
        if (errors)
            *errors = readFile(stderrFile);
        return status;
    }
    // Quoting keeps a path that has spaces as a single argument.
    std::string quoted(const fs::path& p) const { return "\"" + p.string() + "\""; }
};

TEST_F(MakeWorkdirProgram, SucceedsOnceThenRefusesTheSameFolder)
{
    const std::string arguments = "--data " + quoted(data_.path()) + " --out " + quoted(work_ / "out") + " --demo";
    std::string errors;
    EXPECT_EQ(run(arguments, &errors), 0) << errors;
    EXPECT_TRUE(fs::exists(work_ / "out/cadre.dbf"));

    // The same arguments a second time meet the tables the first run wrote.
    EXPECT_NE(run(arguments, &errors), 0);
    EXPECT_NE(errors.find("make-workdir: "), std::string::npos);
    EXPECT_NE(errors.find("already holds tables"), std::string::npos) << errors;
}

TEST_F(MakeWorkdirProgram, RefusesIncompleteOrUnknownArguments)
{
    std::string errors;
    EXPECT_NE(run("--data " + quoted(data_.path()), &errors), 0);
    EXPECT_NE(errors.find("--data and --out are required"), std::string::npos) << errors;
    // The unknown argument is refused before anything is built, so the relative folder x is never
    // created.
    EXPECT_NE(run("--data " + quoted(data_.path()) + " --out x --fast", &errors), 0);
    EXPECT_NE(errors.find("unknown argument '--fast'"), std::string::npos) << errors;
    EXPECT_NE(run("--out", &errors), 0);
    EXPECT_NE(errors.find("--out needs a folder"), std::string::npos) << errors;
    // x would lie under the process's current folder, not under work_.
    EXPECT_FALSE(fs::exists("x"));
}

}  // namespace
}  // namespace tools
