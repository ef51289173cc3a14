// The viewer frmViz: every teacher in name order on the left, the subjects of
// the selected teacher on the right, the number of teachers, the teacher's
// total hours and school below. It opens cadre and discipline itself and
// writes nothing but the name order's index file.
#pragma once

#include <memory>

#include "runtime/print_report.h"
#include "store/workspace.h"
#include "toolkit/window.h"
#include "toolkit/window_class.h"

namespace viewer {

class Frmviz {
public:
    // The window is released when the object goes, if it is still open.
    explicit Frmviz(store::Workspace& ws, runtime::PrintReport print = {});
    Frmviz(const Frmviz&) = delete;
    Frmviz& operator=(const Frmviz&) = delete;

    // Builds the window, centres it and shows it modally; returns when it is closed.
    void VIZUALIZARE();
    // Builds and centres the window without showing it.
    void build();
    toolkit::Window& window() { return window_; }

    void OPENT();     // on-init: the tables, the name order, the count, the first teacher
    void UPDATEIT();  // the subjects, total hours and school of the teacher current in cadre
    void VCAUTA();    // selects the first teacher whose name begins with the typed text
    void TIPA();      // prints the teacher's subjects ("repcd")
    void VIESI();     // closes the window
    void CLOSET();    // on-release: closes every table

    // Working values, computed afresh each time.
    double MTOTCAD = 0;  // the number of teachers
    double MTOTAL = 0;   // the selected teacher's total hours

private:
    void defineWindow();
    toolkit::Control control(const char* name) const { return window_.control(name); }
    // An event action declared inside VIZUALIZARE.
    toolkit::Action action(void (Frmviz::*operation)());

    store::Workspace& ws_;
    runtime::PrintReport print_;
    toolkit::OwnedWindow window_;
};

// The command of the main window's "Vizualizare".
void VIZUALIZARE(store::Workspace& ws, runtime::PrintReport print = {});

}  // namespace viewer
