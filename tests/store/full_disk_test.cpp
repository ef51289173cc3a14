// Writes that run out of disk: each operation runs once with room enough,
// which gives the table as it is after it, and then once for every amount of
// free space up to that; the table is then as it was before or as it is after,
// never a mix, and a disk that ran out is reported as a write error.
#include "support.h"

#include "store/file.h"

#include <functional>
#include <optional>

using namespace store;
using namespace storetest;

namespace {
const std::vector<Col> kCols = {{"NUME", 'C', 10}, {"ORE", 'N', 5, 1}};
constexpr std::size_t kHeader = 32 + 2 * 32 + 1, kRecord = 16;

std::vector<Row> rows(int count, int deletedEvery = 0)
{
    std::vector<Row> out;
    for (int i = 1; i <= count; ++i) {
        Row row{{"R" + std::to_string(i), std::to_string(i) + ".5"}};
        row.deleted = deletedEvery > 0 && i % deletedEvery == 0;
        out.push_back(row);
    }
    return out;
}

struct DiskCase {
    const char* name;
    std::vector<Row> start;
    std::function<void(Workspace&)> operation;  // on table "t", open and current
};

void PrintTo(const DiskCase& c, std::ostream* os) { *os << c.name; }

const DiskCase kCases[] = {
    {"AppendedRecord", rows(5),
     [](Workspace& ws) {
         ws.DBAPPEND();
         ws.FIELDPUT("NUME", std::string("NOU"));
         ws.DBCOMMIT();
     }},
    {"AppendedRecordWrittenByClosing", rows(0),
     [](Workspace& ws) {
         ws.DBAPPEND();
         ws.FIELDPUT("ORE", 7.5);
     }},
    // Records of another table gathered and written in one piece.
    {"AppendedFromAnotherTable", rows(2), [](Workspace& ws) { ws.DBAPP("src"); }},
    // A large pack writes its new file in several chunks, after its header.
    {"PackHeaderAndChunks", rows(9000, 3), [](Workspace& ws) { ws.DBPACK(); }},
    {"EmptiedTableHeader", rows(4), [](Workspace& ws) { ws.DBZAP(); }},
};

class FullDisk : public StoreTest, public ::testing::WithParamInterface<DiskCase> {
protected:
    void TearDown() override
    {
        fs::simulateFreeSpace(std::nullopt);
        StoreTest::TearDown();
    }

    // The table's bytes after the operation with `freeBytes` free (no limit: nullopt).
    std::string run(std::optional<std::uint64_t> freeBytes)
    {
        table("t", kCols, GetParam().start);
        table("src", kCols, rows(3));
        failures.clear();
        EXPECT_TRUE(ws.DBUSEAREA(true, "t"));
        fs::simulateFreeSpace(freeBytes);
        GetParam().operation(ws);
        ws.DBCLOSEALL();  // as the failure handler does before the program ends
        fs::simulateFreeSpace(std::nullopt);
        return readFile("t.dbf");
    }

    bool leftoversBeside()
    {
        for (const auto& entry : std::filesystem::directory_iterator("."))
            if (entry.path().extension() == ".tmp")
                return true;
        return false;
    }
};

TEST_P(FullDisk, LeavesTheTableAsBeforeOrAsAfterAndSaysSo)
{
    const std::string before = makeDbf(kCols, GetParam().start);
    const std::string after = run(std::nullopt);
    ASSERT_TRUE(failures.empty());
    ASSERT_NE(after, before);
    const std::uint64_t needed = after.size() > before.size() ? after.size() - before.size() : after.size();
    // Every amount of free space short of what the operation needs, byte by
    // byte where it is small, and a spread of amounts through a large one.
    const std::uint64_t step = needed > 400 ? needed / 97 : 1;
    for (std::uint64_t space = 0; space <= needed + 1; space += step) {
        const std::string left = run(space);
        SCOPED_TRACE(std::to_string(space) + " bytes free");
        if (left == after) {
            EXPECT_TRUE(failures.empty());
            continue;
        }
        EXPECT_EQ(left.size(), before.size());
        EXPECT_TRUE(left == before) << "the table is neither as before nor as after";
        ASSERT_EQ(failures.size(), 1u);
        expectFailure(failures[0], 24, "DBFNTX", 1011, "Write error", false, false);
        EXPECT_EQ(failures[0].osCode, fs::DISK_FULL);
        EXPECT_EQ(failures[0].fileName, "t.dbf");
        EXPECT_FALSE(leftoversBeside());
    }
    EXPECT_EQ(run(needed + 1), after);
}

INSTANTIATE_TEST_SUITE_P(Store, FullDisk, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
