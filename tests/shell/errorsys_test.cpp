// The handler's decision, the failure message and the fatal path's order.
#include "errorsys_test_support.h"

#include "shell/error_message.h"

namespace errorsys_test {
namespace {

using runtime::Error;

// Builds a failure record through Error::make with subcode 1001, then overrides only the OS code
// and whether a default answer is allowed. The subsystem defaults to DBFNTX, so cases that need
// BASE or DBCMD pass it explicitly.
Error failure(int genCode, int osCode, bool canDefault, std::string subsystem = "DBFNTX")
{
    Error error = Error::make(genCode, std::move(subsystem), 1001);
    error.osCode = osCode;
    error.canDefault = canDefault;
    return error;
}

// Zero: the handler substitutes 0 and returns. QuietGiveUp: it answers Default and raises the
// workspace's NETERR flag. Fatal: it shows the box, writes the log and calls the exit function.
enum class Outcome { Zero, QuietGiveUp, Fatal };

struct DecisionCase {
    const char* name;
    Error error;
    Outcome outcome;
};

// Lets gtest name a failing case by its name alone instead of dumping the record.
void PrintTo(const DecisionCase& c, std::ostream* os) { *os << c.name; }

class Decision : public ErrorSysFixture, public ::testing::WithParamInterface<DecisionCase> {};

TEST_P(Decision, AnswersOrEndsTheProcess)
{
    const DecisionCase& c = GetParam();
    // The fatal branch depends on raiseFatal catching the ProcessEnded thrown by the fixture's
    // exit function. It expects exit code 1, exactly one "Program Error" box, an ErrorLog.Htm in
    // the current folder and NETERR still clear.
    if (c.outcome == Outcome::Fatal) {
        EXPECT_EQ(raiseFatal(c.error), 1);
        ASSERT_EQ(box_->shown.size(), 1u);
        EXPECT_EQ(box_->shown[0].title, "Program Error");
        EXPECT_TRUE(fs::exists("ErrorLog.Htm"));
        EXPECT_FALSE(store::workspace().NETERR());
        return;
    }
    // Non-fatal outcomes return normally from raise, so it is called directly. Neither outcome may
    // show a box or write the log, which the last two checks confirm.
    const runtime::Reply reply = runtime::raise(c.error);
    if (c.outcome == Outcome::Zero) {
        EXPECT_EQ(reply.answer, runtime::Answer::Substitute);
        EXPECT_EQ(reply.substitute, 0);
        EXPECT_FALSE(store::workspace().NETERR());
    } else {
        EXPECT_EQ(reply.answer, runtime::Answer::Default);
        EXPECT_TRUE(store::workspace().NETERR());
    }
    EXPECT_TRUE(box_->shown.empty());
    EXPECT_FALSE(fs::exists("ErrorLog.Htm"));
}

// OPEN with OS code 32 and canDefault set gives up quietly under DBFNTX or BASE, and so does
// APPENDLOCK with canDefault set. The same codes without canDefault are fatal. So are OPEN with OS
// code 2 or 5, CREATE with 32, LOCK, DATAWIDTH and NOTABLE.
const DecisionCase kDecisionCases[] = {
    {"ZeroDivisor", failure(runtime::gen::ZERODIV, 0, false, "BASE"), Outcome::Zero},
    {"OpenHeldByAnotherProgram", failure(runtime::gen::OPEN, 32, true), Outcome::QuietGiveUp},
    {"CopySourceHeldByAnotherProgram", failure(runtime::gen::OPEN, 32, true, "BASE"),
     Outcome::QuietGiveUp},
    {"AppendLockFailed", failure(runtime::gen::APPENDLOCK, 0, true), Outcome::QuietGiveUp},
    {"OpenHeldWithoutDefault", failure(runtime::gen::OPEN, 32, false), Outcome::Fatal},
    {"AppendLockWithoutDefault", failure(runtime::gen::APPENDLOCK, 0, false), Outcome::Fatal},
    {"OpenOfMissingFile", failure(runtime::gen::OPEN, 2, true), Outcome::Fatal},
    {"OpenAccessDenied", failure(runtime::gen::OPEN, 5, true), Outcome::Fatal},
    {"CreateHeldByAnotherProgram", failure(runtime::gen::CREATE, 32, true, "BASE"), Outcome::Fatal},
    {"LockFailure", failure(runtime::gen::LOCK, 0, true), Outcome::Fatal},
    {"DataWidth", failure(runtime::gen::DATAWIDTH, 0, true), Outcome::Fatal},
    {"WorkareaNotInUse", failure(runtime::gen::NOTABLE, 0, false, "DBCMD"), Outcome::Fatal},
};

// Each case's name becomes the test suffix, so names must stay unique and valid identifiers.
INSTANTIATE_TEST_SUITE_P(ErrorSys, Decision, ::testing::ValuesIn(kDecisionCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct MessageCase {
    const char* name;
    Error error;
    std::string message;
};

// Sets file name, operation and severity on a made record and forces OS code 2. None of the
// message expectations below contain that code, so ERRORMESSAGE leaves it out; only the fatal box
// adds it.
Error withFields(Error error, std::string fileName, std::string operation, int severity = 2)
{
    error.fileName = std::move(fileName);
    error.operation = std::move(operation);
    error.severity = severity;
    error.osCode = 2;
    return error;
}

Error absentParts()
{
    Error error;
    error.genCode = runtime::gen::OPEN;
    error.osCode = 5;
    return error;
}

// The description is overwritten after make. The expected text carries that string, so the message
// uses the record's description field.
Error customDescription()
{
    Error error = Error::make(runtime::gen::NOVAR, "BASE", 1003);
    error.description = "Field not found";
    error.operation = "NUME";
    return error;
}

void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

// Needs no installed handler or folder: only the record goes in and only the returned string is
// compared.
class Message : public ::testing::TestWithParam<MessageCase> {};

TEST_P(Message, IsComposedFromTheRecord)
{
    EXPECT_EQ(shell::ERRORMESSAGE(GetParam().error), GetParam().message);
}

const MessageCase kMessageCases[] = {
    {"FileName", withFields(Error::make(runtime::gen::OPEN, "DBFNTX", 1001), "calif.dbf", ""),
     "Error DBFNTX/1001  Open error: calif.dbf"},
    {"FileNameBeforeOperation",
     withFields(Error::make(runtime::gen::OPEN, "BASE", 2012), "cadre.dbf", "COPY"),
     "Error BASE/2012  Open error: cadre.dbf"},
    {"OperationWithoutFileName",
     withFields(Error::make(runtime::gen::NOTABLE, "DBCMD", 2001), "", "DBSKIP"),
     "Error DBCMD/2001  Workarea not in use: DBSKIP"},
    {"NeitherFileNorOperation", withFields(Error::make(runtime::gen::READONLY, "DBFNTX", 1025), "", ""),
     "Error DBFNTX/1025  Write not allowed"},
    {"SeverityOneIsAWarning",
     withFields(Error::make(runtime::gen::DATATYPE, "DBFNTX", 1020), "", "NRORE", 1),
     "Warning DBFNTX/1020  Data type error: NRORE"},
    {"NoSubsystemNoSubcodeNoDescription", absentParts(), "Error \?\?\?/\?\?\?"},
    {"DescriptionGivenByTheRaiser", customDescription(),
     "Error BASE/1003  Field not found: NUME"},
};

INSTANTIATE_TEST_SUITE_P(ErrorSys, Message, ::testing::ValuesIn(kMessageCases),
                         [](const auto& info) { return std::string(info.param.name); });

using FatalPath = ErrorSysFixture;

TEST_F(FatalPath, ShowsTheMessageWithItsDosErrorAndTheCallChain)
{
    // The frames are alive while raising. The box lists them innermost first, one "Called from
    // name(number)" line each, after a blank line, with CRLF line ends.
    runtime::OperationFrame main("MAIN", 41);
    runtime::OperationFrame cadre("CADRE", 7);
    runtime::OperationFrame action("(b)CADRE", 12);

    EXPECT_EQ(raiseFatal(missingTable("calif.dbf")), 1);

    ASSERT_EQ(box_->shown.size(), 1u);
    EXPECT_EQ(box_->shown[0].title, "Program Error");
    // The osCode of missingTable adds " (DOS Error 2)" after the message in the box only.
    EXPECT_EQ(box_->shown[0].text,
              "Error DBFNTX/1001  Open error: calif.dbf (DOS Error 2)\r\n"
              "\r\n"
              "Called from (b)CADRE(12)\r\n"
              "Called from CADRE(7)\r\n"
              "Called from MAIN(41)\r\n");
}

TEST_F(FatalPath, AWarningIsFatalToo)
{
    // Severity 1 still ends the process. With no frames alive, the box text is the message
    // followed only by two CRLFs.
    Error warning = Error::make(runtime::gen::DATATYPE, "DBFNTX", 1020);
    warning.severity = 1;
    warning.operation = "NRORE";

    EXPECT_EQ(raiseFatal(warning), 1);

    ASSERT_EQ(box_->shown.size(), 1u);
    EXPECT_EQ(box_->shown[0].text, "Warning DBFNTX/1020  Data type error: NRORE\r\n\r\n");
}

// A table of one field NAME C(10) and no records.
void writeEmptyTable(const fs::path& path)
{
    // The header and the one field descriptor are 32 bytes each, followed by 0x0D ending the
    // header and 0x1A ending the file. The record count at bytes 4 to 7 stays zero here.
    std::string bytes(32, '\0');
    bytes[0] = 0x03;
    bytes[1] = 126;
    bytes[2] = 1;
    bytes[3] = 1;
    bytes[8] = 65;  // header length 32 + 32 + 1
    bytes[10] = 11; // record length 1 + 10
    std::string field(32, '\0');
    field.replace(0, 4, "NAME");
    field[11] = 'C';
    field[16] = 10;
    bytes += field;
    bytes += '\x0D';
    bytes += '\x1A';
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST_F(FatalPath, ClosesEveryTableBeforeTheBox)
{
    writeEmptyTable("probe.dbf");
    ASSERT_TRUE(store::workspace().DBUSEAREA(true, "probe"));
    ASSERT_TRUE(store::workspace().DBAPPEND());
    store::workspace().FIELDPUT("NAME", std::string("POPESCU"));

    int openAreasAtBox = -1;
    std::string tableAtBox;
    // beforeShow runs inside show, so it records the workspace and the file as they are while the
    // box is up. An area of 0 means PROBE is already closed.
    box_->beforeShow = [&] {
        openAreasAtBox = store::workspace().areaOf("PROBE");
        tableAtBox = readFile("probe.dbf");
    };
    EXPECT_EQ(raiseFatal(missingTable("calif.dbf")), 1);

    EXPECT_EQ(openAreasAtBox, 0);
    // 65 header bytes plus one 11-byte record plus the 0x1A end. Byte 4 now holds the count 1, so
    // the appended record was flushed before the box.
    ASSERT_EQ(tableAtBox.size(), 65u + 11u + 1u);
    EXPECT_EQ(tableAtBox[4], 1) << "record count written to the header";
    // The record starts with a blank leading byte, then NAME padded with spaces to 10.
    EXPECT_EQ(tableAtBox.substr(65, 11), " POPESCU   ");
    EXPECT_EQ(tableAtBox.back(), '\x1A');
}

TEST_F(FatalPath, EndsTheProcessEvenWhenTheBoxFails)
{
    // A throwing beforeShow makes show fail. raiseFatal must still get exit code 1, so the exit
    // function is reached even when the box throws.
    box_->beforeShow = [] { throw std::runtime_error("no display"); };
    EXPECT_EQ(raiseFatal(missingTable("calif.dbf")), 1);
}

}  // namespace
}  // namespace errorsys_test
