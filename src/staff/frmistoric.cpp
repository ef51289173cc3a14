/*
 * Shows one teacher's change history in a modal window and prints it. ISTORIC opens the window
 * modally with define as its build step. define lays out the controls, reads the history entries
 * for the stored code and school into lines_, and fills the list with one row per entry. TIPIST
 * filters the history table on the same teacher and hands the report "istoric" to the print
 * callback. It then clears the filter and makes current again the area that was current before.
 */
#include "staff/frmistoric.h"

#include <utility>

#include "runtime/failure.h"
#include "runtime/value.h"
#include "toolkit/busy.h"
#include "toolkit/control_defs.h"

namespace staff {

namespace {

const char* const kTitle = "Istoric";

}  // namespace

Frmistoric::Frmistoric(store::Workspace& ws, std::string cnp, double codsc, std::string name,
                       runtime::PrintReport print)
    : ws_(ws), cnp_(std::move(cnp)), codsc_(codsc), name_(std::move(name)), print_(std::move(print))
{
}

void Frmistoric::define()
{
    using toolkit::arial;
    // Escape releases the window just as the Iesire button does; the title joins kTitle and the
    // teacher's name, so each teacher's window is told apart.
    window_ = toolkit::Window::define({.name = "frmIstoric",
                                       .title = kTitle + std::string(": ") + name_,
                                       .rect = {0, 0, 780, 380},
                                       .icon = "Cadre.Ico",
                                       .systemMenu = true,
                                       .minimizeBox = false,
                                       .maximizeBox = false,
                                       .resizable = true,
                                       .onEscape = toolkit::blockAction("ISTORIC", [this] { window_.Release(); }),
                                       .workspace = &ws_});
    window_.label("Lbinfo", {5, 8, 760, 20},
                  {.caption = "Modificarile cadrului didactic " + name_ + " (" + cnp_ + "), cele mai noi primele:",
                   .font = arial(9)});
    window_.list("Lstistoric", {5, 30, 760, 300},
                 {.columns = {{"Data si ora", 125}, {"Operatia", 140}, {"Campul", 85}, {"Inainte", 200}, {"Dupa", 200}},
                  .font = arial(9)});
    window_.button("Btprint", {5, 340, 120, 30},
                   {.caption = "&Tiparire", .font = arial(9), .onClick = toolkit::blockAction("ISTORIC", this, &Frmistoric::TIPIST)});
    window_.button("Btiesire", {645, 340, 120, 30},
                   {.caption = "&Iesire", .font = arial(9),
                    .onClick = toolkit::blockAction("ISTORIC", [this] { window_.Release(); })});
    window_.Center();

    // The entries are kept in lines_ so that lines() gives the same entries the list shows; the
    // Tiparire button and the first-row selection below both depend on whether any were found.
    lines_ = store::teacherHistory(ws_, cnp_, codsc_);
    std::vector<std::vector<std::string>> rows;
    for (const store::HistoryEntry& e : lines_) {
        // A summary names its table where a record names its field.
        const std::string field = e.field.empty() ? e.table : e.field;
        // The date is written as dd/mm/yyyy and followed by the time as stored, so a row begins
        // with the moment of the change.
        rows.push_back({runtime::formatDate(e.date, "dd/mm/yyyy") + " " + e.time, e.operation, field, e.before, e.after});
    }
    // Said above the list, whole, rather than in a row cut by its first column.
    if (rows.empty())
        window_.control("Lbinfo").SetValue("Cadrul didactic " + name_ + " (" + cnp_ +
                                           ") nu are nicio modificare inregistrata.");
    window_.control("Lstistoric").SetRows(rows);
    // The first row is selected only when there is one, since an empty list has no row 1.
    if (!lines_.empty())
        window_.control("Lstistoric").SetValue(1);
    window_.control("Btprint").SetEnabled(!lines_.empty());
}

void Frmistoric::ISTORIC()
{
    toolkit::openModal("ISTORIC", window_, [this] { define(); });
}

void Frmistoric::TIPIST()
{
    runtime::OperationFrame frame("TIPIST");
    // The current area is saved first so the caller finds it current again after printing; when
    // the history table cannot be opened nothing is printed.
    const int previous = ws_.currentArea();
    if (!store::openHistory(ws_))
        return;
    ws_.DBSELECTAREA(store::kHistoryTable);
    store::filterHistory(ws_, cnp_, codsc_);
    ws_.DBGOTOP();
    if (print_)
        print_("istoric");
    // Selected again so that the filter is cleared on the history table whichever area the report
    // left current.
    ws_.DBSELECTAREA(store::kHistoryTable);
    ws_.DBCLEARFILTER();
    ws_.DBSELECTAREA(previous);
}

}  // namespace staff
