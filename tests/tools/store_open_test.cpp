// The built working folder as the program sees it: every table opens through
// the record store under its own alias, every field the program names is
// found by name, and the records read back as their sources say.
#include "runtime/failure.h"
#include "store/workspace.h"
#include "system_fields.h"
#include "file_bytes.h"
#include "temp_folder.h"
#include "tools/supplied_tables.h"
#include "tools/workdir.h"

#include <gtest/gtest.h>

#include <cctype>

namespace tools {
namespace {

namespace fs = std::filesystem;
using testsupport::TempFolder;

class CurrentFolder {
public:
    // Saves the current folder before switching to the given one, and the destructor switches
    // back, so the test's change of folder ends with the scope that made it.
    explicit CurrentFolder(const fs::path& folder) : previous_(fs::current_path()) { fs::current_path(folder); }
    ~CurrentFolder() { fs::current_path(previous_); }
    // Copies are deleted so that only one object restores the saved folder.
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    fs::path previous_;
};

// Upper-cases a copy of the text one byte at a time; the cast to unsigned char keeps bytes above
// 127 from reaching std::toupper as negative values.
std::string upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Reads text laid out as YYYY-MM-DD, taking the year from offset 0, the month from offset 5 and
// the day from offset 8; empty text gives a default Date.
runtime::Date isoDate(const std::string& text)
{
    if (text.empty())
        return {};
    return {std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)), std::stoi(text.substr(8, 2))};
}

// Checks one stored value against its source text by the field's type; a type other than C, N, L
// or D is not checked at all.
void expectValue(const FieldSpec& field, const std::string& source, const runtime::Value& value)
{
    SCOPED_TRACE(field.name + " = '" + source + "'");
    switch (field.type) {
    case 'C': {
        // Character fields come back space-padded to the field width: "AB" in a width-5 field must
        // read "AB   ", and source text longer than the width is cut to it.
        std::string padded = source;
        padded.resize(static_cast<std::size_t>(field.width), ' ');
        EXPECT_EQ(runtime::textOf(value), padded);
        break;
    }
    // An empty number counts as zero.
    case 'N':
        EXPECT_DOUBLE_EQ(runtime::numberOf(value), source.empty() ? 0.0 : std::stod(source));
        break;
    // Only the exact text "T" counts as true; any other text, empty included, must read as false.
    case 'L':
        EXPECT_EQ(runtime::boolOf(value), source == "T");
        break;
    case 'D':
        EXPECT_EQ(runtime::dateOf(value), isoDate(source));
        break;
    }
}

// Runs once on the supplied tables (parameter false) and once on the demo register (true); each
// run builds its own working folder inside a fresh temporary folder.
class StoreOpensTables : public testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        WorkdirOptions options;
        options.data = TARVELIS_DATA_DIR;
        options.out = folder_ / "work";
        options.demo = GetParam();
        options.date = runtime::Date{2026, 12, 16};
        // The folder is built before the handler below is installed, so failures reported during
        // the build are not collected in failures_.
        buildWorkdir(options);
        // Every failure the runtime reports while the test runs is recorded as description,
        // operation and file name, and a default Reply is returned; the test checks at its end
        // that none were recorded.
        previousHandler_ = runtime::installFailureHandler([this](const runtime::Error& e) {
            failures_.push_back(e.description.value_or("?") + " " + e.operation + " " + e.fileName);
            return runtime::Reply{};
        });
    }
    // Puts back the handler that was active before SetUp, so the lambda, which captures this, is
    // not called after the fixture is gone.
    void TearDown() override { runtime::installFailureHandler(previousHandler_); }

    TempFolder folder_;
    runtime::FailureHandler previousHandler_;
    std::vector<std::string> failures_;
};

TEST_P(StoreOpensTables, FindsEveryNamedFieldAndEveryRecord)
{
    // Bare table names given to the store resolve against the current folder, so the test works
    // from inside the built folder until this object goes out of scope.
    CurrentFolder inWorkingFolder(folder_ / "work");
    for (const Table& table : loadSuppliedTables(TARVELIS_DATA_DIR, GetParam())) {
        SCOPED_TRACE(table.name);
        // A fresh workspace for each table, so one table's open area and alias do not carry over
        // to the next.
        store::Workspace ws;
        ASSERT_TRUE(ws.DBUSEAREA(true, table.name));
        EXPECT_EQ(ws.ALIAS(), upper(table.name));

        for (const auto& need : tools_test::systemFields()) {
            if (need.table != table.name)
                continue;
            // FIELDPOS is 1-based, with 0 for a name it does not find; the index below subtracts 1
            // to reach the same field in fields().
            const int position = ws.FIELDPOS(need.field);
            ASSERT_GT(position, 0) << need.field;
            const store::Field& found = ws.fields()[static_cast<std::size_t>(position - 1)];
            const FieldSpec& source = *table.field(need.field);
            EXPECT_EQ(found.type, source.type) << need.field;
            EXPECT_EQ(found.width, source.width) << need.field;
            EXPECT_EQ(found.decimals, source.decimals) << need.field;
        }

        // The record count must match before the records are walked, so the loop cannot run past
        // the end of the store.
        ASSERT_EQ(ws.LASTREC(), static_cast<long>(table.records.size()));
        ws.DBGOTOP();
        for (std::size_t r = 0; r < table.records.size(); ++r) {
            SCOPED_TRACE(table.where(r));
            ASSERT_FALSE(ws.EOF_());
            // Records are numbered from 1, so source row r is record r + 1.
            EXPECT_EQ(ws.RECNO(), static_cast<long>(r + 1));
            EXPECT_FALSE(ws.DELETED());
            // Every field is compared, not only the ones the program names.
            for (std::size_t f = 0; f < table.fields.size(); ++f)
                expectValue(table.fields[f], table.records[r][f], ws.FIELDGET(table.fields[f].name));
            ws.DBSKIP();
        }
        // Skipping past the last record must leave the workspace at end of file.
        EXPECT_TRUE(ws.EOF_());
        ws.DBCLOSEALL();
    }
    // The message after << is built only when the expectation fails, so front() is read only when
    // at least one failure was recorded.
    EXPECT_TRUE(failures_.empty()) << failures_.front();
}

// Names the two runs Supplied and Demo after their parameter.
INSTANTIATE_TEST_SUITE_P(SuppliedAndDemo, StoreOpensTables, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Demo" : "Supplied"; });

}  // namespace
}  // namespace tools
