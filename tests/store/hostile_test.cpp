// Table files made of hostile bytes: each is opened, walked, read, searched,
// filtered, packed, appended to and appended from (as the fuzz target does).
// None may crash the store or make it fail in any way but refusing the file,
// or refusing what the walk tries on purpose: wrong-typed values, and a pack
// and an append on a table opened shared and read-only.
#include "support.h"

#include "exercise_table.h"

#include <set>

using namespace store;
using namespace storetest;

namespace {
class Hostile : public StoreTest {
protected:
    void expectHandled(const std::string& bytes, const std::string& what)
    {
        failures.clear();
        storefuzz::exerciseTable(bytes);
        const std::set<int> expected = {gen::CORRUPTION, gen::DATATYPE, gen::DATAWIDTH, gen::SHARED,
                                         gen::READONLY};
        for (const Error& e : failures)
            EXPECT_TRUE(expected.count(e.genCode)) << what << ": " << e.description.value_or("") << " "
                                                   << e.operation << " " << e.fileName;
    }
};

std::string withByte(std::string bytes, std::size_t at, char value)
{
    bytes[at] = value;
    return bytes;
}

const std::vector<Col> kCols = {{"NUME", 'C', 12}, {"CODSC", 'N', 6, 2}, {"FLAG", 'L', 1}, {"ZI", 'D', 8}};
}  // namespace

TEST_F(Hostile, DamagedHeadersAndRecordsAreRefusedOrRead)
{
    const std::string good = makeDbf(kCols, {Row{{"POPESCU", "12.50", "T", "20240101"}},
                                             Row{{"ION", "xx", "?", "2024"}}, deletedRow({"A", "1", "F", ""})});
    const std::size_t descriptors = 32;
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"no header end mark", withByte(good, 32 + 32 * kCols.size(), 'X')},
        {"header longer than the file", withByte(withByte(good, 8, '\xFF'), 9, '\x7F')},
        {"record length 1", withByte(withByte(good, 10, 1), 11, 0)},
        {"record length past the fields", withByte(withByte(good, 10, '\xFF'), 11, '\x7F')},
        {"text field 65535 wide", withByte(withByte(good, descriptors + 16, '\xFF'), descriptors + 17, '\xFF')},
        {"number field 255 wide", withByte(good, descriptors + 32 + 16, '\xFF')},
        {"decimals past the width", withByte(good, descriptors + 32 + 17, 40)},
        {"date of width 3", withByte(good, descriptors + 96 + 16, 3)},
        {"field of width 0", withByte(good, descriptors + 16, 0)},
        {"unknown field type", withByte(good, descriptors + 11, 'M')},
        {"field name without a zero byte", good.substr(0, descriptors) + std::string(11, 'A') + good.substr(descriptors + 11)},
        {"two fields of the same name", withByte(withByte(good, descriptors + 32, 'N'), descriptors + 33, 'U')},
        {"last record cut short", good.substr(0, good.size() - 10)},
        {"header only, cut", good.substr(0, 40)},
        {"no end-of-file byte", good.substr(0, good.size() - 1)},
        {"empty file", ""},
    };
    for (const auto& [what, bytes] : cases)
        expectHandled(bytes, what);
}

// Hand-damaged table files kept in hostile/ (its README says what each is):
// each one, opened shared and read-only as another reader would, either gives
// every record or is refused as corrupt; it is never changed by it. (An
// exclusive open may settle a header whose count disagrees with the file, as
// after a crash; the whole walk below covers that.)
struct DamagedFile {
    const char* name;
    long records;  // records read when it opens; kRefused: refused as corrupt
};
constexpr long kRefused = -1;

const DamagedFile kDamagedFiles[] = {
    {"record-count-too-high.dbf", 3},
    {"record-count-too-low.dbf", 3},
    {"record-count-2-to-the-31.dbf", 3},
    {"record-count-all-ones.dbf", 3},
    {"last-record-cut-short.dbf", 2},
    {"no-end-of-file-byte.dbf", 3},
    {"header-length-past-file-end.dbf", kRefused},
    {"header-length-too-short.dbf", kRefused},
    {"descriptors-without-end-mark.dbf", kRefused},
    {"end-mark-replaced.dbf", kRefused},
    {"field-of-width-0.dbf", kRefused},
    {"text-field-255-wide.dbf", kRefused},
    {"decimals-past-width.dbf", 3},
    {"date-field-of-width-3.dbf", 3},
    {"type-byte-memo.dbf", kRefused},
    {"type-byte-float.dbf", kRefused},
    {"type-byte-unknown.dbf", kRefused},
    {"record-length-too-short.dbf", kRefused},
    {"record-length-too-long.dbf", 0},
    {"field-name-without-zero-byte.dbf", 3},
    {"two-fields-of-the-same-name.dbf", 3},
    {"version-dbase-iv.dbf", kRefused},
    {"version-with-memo.dbf", kRefused},
    {"header-only-cut.dbf", kRefused},
    {"empty-file.dbf", kRefused},
    {"values-not-of-their-type.dbf", 2},
};

std::set<std::string> damagedFilesInFolder()
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(STORE_HOSTILE_INPUTS))
        if (entry.is_regular_file() && entry.path().extension() == ".dbf")
            names.insert(entry.path().filename().string());
    return names;
}

TEST_F(Hostile, HandDamagedFilesAreReadWholeOrRefusedAndNeverChanged)
{
    std::set<std::string> listed;
    for (const DamagedFile& damaged : kDamagedFiles) {
        SCOPED_TRACE(damaged.name);
        listed.insert(damaged.name);
        const std::filesystem::path source = std::filesystem::path(STORE_HOSTILE_INPUTS) / damaged.name;
        ASSERT_TRUE(std::filesystem::is_regular_file(source)) << "missing from the folder";
        const std::string bytes = readFile(source);
        writeFile("damaged.dbf", bytes);
        failures.clear();

        if (damaged.records == kRefused) {
            EXPECT_FALSE(ws.DBUSEAREA(true, "damaged", std::nullopt, true, true));
            ASSERT_EQ(failures.size(), 1u);
            EXPECT_EQ(failures[0].genCode, gen::CORRUPTION);
            EXPECT_EQ(failures[0].description, std::optional<std::string>("Corruption detected"));
            EXPECT_EQ(failures[0].fileName, "damaged.dbf");
            EXPECT_FALSE(ws.used());
        } else {
            ASSERT_TRUE(ws.DBUSEAREA(true, "damaged", std::nullopt, true, true));
            EXPECT_EQ(ws.LASTREC(), damaged.records);
            for (long recno = 1; recno <= ws.LASTREC(); ++recno) {
                ws.DBGOTO(recno);
                EXPECT_EQ(ws.RECNO(), recno);
                ws.DELETED();
                for (const Field& field : ws.fields())
                    ws.FIELDGET(field.name);
            }
            ws.DBCLOSEAREA();
            for (const Error& e : failures)
                ADD_FAILURE() << e.description.value_or("") << " " << e.operation;
        }
        EXPECT_EQ(readFile("damaged.dbf"), bytes) << "opening and reading changed the file";
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1) << "files left beside it";
        std::filesystem::remove("damaged.dbf");
    }
    EXPECT_EQ(damagedFilesInFolder(), listed) << "every file in the folder is listed here, and only those";
}

TEST_F(Hostile, EveryFileInTheFolderSurvivesTheWholeWalk)
{
    const std::set<std::string> names = damagedFilesInFolder();
    ASSERT_FALSE(names.empty()) << STORE_HOSTILE_INPUTS << " holds no table files to replay";
    for (const std::string& name : names)
        expectHandled(readFile(std::filesystem::path(STORE_HOSTILE_INPUTS) / name), name);
}
