// The staff window Frmcad: the two-page form of the current teacher, the
// list of teachers in name order, the toolbar Tolb and the buttons below the
// form, with the operations of its edit cycle.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "staff/lookup_list.h"
#include "runtime/print_report.h"
#include "runtime/program_state.h"
#include "store/workspace.h"
#include "toolkit/form.h"
#include "toolkit/window.h"
#include "toolkit/window_class.h"

namespace staff {

class Frmcad {
public:
    // `subjects` opens the subjects window of the selected teacher; empty, DISCIPLINE does nothing.
    // `print` prints a report definition; empty, TIP fills the sheet and prints nothing.
    // The window is released when the object goes, if it is still open.
    Frmcad(store::Workspace& ws, runtime::ProgramState& state, toolkit::Action subjects = {},
           runtime::PrintReport print = {});
    Frmcad(const Frmcad&) = delete;
    Frmcad& operator=(const Frmcad&) = delete;

    // Builds the window and shows it modally; returns when it is closed.
    void CADRE();
    // Builds the window in browse mode, centred, without showing it.
    void build();
    toolkit::Window& window() { return window_; }

    // Tables and the window's life.
    void OPENTABLES();   // on-init
    void CLOSETABLES();  // on-release
    void IESI();
    void ESCAPE();       // the Escape key: IESI in browse mode; in edit mode nothing, the form kept
    void VALTOZIK();     // Cbodeg follows Chkdi
    void VALTCAS();      // TxtSot follows ChkCas

    // The edit cycle.
    void BROWSECHANGE();
    void NEW();
    void EDIT();
    void SAVE();
    void CANCEL();
    void DEL();
    void VERIFCNP();
    void CAUTA();
    void ACTIVARE();    // edit mode
    void DEACTIVARE();  // browse mode

    // Commands of other windows started from here.
    void DISCIPLINE();  // the subjects window of the selected teacher
    void TIP();         // the record sheet of the selected teacher ("reptmpca")
    void ISTORIC();     // the selected teacher's history (frmistoric.h)

    // The lookup lists: place k holds the value of record k of the table.
    LookupList ARETEA, AAVCULTE, AALTERNAT, ANAT, AINCAD, APOST, ASTUD, AGRAD, ACALIF, ADEG;
    // The lines of the record sheet: places 1 to 26 (A[0] to A[25]) are filled
    // by every printout; 27 and 28 never hold a value.
    std::array<std::optional<std::string>, 28> A;

private:
    void defineWindow();
    void defineToolbar();
    void definePage1(toolkit::Container page);
    void definePage2(toolkit::Container page);
    void defineOutside();

    toolkit::Control control(const char* name) const { return window_.control(name); }
    void enable(std::initializer_list<const char*> names, bool enabled);
    // The close permission, the toolbar, buttons and list, then the form.
    void setMode(bool editing);
    // The control<->field table of the form (frmcad_form.cpp).
    toolkit::Form makeForm();
    // An event action declared inside CADRE.
    toolkit::Action action(void (Frmcad::*operation)());
    // Selects a record in brnume, which first re-reads its rows so that a
    // record appended since the last reading is found.
    void selectTeacher(long recno);
    // The same for `recno`, or the first teacher in name order when it is 0.
    void selectTeacherOrFirst(long recno);
    // When something was deleted (ASTERS), packs each of the two tables that
    // holds deleted records; false, the user told, when the disk had no room.
    bool packTables();

    store::Workspace& ws_;
    runtime::ProgramState& state_;
    toolkit::Action subjects_;
    toolkit::Form form_;
    runtime::PrintReport print_;
    toolkit::OwnedWindow window_;

    // Edit-cycle state.
    bool ED = false;
    std::string OLDCNP;
    double OLDCODSC = 0;
    std::string OLDNUME;
    long appended_ = 0;     // the record NEW appended in this cycle, 0 when none
    long beforeNew_ = 0;    // the teacher selected when NEW began, 0 when none
    bool editMode_ = false;  // set by ACTIVARE, cleared by DEACTIVARE
    bool packed_ = false;    // by Iesire, before the release that would pack again
};

// The command of the main window's "Actualizare".
void CADRE(store::Workspace& ws, runtime::ProgramState& state, toolkit::Action subjects = {},
           runtime::PrintReport print = {});

}  // namespace staff
