// Staff window tests: a network of three schools, three teachers and their
// subjects, and the window opened as the main window's command opens it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "staff/frmcad.h"
#include "toolkit/control.h"
#include "workfolder.h"

namespace stafftest {

using windowtest::Record;
using windowtest::Stored;

inline constexpr const char* kPopescuCnp = "1700101123454";
inline constexpr const char* kAlbuCnp = "2750505123452";
inline constexpr const char* kMarinCnp = "1800808123455";

// Stored order: POPESCU ION (1), ALBU MARIA (2), MARIN DAN (3).
// Name order: ALBU MARIA, MARIN DAN, POPESCU ION.
std::vector<Record> threeTeachers();
// POPESCU ION's three subjects at his school, one subject of the same code at
// another school, and one of ALBU MARIA.
std::vector<Record> subjects();

class StaffTest : public windowtest::WorkFolderTest {
protected:
    void SetUp() override;

public:
    // Builds and shows Frmcad without its event loop, its tables opened.
    void open();
    // Releases it, which closes every table.
    void close() { frmcad.window().Release(); }

    toolkit::Control control(const char* name) { return frmcad.window().control(name); }
    long selected() { return static_cast<long>(control("brnume").Value().number()); }
    std::string text(const char* name) { return control(name).Value().text(); }
    double number(const char* name) { return control(name).Value().number(); }
    bool checked(const char* name) { return control(name).Value().logical(); }
    // Types into a text, number or edit box as a person would, after emptying it.
    void type(const char* name, const std::string& keys);
    bool editing() { return control("BtSave").Enabled(); }

    // The records of a table open in the window, read through its work area.
    std::vector<Stored> openTable(const char* alias);

    int subjectsOpened = 0;
    // What DISCIPLINE runs besides counting; a test of the subjects window puts its script here.
    std::function<void()> onSubjects;
    // The report definitions the window printed, in order, and what each print also runs.
    std::vector<std::string> printed;
    std::function<void(const std::string&)> onPrint;
    staff::Frmcad frmcad{ws, state,
                         [this] {
                             ++subjectsOpened;
                             if (onSubjects) onSubjects();
                         },
                         [this](const std::string& definition) {
                             printed.push_back(definition);
                             if (onPrint) onPrint(definition);
                         }};
};

}  // namespace stafftest
