// The subjects window frmTant: the subjects, classes and weekly hours of the
// teacher selected in the staff window, their total against the teacher's
// norm, and the hours above the norm. It works in the staff window's open
// work areas (cadre, discipline, specialit) and opens lbpred itself.
#pragma once

#include <memory>
#include <vector>

#include "runtime/print_report.h"
#include "runtime/program_state.h"
#include "store/history.h"
#include "store/workspace.h"
#include "toolkit/window.h"
#include "toolkit/window_class.h"

namespace subjects {

class Frmtant {
public:
    // The window is released when the object goes, if it is still open.
    Frmtant(store::Workspace& ws, runtime::ProgramState& state, runtime::PrintReport print = {});
    Frmtant(const Frmtant&) = delete;
    Frmtant& operator=(const Frmtant&) = delete;

    // Builds the window, computes the totals, shows it modally; returns when it is closed.
    void DISCIPLINE();
    // DISCIPLINE without showing: built, totalled, four boxes disabled, centred.
    void build();
    toolkit::Window& window() { return window_; }

    void BELEP();        // on-init: lbpred opened, discipline current
    void SAVET();        // checks the entry and adds one subject record
    void UPDATEITEMS();  // teacher filter, VTOT, norm, hours above the norm, the list
    void DELETET();      // marks the selected subject record deleted, after a question
    void TIPORE();       // prints the teacher's subjects ("repore")
    void IESID();        // closes the window
    void ESCAPE();       // the Escape key: IESID, unless a subject is typed and not yet added
    void KILEP();        // on-release: lbpred closed, TOTALORE written, filter removed

private:
    void defineWindow();
    void defineToolbar();
    toolkit::Control control(const char* name) const { return window_.control(name); }
    // An event action declared inside DISCIPLINE.
    toolkit::Action action(void (Frmtant::*operation)());
    // VTOT into TOTALORE of the current cadre record, when the field can hold it.
    void storeTotal();
    // `total` into TOTALORE of the current cadre record, unwritten, within a
    // change; its history, under `operation`, joins history_.
    void putTotal(double total, const char* operation);
    // Whether TOTALORE can hold `total`; when it cannot, a stop message says so.
    bool totalFits(double total, const char* refused);
    // VTOT in TXTTOTAL, the norm, and the hours above the norm.
    void showTotals();
    // A cell of BRDIS edited in place: written with the teacher's total.
    bool writeCell(long recno, const std::string& field, const runtime::Value& value);

    store::Workspace& ws_;
    runtime::ProgramState& state_;
    runtime::PrintReport print_;
    toolkit::OwnedWindow window_;
    // The history of the change under way, appended before its commit.
    std::vector<store::HistoryEntry> history_;
};

// The command the staff window starts for its selected teacher.
void DISCIPLINE(store::Workspace& ws, runtime::ProgramState& state, runtime::PrintReport print = {});

}  // namespace subjects
