// "ErrorLog.Htm" byte for byte: its header, the entries of the handler and
// of the windowing layer, and a log that cannot be written.
#include "errorsys_test_support.h"

#include "shell/error_log.h"
#include "store/file.h"

namespace errorsys_test {
namespace {

// name only labels the case in test output; written holds the exact bytes expected for text.
struct LineCase {
    const char* name;
    std::string text;
    std::string written;
};

// Lets googletest print a case by its name instead of its bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class TextLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(TextLine, IsWrittenWithItsBreak)
{
    std::ostringstream out;
    EXPECT_TRUE(shell::HTML_LINETEXT(&out, GetParam().text));
    EXPECT_EQ(out.str(), GetParam().written);
}

// Trailing spaces are cut only at the very end of the text. Before a CR LF they stay, and a text
// of only spaces leaves just the break.
const LineCase kLineCases[] = {
    {"Plain", "Error BASE/1003", "Error BASE/1003<BR>\r\n"},
    {"TrailingSpacesRemoved", "calif.dbf   ", "calif.dbf<BR>\r\n"},
    {"LeadingSpacesKept", "  x", "  x<BR>\r\n"},
    {"OnlySpaces", "   ", "<BR>\r\n"},
    {"EndsWithCrLf", "Called from MAIN(3)\r\n", "Called from MAIN(3)\r\n<BR>\r\n"},
    {"SpacesBeforeCrLfKept", "a  \r\n", "a  \r\n<BR>\r\n"},
};

INSTANTIATE_TEST_SUITE_P(ErrorLog, TextLine, ::testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A null stream is not a failure: both writers return true and write nothing.
TEST(ErrorLog, NullHandleWritesNothing)
{
    EXPECT_TRUE(shell::HTML_LINETEXT(nullptr, "lost"));
    EXPECT_TRUE(shell::HTML_LINE(nullptr));
}

const std::string kFirstEntry =
    "<p class=\"updated\">Date:05/03/2026  Time: 09:07:04<BR>\r\n"
    "Error DBFNTX/1001  Open error: calif.dbf (DOS Error 2)</p><BR>\r\n"
    "Called from (b)OPENTABLES(4)\r\n<BR>\r\n"
    "Called from CADRE(17)\r\n<BR>\r\n"
    "Called from MAIN(0)\r\n<BR>\r\n"
    "<HR>\r\n";

const std::string kSecondEntry =
    "<p class=\"updated\">Date:31/12/2026  Time: 23:59:58<BR>\r\n"
    "Error DBCMD/2001  Workarea not in use: DBSKIP</p><BR>\r\n"
    "Called from BROWSECHANGE(2)\r\n<BR>\r\n"
    "<HR>\r\n";

class ErrorLogEntries : public ErrorSysFixture {
protected:
    // Frames are built outer to inner, so the innermost is on top when the failure is raised; the
    // exit code returned is 1 in every test here.
    std::optional<int> failOpeningCalif()
    {
        runtime::OperationFrame main("MAIN");
        runtime::OperationFrame cadre("CADRE", 17);
        runtime::OperationFrame opening("(b)OPENTABLES", 1);
        opening.step(4);
        return raiseFatal(missingTable("calif.dbf"));
    }

    std::optional<int> failSkippingInBrowse()
    {
        runtime::Clock::set(runtime::Moment{{2026, 12, 31}, {23, 59, 58}});
        runtime::OperationFrame browse("BROWSECHANGE", 2);
        runtime::Error error = runtime::Error::make(runtime::gen::NOTABLE, "DBCMD", 2001);
        error.operation = "DBSKIP";
        return raiseFatal(error);
    }
};

// With no log yet, the header goes in once, before the first entry.
TEST_F(ErrorLogEntries, FirstFailureCreatesTheLogWithItsHeader)
{
    EXPECT_EQ(failOpeningCalif(), 1);
    EXPECT_EQ(log(), kHeader + kFirstEntry);
}

TEST_F(ErrorLogEntries, LaterFailureIsAppendedWithoutAnotherHeader)
{
    EXPECT_EQ(failOpeningCalif(), 1);
    EXPECT_EQ(failSkippingInBrowse(), 1);
    EXPECT_EQ(log(), kHeader + kFirstEntry + kSecondEntry);
}

// A log that exists but does not start with the header still gets no header; only an absent or
// empty log gets one.
TEST_F(ErrorLogEntries, ExistingLogIsExtendedNeverTruncated)
{
    const std::string earlier = "written by an earlier run\r\n";
    std::ofstream("ErrorLog.Htm", std::ios::binary) << earlier;

    EXPECT_EQ(failSkippingInBrowse(), 1);
    EXPECT_EQ(log(), earlier + kSecondEntry);
}

TEST_F(ErrorLogEntries, DateIsWrittenInTheFormatInForce)
{
    // The date follows the DATEFORMAT in force when the failure comes, here month first.
    ws.SET(store::setting::DATEFORMAT, std::string("mm/dd/yyyy"));
    EXPECT_EQ(failSkippingInBrowse(), 1);
    EXPECT_NE(log().find("Date:12/31/2026  Time: 23:59:58<BR>\r\n"), std::string::npos);
}

TEST_F(ErrorLogEntries, WindowingLayerMisuseHasItsOwnEntryForm)
{
    runtime::OperationFrame main("MAIN", 9);
    runtime::OperationFrame define("DEFINE CONTROL", 0);
    std::optional<int> exitCode;
    try {
        // The windowing entry has no paragraph markup and prefixes the source with "Error: ". The
        // log trims the message's trailing spaces, while the box keeps them and puts a blank line
        // before the frames.
        reportWindowingFailure("Tarvelis Qt toolkit 1.0", "Control Txtcnp Of Frmcad Already defined.   ");
    } catch (const ProcessEnded& ended) {
        exitCode = ended.exitCode;
    }

    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(log(), kHeader +
                         "Date:05/03/2026  Time: 09:07:04<BR>\r\n"
                         "Error: Tarvelis Qt toolkit 1.0<BR>\r\n"
                         "Control Txtcnp Of Frmcad Already defined.<BR>\r\n"
                         "Called from DEFINE CONTROL(0)\r\n<BR>\r\n"
                         "Called from MAIN(9)\r\n<BR>\r\n"
                         "<HR>\r\n");
    ASSERT_EQ(box_->shown.size(), 1u);
    EXPECT_EQ(box_->shown[0].title, "Program Error");
    EXPECT_EQ(box_->shown[0].text,
              "Tarvelis Qt toolkit 1.0\r\n"
              "Control Txtcnp Of Frmcad Already defined.   \r\n"
              "\r\n"
              "Called from DEFINE CONTROL(0)\r\n"
              "Called from MAIN(9)\r\n");
}

TEST_F(ErrorLogEntries, EmptyLogGetsItsHeadFirst)
{
    // Opening a stream creates a zero-byte file, which is treated like a missing log.
    std::ofstream("ErrorLog.Htm", std::ios::binary);
    EXPECT_EQ(failOpeningCalif(), 1);
    EXPECT_EQ(log(), kHeader + kFirstEntry);
}

// A full disk at every byte of the head and the entry: the log stays as it was
// (a log that held nothing is removed, never left empty or headless) or holds
// the whole entry, and the box and the end of the program come all the same.
struct FullDiskCase {
    const char* name;
    std::optional<std::string> before;  // nullopt: no log
    std::string after;
};

void PrintTo(const FullDiskCase& c, std::ostream* os) { *os << c.name; }

class FullDiskLog : public ErrorLogEntries, public ::testing::WithParamInterface<FullDiskCase> {
protected:
    // The free-space limit is lifted even when an assertion stops the test early, so later tests
    // write normally.
    void TearDown() override
    {
        store::fs::simulateFreeSpace(std::nullopt);
        ErrorLogEntries::TearDown();
    }
};

TEST_P(FullDiskLog, KeepsTheLogAsItWasOrWithTheWholeEntry)
{
#ifdef _WIN32
    // Each round removes the log that the round before still holds open, which
    // only POSIX allows.
    GTEST_SKIP() << "removes a log that is held open";
#endif
    const FullDiskCase& c = GetParam();
    // needed is the bytes the failure adds, header included when the log is absent or empty. For
    // LogWithAnEntry it is only kFirstEntry's size.
    const std::size_t needed = c.after.size() - c.before.value_or("").size();
    // Only space == needed lets the entry finish; every smaller space cuts the write at that byte.
    for (std::size_t space = 0; space <= needed; ++space) {
        SCOPED_TRACE(std::to_string(space) + " bytes free");
        fs::remove("ErrorLog.Htm");
        if (c.before)
            std::ofstream("ErrorLog.Htm", std::ios::binary) << *c.before;
        box_->shown.clear();
        store::fs::simulateFreeSpace(space);
        EXPECT_EQ(failOpeningCalif(), 1);
        store::fs::simulateFreeSpace(std::nullopt);
        ASSERT_EQ(box_->shown.size(), 1u);
        EXPECT_EQ(box_->shown[0].title, "Program Error");
        if (space == needed) {
            EXPECT_EQ(log(), c.after);
        } else if (c.before.value_or("").empty()) {
            EXPECT_FALSE(fs::exists("ErrorLog.Htm"));
        } else {
            EXPECT_EQ(log(), *c.before);
        }
    }
}

const FullDiskCase kFullDiskCases[] = {
    {"NoLog", std::nullopt, kHeader + kFirstEntry},
    {"EmptyLog", "", kHeader + kFirstEntry},
    {"LogWithAnEntry", kHeader + kSecondEntry, kHeader + kSecondEntry + kFirstEntry},
};

INSTANTIATE_TEST_SUITE_P(ErrorLog, FullDiskLog, ::testing::ValuesIn(kFullDiskCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The entry is lost without a message; the box and the end still come.
void expectEntryLostButProcessEnded(std::optional<int> exitCode, const RecordingBox& box)
{
    EXPECT_EQ(exitCode, 1);
    ASSERT_EQ(box.shown.size(), 1u);
    // The box text must start with the error line and its break.
    EXPECT_EQ(box.shown[0].text.rfind("Error DBCMD/2001  Workarea not in use: DBSKIP\r\n", 0), 0u);
}

TEST_F(ErrorLogEntries, LogThatIsAFolderLosesTheEntry)
{
    // A folder with the log's name blocks the write and is left empty, as it was.
    fs::create_directory("ErrorLog.Htm");
    expectEntryLostButProcessEnded(failSkippingInBrowse(), *box_);
    EXPECT_TRUE(fs::is_empty("ErrorLog.Htm"));
}

TEST_F(ErrorLogEntries, ReadOnlyFolderLosesTheEntry)
{
    fs::create_directory("locked");
    fs::current_path("locked");
    fs::permissions(".", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // If a file can still be made, this user ignores folder permissions, so write access is given
    // back and the test is skipped.
    if (std::ofstream("probe").is_open()) {
        fs::permissions(".", fs::perms::owner_all, fs::perm_options::add);
        GTEST_SKIP() << "folder permissions are not enforced for this user";
    }

    const std::optional<int> exitCode = failSkippingInBrowse();
    // Write access is restored before any check, so the folder can still be cleaned up when a
    // check fails.
    fs::permissions(".", fs::perms::owner_all, fs::perm_options::add);

    expectEntryLostButProcessEnded(exitCode, *box_);
    EXPECT_FALSE(fs::exists("ErrorLog.Htm"));
}

}  // namespace
}  // namespace errorsys_test
