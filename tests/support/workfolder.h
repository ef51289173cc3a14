// Window tests: a temporary working folder holding every supplied table
// (records chosen by the test) and the supplied pictures, a record store of
// its own, a fixed clock, a scripted prompter and a failure handler that
// records what reaches it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/failure.h"
#include "runtime/program_state.h"
#include "store/workspace.h"
#include "toolkit/scripted_prompter.h"
#include "toolkit/window.h"
#include "tools/table.h"

class QWidget;

namespace windowtest {

// A record by field name; values in the text form of the supplied tables
// ("18.5", "T", "2009-10-01"). Fields not named stay blank.
using Record = std::map<std::string, std::string>;

// A record as read back from its table file.
struct Stored {
    std::map<std::string, runtime::Value> fields;
    bool deleted = false;

    std::string text(const std::string& field) const;  // trailing blanks dropped
    double number(const std::string& field) const;
    bool logical(const std::string& field) const;
    runtime::Date date(const std::string& field) const;
};

inline constexpr runtime::Date kToday{2024, 3, 15};

class WorkFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces the records of a supplied table and writes its file again.
    void records(const std::string& table, const std::vector<Record>& rows);

    // Writes every table again with the demo register's records.
    void useDemoRegister();

    // Every record of a table file in file order, deleted ones included.
    // The table must not be open in `ws`.
    std::vector<Stored> read(const std::string& table) const;
    // Only the records not marked deleted.
    std::vector<Stored> live(const std::string& table) const;

    // The messages shown, as "What|title|text" lines.
    std::vector<std::string> shown() const;

    static QWidget* widget(const toolkit::Control& control);
    static QWidget* widget(const toolkit::Window& window);
    // Saves a picture of the window as it is drawn now.
    static void grab(const toolkit::Window& window, const std::filesystem::path& file);

    store::Workspace ws;
    runtime::ProgramState state;
    std::shared_ptr<toolkit::ScriptedPrompter> prompter = std::make_shared<toolkit::ScriptedPrompter>();
    std::vector<runtime::Error> failures;
    std::filesystem::path folder;

private:
    std::vector<tools::Table> tables_;
    std::filesystem::path previousFolder_;
    runtime::FailureHandler previousHandler_;
    std::shared_ptr<toolkit::Prompter> previousPrompter_;
};

}  // namespace windowtest
