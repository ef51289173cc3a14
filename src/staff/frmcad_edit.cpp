// The edit cycle of Frmcad: following the list, adding, editing, saving,
// abandoning and deleting a teacher.
#include "staff/frmcad.h"
#include "staff/cnp_question.h"
#include "store/history.h"

#include <utility>

#include "runtime/clock.h"
#include "runtime/disk_full.h"
#include "runtime/failure.h"
#include "runtime/text.h"
#include "toolkit/dialogs.h"
#include "toolkit/stored_value.h"

namespace staff {

namespace {

const char* const kTitle = "Atentie";

}  // namespace

void Frmcad::BROWSECHANGE()
{
    runtime::OperationFrame frame("BROWSECHANGE");
    ws_.DBSELECTAREA("cadre");
    state_.VRECNO = static_cast<long>(control("brnume").Value().number());
    ws_.DBGOTO(*state_.VRECNO);
    state_.VCNP = std::string(runtime::trimmed(runtime::textOf(ws_.FIELDGET("CNP"))));
    state_.VNUME = std::string(runtime::trimmed(runtime::textOf(ws_.FIELDGET("NUME"))));
    state_.VCODSC = runtime::numberOf(ws_.FIELDGET("CODSC"));
    form_.load(window_, ws_);
    control("brnume").Refresh();
}

void Frmcad::NEW()
{
    runtime::OperationFrame frame("NEW");
    beforeNew_ = state_.VRECNO.value_or(0);
    runtime::DiskFullWatch noRoom;
    control("Pfrcad").SetValue(1);
    ws_.DBSELECTAREA("cadre");
    ws_.DBAPPEND();
    appended_ = ws_.LASTREC();
    selectTeacher(ws_.LASTREC());
    control("brnume").Refresh();
    if (noRoom.happened()) {
        // The blank record was not written: nothing was added, the teacher
        // selected before stays selected.
        appended_ = 0;
        selectTeacherOrFirst(beforeNew_);
        toolkit::MsgStop(runtime::noRoomMessage("adaugarea cadrului didactic"), kTitle);
        return;
    }

    form_.preset(window_);
    ACTIVARE();
}

void Frmcad::EDIT()
{
    runtime::OperationFrame frame("EDIT");
    // With no teacher selected there is no record the form could be saved into.
    if (control("brnume").Value().number() == 0) return;
    ED = true;
    BROWSECHANGE();
    // Taken from the record itself, as its boxes show it: the school list may
    // show no choice when the stored school is not in the network.
    OLDCNP = std::string(runtime::trimmedRight(runtime::textOf(ws_.FIELDGET("CNP"))));
    OLDCODSC = runtime::numberOf(ws_.FIELDGET("CODSC"));
    OLDNUME = std::string(runtime::trimmedRight(runtime::textOf(ws_.FIELDGET("NUME"))));
    ACTIVARE();
}

void Frmcad::SAVE()
{
    runtime::OperationFrame frame("SAVE");
    const double school = control("CboRetea").Value().number();
    const std::string name = control("Txtnume").Value().text();
    const std::string code = control("Txtcnp").Value().text();
    const std::string document = control("TxtNrinc").Value().text();
    const std::string post = runtime::textOf(toolkit::storedValue(control("CboPost").Value(), 'C', ws_));

    const char* refusal = nullptr;
    if (school < 1)
        refusal = "Lipseste: Unitatea de provenienta.";
    else if (runtime::trimmed(name).empty())
        refusal = "Lipseste: Numele cadrului didactic.";
    else if (runtime::trimmed(code).empty())
        refusal = "Lipseste: Codul numeric.";
    else if (runtime::trimmed(code).size() < 13)
        refusal = "Codul numeric trebuie sa aiba 13 caractere.";
    else if (runtime::trimmed(document).empty())
        refusal = "Lipseste: Actul de incadrare.";
    else if (runtime::trimmed(post).empty())
        refusal = "Lipseste: Denumire postului.";
    if (refusal) {
        toolkit::MsgStop(refusal, kTitle);
        return;
    }
    if (!keepPersonalCode(code)) return;

    // The teacher and his subjects under a new code, school or name are one
    // step, on the disk before the window goes back to browsing.
    runtime::DiskFullWatch noRoom;
    store::Workspace::Change change(ws_);
    const std::string operation = appended_ != 0 && !ED ? "Adaugare" : "Salveaza";
    std::vector<store::HistoryEntry> history;
    if (ED && (code != OLDCNP || school != OLDCODSC || name != OLDNUME)) {
        ws_.DBSELECTAREA("discipline");
        const runtime::Value oldCode = OLDCNP;
        const runtime::Value oldSchool = OLDCODSC;
        ws_.DBEVAL(
            [&] {
                runtime::OperationFrame block("(b)SAVE");
                const store::RecordTexts was = store::recordNow(ws_);
                ws_.FIELDPUT("CNP", code);
                ws_.FIELDPUT("CODSC", school);
                ws_.FIELDPUT("NUME", name);
                store::addChanges(ws_, was, operation, "discipline", history);
            },
            [&] {
                runtime::OperationFrame block("(b)SAVE");
                return ws_.FIELDGET("CNP") == oldCode && ws_.FIELDGET("CODSC") == oldSchool;
            });
    }
    ws_.DBSELECTAREA("cadre");
    const store::RecordTexts was = store::recordNow(ws_);
    form_.save(window_, ws_);
    ws_.FIELDPUT("INTRODUS", runtime::Clock::today());
    store::addChanges(ws_, was, operation, "cadre", history);
    store::appendHistory(ws_, history, runtime::Clock::now());
    // A failed write was reported; nothing of the change is left and the form
    // keeps what was typed, to be saved again.
    if (!change.commit()) {
        ws_.DBSELECTAREA("cadre");
        if (noRoom.happened()) toolkit::MsgStop(runtime::noRoomMessage("salvarea cadrului didactic"), kTitle);
        return;
    }
    ED = false;
    appended_ = 0;

    DEACTIVARE();
    control("brnume").Refresh();
    control("brnume").SetFocus();
}

void Frmcad::CANCEL()
{
    runtime::OperationFrame frame("CANCEL");
    ED = false;
    // Only the blank record NEW appended in this cycle goes; an existing
    // teacher without a code stays.
    const long appended = std::exchange(appended_, 0);
    DEACTIVARE();
    BROWSECHANGE();
    toolkit::Control list = control("brnume");
    list.Refresh();
    list.SetFocus();
    if (appended != 0 && appended == state_.VRECNO.value_or(0)) {
        ws_.DBSELECTAREA("cadre");
        ws_.DBDELETE();
        ws_.DBCOMMIT();
        state_.ASTERS = true;
        // Back on the teacher the user was on before Adaugare.
        selectTeacherOrFirst(beforeNew_);
        list.SetFocus();
    }
}

void Frmcad::DEL()
{
    runtime::OperationFrame frame("DEL");
    toolkit::Control list = control("brnume");
    // With no teacher selected there is nothing to delete.
    if (list.Value().number() == 0) return;
    ws_.DBSELECTAREA("cadre");
    ws_.DBGOTO(static_cast<long>(list.Value().number()));
    const runtime::Value code = ws_.FIELDGET("CNP");
    const runtime::Value school = ws_.FIELDGET("CODSC");
    const std::string question = "Stergeti inregistrarea ?\r\nCnp: " + std::string(runtime::trimmed(runtime::textOf(code))) +
                                 "\r\nNume: " + std::string(runtime::trimmed(runtime::textOf(ws_.FIELDGET("NUME"))));
    if (!toolkit::MsgNoYes(question, "")) return;
    // The list goes on to the next teacher in name order, or the one before the last.
    const long deleted = ws_.RECNO();
    ws_.DBSKIP(1);
    long next = ws_.EOF_() ? 0 : ws_.RECNO();
    if (next == 0) {
        ws_.DBGOTO(deleted);
        ws_.DBSKIP(-1);
        next = ws_.BOF() ? 0 : ws_.RECNO();
    }
    ws_.DBGOTO(deleted);

    // The teacher and his subjects go in one step, on the disk before the list shows it.
    runtime::DiskFullWatch noRoom;
    store::Workspace::Change change(ws_);
    std::vector<store::HistoryEntry> history;
    store::RecordTexts was = store::recordNow(ws_);
    ws_.DBDELETE();
    store::addChanges(ws_, was, "Stergere", "cadre", history);
    state_.ASTERS = true;
    ws_.DBSELECTAREA("discipline");
    ws_.DBEVAL(
        [this, &history] {
            runtime::OperationFrame block("(b)DEL");
            const store::RecordTexts subject = store::recordNow(ws_);
            ws_.DBDELETE();
            store::addChanges(ws_, subject, "Stergere", "discipline", history);
        },
        [this, &code, &school] {
            runtime::OperationFrame block("(b)DEL");
            return ws_.FIELDGET("CNP") == code && ws_.FIELDGET("CODSC") == school;
        });
    store::appendHistory(ws_, history, runtime::Clock::now());
    ws_.DBSELECTAREA("cadre");
    if (!change.commit()) {
        // Undone: the teacher stays, selected as he was.
        ws_.DBSELECTAREA("cadre");
        if (noRoom.happened()) toolkit::MsgStop(runtime::noRoomMessage("stergerea cadrului didactic"), kTitle);
        return;
    }
    ws_.DBSELECTAREA("cadre");
    if (next == 0) ws_.DBGOBOTTOM();  // none left: the list empty
    list.SetValue(next != 0 ? next : ws_.RECNO());
    list.SetFocus();
    list.Refresh();
}

}  // namespace staff
