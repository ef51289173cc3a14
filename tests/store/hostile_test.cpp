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

TEST_F(Hostile, InputsTheFuzzerFoundAreHandled)
{
    std::size_t replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(STORE_HOSTILE_INPUTS)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".dbf")
            continue;
        expectHandled(readFile(entry.path()), entry.path().filename().string());
        ++replayed;
    }
    SUCCEED() << replayed << " inputs replayed";
}
