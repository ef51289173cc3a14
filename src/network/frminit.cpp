/*
 * Runs the modal window for choosing the school network: define lays out an upper list over the
 * scoli work area and a lower list over retea, with buttons and double-clicks bound to the
 * operations. Every event goes through action, which ties a member function to this object under
 * the INITIALIZARE block name. OPEN runs on init and opens the three tables the lists and
 * operations name by alias. ALEG copies the selected scoli record into retea, and STERGALES
 * deletes the selected retea record unless a cadre record carries its code. CLOSE runs on release,
 * packs retea so the deleted records go, and closes every table.
 */
#include "network/frminit.h"

#include <string>

#include "runtime/disk_full.h"
#include "runtime/failure.h"
#include "toolkit/control_defs.h"
#include "toolkit/dialogs.h"

namespace network {

namespace {

const char* const kInUse = "Unitatea scolara nu poate fi sters deoarece este utilizat de baza de date cadre.dbf";

std::vector<toolkit::Column> schoolColumns()
{
    return {{"Denumirea unitatii", 315, "DENSC"}, {"Cod Sir.", 65, "CODSC"}, {"Cod Unitate", 40, "BUGET"}};
}

}  // namespace

Frminit::Frminit(store::Workspace& ws) : ws_(ws) {}

// The action keeps `this`, so the object must outlive the window; the free INITIALIZARE keeps it
// on the stack for the whole modal run.
toolkit::Action Frminit::action(void (Frminit::*operation)())
{
    return toolkit::blockAction("INITIALIZARE", this, operation);
}

void Frminit::define()
{
    using toolkit::arial;
    // Escape only releases the window and calls no operation directly; init and release run OPEN
    // and CLOSE.
    window_ = toolkit::Window::define({.name = "frminit",
                                       .title = "Selectare unitati scolare",
                                       .rect = {0, 0, 550, 400},
                                       .icon = "Cadre.Ico",
                                       .systemMenu = true,
                                       .minimizeBox = false,
                                       .maximizeBox = false,
                                       .resizable = true,
                                       .onInit = action(&Frminit::OPEN),
                                       .onRelease = action(&Frminit::CLOSE),
                                       .onEscape = toolkit::blockAction("INITIALIZARE", [this] { window_.Release(); }),
                                       .workspace = &ws_});
    // Both lists use the same three columns, so a record copied by ALEG shows the same way below
    // as above.
    window_.browse("brSCOLI", {25, 29, 450, 130},
                   {.workArea = "scoli", .columns = schoolColumns(), .font = arial(8), .gridLines = false,
                    .onDblClick = action(&Frminit::ALEG)});
    window_.browse("brales", {25, 202, 450, 130},
                   {.workArea = "retea", .columns = schoolColumns(), .font = arial(8), .gridLines = false,
                    .onDblClick = action(&Frminit::STERGALES)});
    window_.label("lbr", {26, 9, 100, 20}, {.caption = "Reteaua scolara", .font = arial(8)});
    window_.label("lba", {23, 182, 120, 20}, {.caption = "Unitati scolare selectate", .font = arial(8)});
    window_.imageButton("cmdales", {488, 64, 40, 30},
                        {.picture = "select.bmp", .tooltip = "Adaugarea unitatii selectate",
                         .onClick = action(&Frminit::ALEG)});
    window_.imageButton("cmdsterg", {488, 242, 40, 30},
                        {.picture = "torol.bmp", .tooltip = "Eliminarea unitatii selectate",
                         .onClick = action(&Frminit::STERGALES)});
    window_.statusBar({.parts = {{"Dublu clic pe unitatea selectata pentru Adaugare/Stergere", 0}},
                       .font = arial(9)});
    window_.Center();
}

void Frminit::INITIALIZARE()
{
    // define is passed as the builder, so the window is built by openModal rather than before it.
    toolkit::openModal("INITIALIZARE", window_, [this] { define(); });
}

void INITIALIZARE(store::Workspace& ws)
{
    Frminit frminit(ws);
    frminit.INITIALIZARE();
}

void Frminit::OPEN()
{
    runtime::OperationFrame frame("OPEN");
    // These aliases are the ones the browses' workArea settings and the later DBSELECTAREA calls
    // name.
    ws_.DBUSEAREA(true, "scoli");
    ws_.DBUSEAREA(true, "retea");
    ws_.DBUSEAREA(true, "cadre");
}

void Frminit::ALEG()
{
    runtime::OperationFrame frame("ALEG");
    ws_.DBSELECTAREA("scoli");
    // The browse's value is read as a record number; it is a double and is cast to long for
    // DBGOTO.
    ws_.DBGOTO(static_cast<long>(window_.control("brSCOLI").Value().number()));
    // The fields are read while scoli is still selected, because FIELDGET reads the current area.
    const runtime::Value name = ws_.FIELDGET("DENSC");
    const runtime::Value code = ws_.FIELDGET("CODSC");
    const runtime::Value unit = ws_.FIELDGET("BUGET");

    ws_.DBSELECTAREA("retea");
    // DBAPPEND makes the new record current, so the FIELDPUT calls fill it.
    ws_.DBAPPEND();
    ws_.FIELDPUT("CODSC", code);
    ws_.FIELDPUT("DENSC", name);
    ws_.FIELDPUT("BUGET", unit);

    toolkit::Control chosen = window_.control("brales");
    chosen.Refresh();  // the list learns of the new record before it is selected
    chosen.SetValue(ws_.RECNO());
    chosen.SetFocus();
    chosen.Refresh();
}

void Frminit::STERGALES()
{
    runtime::OperationFrame frame("STERGALES");
    toolkit::Control chosen = window_.control("brales");
    ws_.DBSELECTAREA("retea");
    // The lower list's value is the retea record number, as in ALEG.
    ws_.DBGOTO(static_cast<long>(chosen.Value().number()));
    const runtime::Value code = ws_.FIELDGET("CODSC");

    ws_.DBSELECTAREA("cadre");
    // The block is evaluated for cadre records in turn and compares each one's CODSC with the
    // captured code; a match sets FOUND.
    ws_.DBLOCATE([this, &code] {
        runtime::OperationFrame block("(b)STERGALES");
        return ws_.FIELDGET("CODSC") == code;
    });
    if (ws_.FOUND()) {
        toolkit::MsgStop(kInUse, "Atentie !");
        // retea is selected again before returning, so the lower list's area stays current.
        ws_.DBSELECTAREA("retea");
        return;
    }

    ws_.DBSELECTAREA("retea");
    ws_.DBDELETE();
    // The list's selection moves one record back from the deleted one.
    ws_.DBSKIP(-1);
    chosen.SetValue(ws_.RECNO());
    chosen.SetFocus();
    chosen.Refresh();
}

void Frminit::CLOSE()
{
    runtime::OperationFrame frame("CLOSE");
    ws_.DBSELECTAREA("retea");
    // A disk without room for the pack leaves the table as it was, the schools
    // taken out hidden until the next close packs it.
    runtime::DiskFullWatch noRoom;
    // The watch spans only the pack; a pack that runs out of room is reported and the tables are
    // still closed.
    ws_.DBPACK();
    if (noRoom.happened()) toolkit::MsgStop(runtime::noRoomMessage("compactarea tabelei retea"), "Atentie !");
    ws_.DBCLOSEALL();
    // After everything is closed, area 1 is left selected.
    ws_.DBSELECTAREA("1");
}

}  // namespace network
