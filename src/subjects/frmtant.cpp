// The operations of frmTant: opening, adding, totalling, deleting, printing
// and closing.
#include "subjects/frmtant.h"

#include <cmath>
#include <string>

#include "runtime/clock.h"
#include "runtime/failure.h"
#include "runtime/text.h"
#include "runtime/value.h"
#include "toolkit/dialogs.h"
#include "toolkit/list_records.h"
#include "toolkit/stored_value.h"

namespace subjects {

namespace {

const char* const kTitle = "Atentie !";

double twoDecimals(double value)
{
    return runtime::parseNumber(runtime::formatDecimal(value, 2));
}

// The teacher's own subject records: CNP and CODSC equal to the teacher's,
// exactly (a code that does not fill its field matches no record).
void setTeacherFilter(store::Workspace& ws, const std::string& cnp, double codsc)
{
    const int cnpField = ws.FIELDPOS("CNP");
    const int schoolField = ws.FIELDPOS("CODSC");
    if (cnpField == 0 || schoolField == 0) ws.FIELDGET(cnpField == 0 ? "CNP" : "CODSC");  // raises: no such field
    ws.DBSETFILTER(
        [&ws, cnp, codsc, cnpField, schoolField, school = runtime::Value()]() mutable {
            runtime::OperationFrame block("(b)UPDATEITEMS");
            if (ws.fieldBytes(cnpField) != cnp) return false;
            ws.FIELDGET(schoolField, school);
            return runtime::numberOf(school) == codsc;
        },
        "CNP == VCNP .AND. CODSC == VCODSC");
}

}  // namespace

Frmtant::Frmtant(store::Workspace& ws, runtime::ProgramState& state, runtime::PrintReport print)
    : ws_(ws), state_(state), print_(std::move(print))
{
}

toolkit::Action Frmtant::action(void (Frmtant::*operation)())
{
    return toolkit::blockAction("DISCIPLINE", this, operation);
}

void Frmtant::build()
{
    defineWindow();
    UPDATEITEMS();
    for (const char* box : {"TXTNUME", "TXTTOTAL", "TXTPNORMA", "TXTNORMA"}) control(box).SetEnabled(false);
    window_.Center();
}

void Frmtant::DISCIPLINE()
{
    toolkit::openModal("DISCIPLINE", window_, [this] { build(); });
}

void DISCIPLINE(store::Workspace& ws, runtime::ProgramState& state, runtime::PrintReport print)
{
    Frmtant frmtant(ws, state, std::move(print));
    frmtant.DISCIPLINE();
}

void Frmtant::BELEP()
{
    runtime::OperationFrame frame("BELEP");
    ws_.DBUSEAREA(true, "lbpred", "LBPRED");
    ws_.DBSELECTAREA("discipline");
}

void Frmtant::SAVET()
{
    runtime::OperationFrame frame("SAVET");
    const std::string clasa = control("TXTCLASA").Value().text();
    // A list without a choice (an empty lookup table) gives empty text.
    const std::string limba = runtime::textOf(toolkit::storedValue(control("CBOLBPRED").Value(), 'C', ws_));
    const std::string disciplina = runtime::textOf(toolkit::storedValue(control("CBODIS").Value(), 'C', ws_));
    const double ore = control("TXTNRORE").Value().number();
    ws_.DBSELECTAREA("discipline");

    const char* refusal = nullptr;
    if (runtime::trimmed(state_.VCNP.value_or("")).empty())
        refusal = "Completati datele cadrului didactic.";
    else if (runtime::trimmed(disciplina).empty())
        refusal = "Completati: Disciplina.";
    else if (runtime::trimmed(clasa).empty())
        refusal = "Completati: Clasa.";
    else if (ore < 0.5)
        refusal = "Completati: Numar ore.";
    if (refusal) {
        toolkit::MsgStop(refusal, kTitle);
        return;
    }

    ws_.DBAPPEND();
    ws_.FIELDPUT("CNP", *state_.VCNP);
    ws_.FIELDPUT("NUME", state_.VNUME.value_or(""));
    ws_.FIELDPUT("DISCIPLINA", disciplina);
    ws_.FIELDPUT("NRORE", ore);
    ws_.FIELDPUT("CLASA", clasa);
    // An empty language list gives no language: the field stays blank.
    ws_.FIELDPUT("SECTIA", limba);
    ws_.FIELDPUT("CODSC", state_.VCODSC.value_or(0));
    ws_.FIELDPUT("DATAI", runtime::Clock::today());
    ws_.DBCOMMIT();

    UPDATEITEMS();
    control("TXTNRORE").SetValue(0);
    control("TXTCLASA").SetValue("");
}

void Frmtant::UPDATEITEMS()
{
    runtime::OperationFrame frame("UPDATEITEMS");
    if (!state_.VTOT) state_.VTOT = 0.0;
    ws_.DBSELECTAREA("discipline");
    setTeacherFilter(ws_, state_.VCNP.value_or(""), state_.VCODSC.value_or(0));

    // The list reads the teacher's records first; standing on no record, it
    // keeps its selection or else selects its first row. When it holds them
    // all, the total is summed over its rows instead of walking the table again.
    ws_.DBGOTO(ws_.LASTREC() + 1);
    toolkit::Control list = control("BRDIS");
    list.Refresh();
    const int hours = ws_.FIELDPOS("NRORE");
    double total = 0;
    long first = 0;
    runtime::Value value;
    toolkit::forEachListed(ws_, list, [&] {
        if (first == 0) first = ws_.RECNO();
        ws_.FIELDGET(hours, value);
        total += runtime::numberOf(value);
    });
    state_.VTOT = twoDecimals(total);
    ws_.DBGOTO(first != 0 ? first : ws_.LASTREC() + 1);

    control("TXTTOTAL").SetValue(*state_.VTOT);
    const double norm = toolkit::windowExists("Frmcad") ? toolkit::control("Frmcad", "Txtnorma").Value().number() : 0;
    control("TXTNORMA").SetValue(norm);
    const double t = control("TXTTOTAL").Value().number();
    const double n = control("TXTNORMA").Value().number();
    control("TXTPNORMA").SetValue(t - n >= 0 ? twoDecimals(t - n) : 0.0);
}

void Frmtant::DELETET()
{
    runtime::OperationFrame frame("DELETET");
    const long recno = static_cast<long>(control("BRDIS").Value().number());
    ws_.DBGOTO(recno);
    const std::string subject(runtime::trimmed(runtime::textOf(ws_.FIELDGET("DISCIPLINA"))));
    if (!toolkit::MsgYesNo("Stergeti disciplina ?\r\nDisciplina: " + subject)) return;

    ws_.DBDELETE();
    state_.ASTERS = true;
    ws_.DBCOMMIT();
    ws_.DBGOBOTTOM();
    toolkit::Control list = control("BRDIS");
    list.SetValue(ws_.RECNO());
    list.SetFocus();
    UPDATEITEMS();
    list.Refresh();
}

void Frmtant::TIPORE()
{
    runtime::OperationFrame frame("TIPORE");
    ws_.DBGOTOP();
    control("CBODIS").SetFocus();
    if (print_) print_("repore");
}

void Frmtant::IESID()
{
    runtime::OperationFrame frame("IESID");
    window_.Release();
}

void Frmtant::KILEP()
{
    runtime::OperationFrame frame("KILEP");
    ws_.DBSELECTAREA("LBPRED");
    ws_.DBCLOSEAREA();
    ws_.DBSELECTAREA("cadre");
    storeTotal();
    ws_.in("discipline", [this] { ws_.DBCLEARFILTER(); });
}

void Frmtant::storeTotal()
{
    const int total = ws_.FIELDPOS("TOTALORE");
    if (total == 0) {
        ws_.FIELDGET("TOTALORE");  // raises: no such field
        return;
    }
    const store::Field& field = ws_.fields()[static_cast<std::size_t>(total - 1)];
    const double vtot = state_.VTOT.value_or(0);
    if (!runtime::formatNumberField(vtot, field.width, field.decimals)) {
        toolkit::MsgStop("Totalul orelor, " + runtime::formatDecimal(vtot, 2) +
                             ", nu incape in fisa cadrului didactic; totalul memorat ramane cel vechi.\r\n"
                             "Verificati numarul de ore al disciplinelor.",
                         kTitle);
        return;
    }
    ws_.FIELDPUT(total, vtot);
    ws_.DBCOMMIT();
}

}  // namespace subjects
