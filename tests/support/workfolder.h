// Window tests: the common start (window_test_base.h) with a working folder
// holding every supplied table (records chosen by the test) and the supplied
// pictures, the program's date format and the program-wide variables.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "runtime/program_state.h"
#include "tools/table.h"
#include "window_test_base.h"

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

class WorkFolderTest : public WindowTestBase {
protected:
    void SetUp() override;

    // Replaces the records of a supplied table and writes its file again.
    void records(const std::string& table, const std::vector<Record>& rows);

    // Writes every table again with the demo register's records.
    void useDemoRegister();

    // Every record of a table file in file order, deleted ones included.
    // The table must not be open in `ws`.
    std::vector<Stored> read(const std::string& table) const;
    // Only the records not marked deleted.
    std::vector<Stored> live(const std::string& table) const;

    runtime::ProgramState state;

private:
    std::vector<tools::Table> tables_;
};

}  // namespace windowtest
