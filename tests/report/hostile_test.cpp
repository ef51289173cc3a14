// Definition files that once troubled the fuzz target (and its seeds) read and
// laid out again: each must end without a crash, through the handler.
#include "exercise_report.h"
#include "report_fixture.h"

#include <fstream>
#include <sstream>

namespace reporttest {
namespace {

class HostileDefinitionTest : public ReportTest {};

TEST_F(HostileDefinitionTest, EveryKeptInputEndsCleanly)
{
    reportfuzz::writeStaffTable();
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(REPORT_HOSTILE_INPUTS)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        reportfuzz::exerciseDefinition(bytes.str(), ws);
        ++replayed;
    }
    EXPECT_GE(replayed, 3);
}

}  // namespace
}  // namespace reporttest
