// The window frmPreluare, "Preluare fisiere de la scoli": schools' file sets
// taken into the county register, each replacing only its own schools'
// teachers and subjects, with every difference and conflict shown before
// anything is written.
#pragma once

#include <filesystem>
#include <vector>

#include "exchange/merge_model.h"
#include "runtime/print_report.h"
#include "store/workspace.h"
#include "toolkit/window_class.h"

namespace exchange {

class Frmpreluare {
public:
    // `print` prints a report definition over the work areas as they stand.
    Frmpreluare(store::Workspace& ws, runtime::PrintReport print);
    Frmpreluare(const Frmpreluare&) = delete;
    Frmpreluare& operator=(const Frmpreluare&) = delete;

    // Builds the window, centres it and shows it modally; returns when it is closed.
    void PRELUARE();

    // Builds and centres the window without showing it.
    void define();
    toolkit::Window& window() { return window_; }

    void ADAUGA();     // a folder of file sets joins the list
    void ELIMINA();    // the selected file set leaves it
    void SURSA();      // the selected school comes from the next file set that holds it, or is kept
    void RETEA();      // schools outside the network are added to it, or not
    void SCHIMBARE();  // the details of the selected school
    void PREIA();      // applies the merge, after one question
    void TIPARIRE();   // the merge report
    void IESIRE();

    // Adds `folder` as ADAUGA does with the folder the user chose.
    void addFolder(const std::filesystem::path& folder);
    const merge::Plan& plan() const { return plan_; }
    const std::vector<merge::FileSet>& fileSets() const { return sets_; }

private:
    toolkit::Action action(void (Frmpreluare::*operation)());
    // Reads the file sets and the register again and compares; false when the
    // register cannot be read (said to the user).
    bool COMPARA();
    void showPlan();
    // The school on a row of brScoli: the schools replaced, then those kept.
    const merge::SchoolPlan* rowSchool(long row) const;

    store::Workspace& ws_;
    runtime::PrintReport print_;
    std::filesystem::path workdir_;
    std::vector<std::filesystem::path> folders_;
    merge::RegisterLayout layout_;
    std::vector<merge::FileSet> sets_;
    merge::RegisterView view_;
    merge::Choices choices_;
    merge::Plan plan_;
    toolkit::OwnedWindow window_;
};

// The command of the main window's "Preluare fisiere de la scoli".
void PRELUARE(store::Workspace& ws, runtime::PrintReport print);

}  // namespace exchange
