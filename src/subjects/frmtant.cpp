// The operations of frmTant: opening, adding, totalling, deleting, printing
// and closing.
#include "subjects/frmtant.h"

#include <cmath>
#include <string>
#include <utility>

#include "runtime/clock.h"
#include "runtime/disk_full.h"
#include "runtime/failure.h"
#include "runtime/text.h"
#include "runtime/value.h"
#include "store/history.h"
#include "toolkit/dialogs.h"
#include "toolkit/list_records.h"
#include "toolkit/stored_value.h"

namespace subjects {

namespace {

const char* const kTitle = "Atentie !";
// The operations as the history names them.
const char* const kAdded = "Adaugare disciplina";
const char* const kDeleted = "Stergere disciplina";
const char* const kCell = "Modificare in lista";

double twoDecimals(double value)
{
    return runtime::parseNumber(runtime::formatDecimal(value, 2));
}

// The teacher's own subject records: CNP and CODSC equal to the teacher's.
// The code is compared without its blanks, as VCNP holds it, so that a code
// shorter than its field (one that came in through an import) still finds the
// subjects written for it; an empty code finds none.
void setTeacherFilter(store::Workspace& ws, const std::string& cnp, double codsc)
{
    const int cnpField = ws.FIELDPOS("CNP");
    const int schoolField = ws.FIELDPOS("CODSC");
    if (cnpField == 0 || schoolField == 0) ws.FIELDGET(cnpField == 0 ? "CNP" : "CODSC");  // raises: no such field
    ws.DBSETFILTER(
        [&ws, cnp, codsc, cnpField, schoolField, school = runtime::Value()]() mutable {
            runtime::OperationFrame block("(b)UPDATEITEMS");
            if (cnp.empty() || runtime::trimmed(ws.fieldBytes(cnpField)) != cnp) return false;
            ws.FIELDGET(schoolField, school);
            return runtime::numberOf(school) == codsc;
        },
        "CNP == VCNP .AND. CODSC == VCODSC",
        // Only records holding the code can pass.
        store::FilterKey{"CNP", [cnp] { return cnp; }});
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
    const double total = twoDecimals(state_.VTOT.value_or(0) + ore);
    if (!totalFits(total, "Disciplina nu a fost adaugata.")) return;

    // The subject and the teacher's new total reach the disk together or not at all.
    runtime::DiskFullWatch noRoom;
    store::Workspace::Change step(ws_);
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
    store::addChanges(ws_, {}, kAdded, "discipline", history_);
    putTotal(total, kAdded);
    store::appendHistory(ws_, std::exchange(history_, {}), runtime::Clock::now());
    const bool done = step.commit();

    UPDATEITEMS();
    if (!done) {
        // Nothing of it is left; the entry keeps what was typed.
        if (noRoom.happened()) toolkit::MsgStop(runtime::noRoomMessage("adaugarea disciplinei"), kTitle);
        return;
    }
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
    showTotals();
}

void Frmtant::showTotals()
{
    control("TXTTOTAL").SetValue(state_.VTOT.value_or(0));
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
    if (!toolkit::MsgNoYes("Stergeti disciplina ?\r\nDisciplina: " + subject)) return;
    // The list goes on to the teacher's next subject, or the one before the last.
    long next = 0;
    if (!ws_.EOF_()) {
        ws_.DBSKIP(1);
        next = ws_.EOF_() ? 0 : ws_.RECNO();
        if (next == 0) {
            ws_.DBGOTO(recno);
            ws_.DBSKIP(-1);
            next = ws_.BOF() ? 0 : ws_.RECNO();
        }
        ws_.DBGOTO(recno);
    }

    runtime::DiskFullWatch noRoom;
    {
        // The mark and the teacher's new total, in one step.
        store::Workspace::Change step(ws_);
        const bool listed = !ws_.EOF_();  // no row selected: no record
        const double hours = listed ? runtime::numberOf(ws_.FIELDGET("NRORE")) : 0.0;
        const store::RecordTexts was = store::recordNow(ws_);
        ws_.DBDELETE();
        if (listed) store::addChanges(ws_, was, kDeleted, "discipline", history_);
        if (listed) putTotal(twoDecimals(state_.VTOT.value_or(0) - hours), kDeleted);
        store::appendHistory(ws_, std::exchange(history_, {}), runtime::Clock::now());
        if (!step.commit() && noRoom.happened()) {
            toolkit::MsgStop(runtime::noRoomMessage("stergerea disciplinei"), kTitle);
            UPDATEITEMS();
            return;
        }
    }
    state_.ASTERS = true;
    if (next == 0) ws_.DBGOBOTTOM();  // none left: the list empty
    toolkit::Control list = control("BRDIS");
    list.SetValue(next != 0 ? next : ws_.RECNO());
    list.SetFocus();
    UPDATEITEMS();
    list.Refresh();
}

bool Frmtant::writeCell(long recno, const std::string& field, const runtime::Value& value)
{
    runtime::OperationFrame frame("(b)DISCIPLINE");
    ws_.DBGOTO(recno);
    const bool hours = runtime::sameIgnoringCase(field, "NRORE");
    double total = state_.VTOT.value_or(0);
    if (hours) {
        total = twoDecimals(total - runtime::numberOf(ws_.FIELDGET("NRORE")) + runtime::numberOf(value));
        // A total already too large may still go down.
        if (total > state_.VTOT.value_or(0) && !totalFits(total, "Numarul de ore nu a fost schimbat.")) return false;
    }
    runtime::DiskFullWatch noRoom;
    store::Workspace::Change step(ws_);
    const store::RecordTexts was = store::recordNow(ws_);
    ws_.FIELDPUT(field, value);
    store::addChanges(ws_, was, kCell, "discipline", history_);
    if (hours) putTotal(total, kCell);
    store::appendHistory(ws_, std::exchange(history_, {}), runtime::Clock::now());
    if (!step.commit()) {
        if (noRoom.happened()) toolkit::MsgStop(runtime::noRoomMessage("modificarea disciplinei"), kTitle);
        return false;
    }
    if (!hours) return true;
    state_.VTOT = total;
    showTotals();
    return true;
}

void Frmtant::putTotal(double total, const char* operation)
{
    ws_.in("cadre", [&] {
        const int position = ws_.FIELDPOS("TOTALORE");
        if (position == 0) return;  // the close raises the missing field
        const store::Field& field = ws_.fields()[static_cast<std::size_t>(position - 1)];
        // A total the field cannot hold keeps the stored one; the close says so.
        if (!runtime::formatNumberField(total, field.width, field.decimals)) return;
        const store::RecordTexts was = store::recordNow(ws_);
        ws_.FIELDPUT(position, total);
        store::addChanges(ws_, was, operation, "cadre", history_);
    });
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

void Frmtant::ESCAPE()
{
    runtime::OperationFrame frame("ESCAPE");
    // Hours or a class typed and not yet added would be lost without asking.
    if (control("TXTNRORE").Value().number() != 0 || !runtime::trimmed(control("TXTCLASA").Value().text()).empty())
        return;
    IESID();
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
    ws_.in("cadre", [this] {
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
    });
}

bool Frmtant::totalFits(double total, const char* refused)
{
    return ws_.in("cadre", [&] {
        const int position = ws_.FIELDPOS("TOTALORE");
        if (position == 0) return true;  // storing it raises the missing field
        const store::Field& field = ws_.fields()[static_cast<std::size_t>(position - 1)];
        if (runtime::formatNumberField(total, field.width, field.decimals)) return true;
        const int whole = field.width - (field.decimals > 0 ? field.decimals + 1 : 0);
        const std::string largest = std::string(static_cast<std::size_t>(std::max(1, whole)), '9') +
                                    (field.decimals > 0 ? "." + std::string(static_cast<std::size_t>(field.decimals), '9') : "");
        toolkit::MsgStop("Totalul orelor ar deveni " + runtime::formatDecimal(total, 2) +
                             ", mai mult decat incape in fisa cadrului didactic (cel mult " + largest + ").\r\n" +
                             refused,
                         kTitle);
        return false;
    });
}

}  // namespace subjects
