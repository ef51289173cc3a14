// The operations of frmViz: opening, following the selection, searching,
// printing and closing.
#include "viewer/frmviz.h"

#include <memory>
#include <string>

#include "runtime/failure.h"
#include "runtime/text.h"
#include "runtime/value.h"
#include "toolkit/dialogs.h"
#include "toolkit/list_records.h"
#include "toolkit/settings.h"

namespace viewer {

namespace {

// The subject records of the teacher current in cadre, field against field:
// CNP and CODSC equal to those of cadre's current record at the moment each
// record is examined. The teacher's fields are read again only when cadre
// stands on another record (the viewer never changes a record).
void setTeacherFilter(store::Workspace& ws)
{
    const int cnpField = ws.FIELDPOS("CNP");
    const int schoolField = ws.FIELDPOS("CODSC");
    if (cnpField == 0 || schoolField == 0) ws.FIELDGET(cnpField == 0 ? "CNP" : "CODSC");  // raises: no such field
    struct Teacher {
        int area = 0;
        long recno = -1;
        std::string cnp;
        double codsc = 0;
        // Reads the teacher's fields again when cadre stands on another record.
        void follow(store::Workspace& ws)
        {
            const int here = ws.currentArea();
            ws.DBSELECTAREA(area);
            if (ws.RECNO() != recno) {
                recno = ws.RECNO();
                cnp = runtime::textOf(ws.FIELDGET("CNP"));
                codsc = runtime::numberOf(ws.FIELDGET("CODSC"));
            }
            ws.DBSELECTAREA(here);
        }
    };
    auto teacher = std::make_shared<Teacher>(Teacher{ws.areaOf("cadre"), -1, {}, 0});
    ws.DBSETFILTER(
        [&ws, cnpField, schoolField, teacher, school = runtime::Value()]() mutable {
            runtime::OperationFrame block("(b)UPDATEIT");
            teacher->follow(ws);
            if (ws.fieldBytes(cnpField) != teacher->cnp) return false;
            ws.FIELDGET(schoolField, school);
            return runtime::numberOf(school) == teacher->codsc;
        },
        "CNP == Cadre->CNP .AND. CODSC == Cadre->CODSC",
        // Only records holding the teacher's code can pass.
        store::FilterKey{"CNP", [&ws, teacher] {
                             runtime::OperationFrame block("(b)UPDATEIT");
                             teacher->follow(ws);
                             return teacher->cnp;
                         }});
}

}  // namespace

Frmviz::Frmviz(store::Workspace& ws, runtime::PrintReport print) : ws_(ws), print_(std::move(print)) {}

toolkit::Action Frmviz::action(void (Frmviz::*operation)())
{
    return toolkit::blockAction("VIZUALIZARE", this, operation);
}

void Frmviz::build()
{
    defineWindow();
    window_.Center();
}

void Frmviz::VIZUALIZARE()
{
    toolkit::openModal("VIZUALIZARE", window_, [this] {
        toolkit::SetBrowseSync(true);
        build();
    });
}

void VIZUALIZARE(store::Workspace& ws, runtime::PrintReport print)
{
    Frmviz frmviz(ws, std::move(print));
    frmviz.VIZUALIZARE();
}

void Frmviz::OPENT()
{
    runtime::OperationFrame frame("OPENT");
    ws_.DBUSEAREA(true, "cadre");
    // Teachers whose code, blanks trimmed, is longer than 2 characters,
    // counted on the walk that builds the name order.
    if (ws_.FIELDPOS("CNP") == 0) ws_.FIELDGET("CNP");  // raises: no such field
    store::RecordTally teachers{"CNP", [](std::string_view cnp) { return runtime::trimmed(cnp).size() > 2; }};
    ws_.DBCREATEINDEX("idnume", "NUME", {}, teachers);
    long count = teachers.count;
    if (ws_.INDEXORD() == 0) {
        // No order was built (its file could not be made): the teachers are counted by a walk.
        const int cnp = ws_.FIELDPOS("CNP");
        count = 0;
        for (ws_.DBGOTOP(); !ws_.EOF_(); ws_.DBSKIP(1))
            if (runtime::trimmed(ws_.fieldBytes(cnp)).size() > 2) ++count;
    }
    MTOTCAD = static_cast<double>(count);
    control("Label_6").SetValue(std::to_string(count));
    // The list opens on the first name, as the staff window's does.
    ws_.DBGOTOP();
    const long first = ws_.RECNO();

    ws_.DBUSEAREA(true, "discipline");
    control("BrCadre").SetValue(first);
    UPDATEIT();
}

void Frmviz::UPDATEIT()
{
    runtime::OperationFrame frame("UPDATEIT");
    ws_.DBSELECTAREA("discipline");
    setTeacherFilter(ws_);

    // The list reads the teacher's subjects first: standing on no record, it
    // selects its first row. When it holds them all, the total is summed over
    // its rows instead of walking the table again.
    ws_.DBGOTO(ws_.LASTREC() + 1);
    toolkit::Control list = control("BrDiscipline");
    list.Refresh();
    const int hours = ws_.FIELDPOS("NRORE");
    long first = 0;
    double total = 0;
    runtime::Value value;
    toolkit::forEachListed(ws_, list, [&] {
        if (first == 0) first = ws_.RECNO();
        ws_.FIELDGET(hours, value);
        total += runtime::numberOf(value);
    });
    ws_.DBGOTO(first != 0 ? first : ws_.LASTREC() + 1);

    const int decimals = hours != 0 ? ws_.fields()[static_cast<std::size_t>(hours - 1)].decimals : 0;
    MTOTAL = runtime::parseNumber(runtime::formatDecimal(total, decimals));
    control("Label_3").SetValue(first != 0 ? runtime::formatDecimal(MTOTAL, decimals) : std::string("0"));
    control("Label_7").SetValue(std::string(runtime::trimmed(runtime::textOf(ws_.FIELDGET("cadre->DENS")))));
}

void Frmviz::VCAUTA()
{
    runtime::OperationFrame frame("VCAUTA");
    // Letters in any case, with or without their marks: "serb" finds SERBAN and ŞERBAN.
    const std::string text(
        runtime::trimmed(toolkit::InputBox("Introduceti cat cunoasteti din nume:", "Cautare dupa nume")));
    if (text.empty()) return;

    const int previous = ws_.currentArea();
    ws_.DBSELECTAREA("cadre");
    const long selected = ws_.RECNO();
    if (ws_.seekLike(text)) {
        control("BrCadre").SetValue(ws_.RECNO());
        ws_.DBSELECTAREA(previous);
        return;
    }
    // The teacher table stays on the selected teacher, so the subjects and
    // the printout still belong to that teacher.
    ws_.DBGOTO(selected);
    ws_.DBSELECTAREA(previous);
    toolkit::MsgExclamation("Textul nu a fost gasit");
}

void Frmviz::TIPA()
{
    runtime::OperationFrame frame("TIPA");
    ws_.DBSELECTAREA("discipline");
    ws_.DBGOTOP();
    if (print_) print_("repcd");
}

void Frmviz::VIESI()
{
    runtime::OperationFrame frame("VIESI");
    window_.Release();
}

void Frmviz::CLOSET()
{
    runtime::OperationFrame frame("CLOSET");
    ws_.DBCLOSEALL();
    ws_.DBSELECTAREA("1");
}

}  // namespace viewer
