// The window frmIstoric, "Istoric": the history of the teacher selected in
// the staff window, newest first (moment, operation, field, before, after),
// and its printout "istoric" over the history table.
#pragma once

#include <string>
#include <vector>

#include "runtime/print_report.h"
#include "store/history.h"
#include "store/workspace.h"
#include "toolkit/window_class.h"

namespace staff {

class Frmistoric {
public:
    // The teacher (CNP, school, name) whose history it shows.
    Frmistoric(store::Workspace& ws, std::string cnp, double codsc, std::string name, runtime::PrintReport print);
    Frmistoric(const Frmistoric&) = delete;
    Frmistoric& operator=(const Frmistoric&) = delete;

    // Builds the window, centres it and shows it modally; returns when it is closed.
    void ISTORIC();
    // Builds and centres the window without showing it, the list filled.
    void define();
    toolkit::Window& window() { return window_; }

    void TIPIST();  // Btprint: the history printed oldest first, grouped under the teacher
    const std::vector<store::HistoryEntry>& lines() const { return lines_; }

private:
    store::Workspace& ws_;
    std::string cnp_;
    double codsc_;
    std::string name_;
    runtime::PrintReport print_;
    std::vector<store::HistoryEntry> lines_;
    toolkit::OwnedWindow window_;
};

}  // namespace staff
