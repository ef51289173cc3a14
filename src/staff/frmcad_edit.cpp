// The edit cycle of Frmcad: following the list, adding, editing, saving,
// abandoning and deleting a teacher.
#include "staff/frmcad.h"

#include <utility>

#include "staff/form_values.h"
#include "runtime/clock.h"
#include "runtime/failure.h"
#include "runtime/text.h"
#include "toolkit/dialogs.h"
#include "toolkit/stored_value.h"

namespace staff {

namespace {

// Each drop-down list shows the lookup place of a stored field, in this order.
struct LookupField {
    LookupList Frmcad::*list;
    const char* field;
    const char* combo;
};

const LookupField kLookupFields[] = {
    {&Frmcad::ARETEA, "CODSC", "CboRetea"},        {&Frmcad::AAVCULTE, "CULTE", "CboavizC"},
    {&Frmcad::AALTERNAT, "ALTERNATIV", "CboavizA"}, {&Frmcad::ANAT, "NATIONALIT", "Cbonat"},
    {&Frmcad::AINCAD, "MODINCAD", "Cboinc"},        {&Frmcad::APOST, "POSTUL", "CboPost"},
    {&Frmcad::ASTUD, "NIVELSTUD", "Cbonivs"},       {&Frmcad::AGRAD, "GRADDID", "CboGrad"},
    {&Frmcad::ACALIF, "CALIFICATI", "CboCalif"},    {&Frmcad::ADEG, "DEGREVAT", "Cbodeg"},
};

// The other controls and the fields they show, in this order.
struct ShownField {
    const char* control;
    const char* field;
};

const ShownField kShownFields[] = {
    {"Txtnume", "NUME"},       {"Txtcnp", "CNP"},         {"Txtlocnast", "LOCULNAST"}, {"TxtNrinc", "NRINCADR"},
    {"TxtVech", "VECHIME"},    {"TxtVechi", "VECHIMEI"},  {"TxtVechu", "VECHIMEU"},    {"Txtnorma", "NROREN"},
    {"TxtAngr", "ANGRAD"},     {"Txttele", "TELEFON"},    {"TxtSpec", "SPECCURS"},     {"TxtAnspec", "ANCURS"},
    {"TxtSpp", "SPECDIP"},     {"TxtAnspp", "ANDIP"},     {"Txtlimbi", "LIMBISTR"},    {"TxtDom", "ADRESA"},
    {"ChkCas", "STAREACIV"},   {"Chkdi", "DIRECTOR"},     {"TxtSot", "LOCSOT"},        {"TxtCop", "NRCOPII"},
    {"edObs", "OBS"},
};

const char* const kTitle = "Atentie";

}  // namespace

void Frmcad::BROWSECHANGE()
{
    runtime::OperationFrame frame("BROWSECHANGE");
    ws_.DBSELECTAREA("cadre");
    state_.VRECNO = static_cast<long>(control("brnume").Value().number());
    ws_.DBGOTO(*state_.VRECNO);
    state_.VCNP = trimBlanks(runtime::textOf(ws_.FIELDGET("CNP")));
    state_.VNUME = trimBlanks(runtime::textOf(ws_.FIELDGET("NUME")));
    state_.VCODSC = runtime::numberOf(ws_.FIELDGET("CODSC"));

    // A stored value with no place in its list (an imported teacher, a school
    // taken out of the network) shows no choice, never the previous teacher's.
    for (const LookupField& mapped : kLookupFields) {
        const std::size_t place = (this->*mapped.list).find(ws_.FIELDGET(mapped.field));
        if (place != 0)
            control(mapped.combo).SetValue(static_cast<long>(place));
        else
            control(mapped.combo).SetValue(std::string());
    }
    for (const ShownField& shown : kShownFields) {
        runtime::Value value = ws_.FIELDGET(shown.field);
        // The remarks box would otherwise start full of the field's padding;
        // leading blanks are the user's and stay.
        if (std::string_view(shown.control) == "edObs") value = std::string(runtime::trimmedRight(runtime::textOf(value)));
        control(shown.control).SetValue(toolkit::datumOf(value, ws_));
    }
    control("brnume").Refresh();
}

void Frmcad::NEW()
{
    runtime::OperationFrame frame("NEW");
    control("Pfrcad").SetValue(1);
    ws_.DBSELECTAREA("cadre");
    ws_.DBAPPEND();
    appended_ = ws_.LASTREC();
    selectTeacher(ws_.LASTREC());
    control("brnume").Refresh();

    for (const char* combo : {"CboRetea", "CboavizC", "CboavizA", "Cbonat", "Cboinc", "CboPost", "Cbonivs", "CboCalif",
                              "Cbodeg"})
        control(combo).SetValue(1);
    control("CboGrad").SetValue(2);
    for (const char* text : {"Txtnume", "Txtcnp", "Txtlocnast", "TxtNrinc", "Txttele", "TxtSpec", "TxtSpp", "Txtlimbi",
                             "TxtDom", "TxtSot", "edObs"})
        control(text).SetValue(std::string());
    for (const char* number : {"Txtnorma", "TxtVech", "TxtVechi", "TxtVechu", "TxtCop"})
        control(number).SetValue(0);
    for (const char* year : {"TxtAngr", "TxtAnspec", "TxtAnspp"})
        control(year).SetValue(std::string());
    control("ChkCas").SetValue(false);
    control("Chkdi").SetValue(false);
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
    const runtime::Value post = choiceText(control("CboPost").Value());

    const char* refusal = nullptr;
    if (school < 1)
        refusal = "Lipseste: Unitatea de provenienta.";
    else if (trimBlanks(name).empty())
        refusal = "Lipseste: Numele cadrului didactic.";
    else if (trimBlanks(code).empty())
        refusal = "Lipseste: Codul numeric.";
    else if (trimBlanks(code).size() < 13)
        refusal = "Codul numeric trebuie sa aiba 13 caractere.";
    else if (trimBlanks(document).empty())
        refusal = "Lipseste: Actul de incadrare.";
    else if (trimBlanks(runtime::textOf(post)).empty())
        refusal = "Lipseste: Denumire postului.";
    if (refusal) {
        toolkit::MsgStop(refusal, kTitle);
        return;
    }

    // The teacher's subjects follow a new code, school or name.
    if (ED && (code != OLDCNP || school != OLDCODSC || name != OLDNUME)) {
        ws_.DBSELECTAREA("discipline");
        const runtime::Value oldCode = OLDCNP;
        const runtime::Value oldSchool = OLDCODSC;
        ws_.DBEVAL(
            [&] {
                runtime::OperationFrame block("(b)SAVE");
                ws_.FIELDPUT("CNP", code);
                ws_.FIELDPUT("CODSC", school);
                ws_.FIELDPUT("NUME", name);
            },
            [&] {
                runtime::OperationFrame block("(b)SAVE");
                return ws_.FIELDGET("CNP") == oldCode && ws_.FIELDGET("CODSC") == oldSchool;
            });
    }
    ED = false;
    appended_ = 0;

    ws_.DBSELECTAREA("cadre");
    auto text = [this](const char* name) { return runtime::Value(control(name).Value().text()); };
    auto number = [this](const char* name) { return runtime::Value(control(name).Value().number()); };
    // A list showing no choice leaves its field as stored.
    auto putChoice = [this](const char* field, const char* list) {
        const toolkit::Datum chosen = control(list).Value();
        if (chosen.isText()) ws_.FIELDPUT(field, chosen.text());
    };
    auto checked = [this](const char* name) { return runtime::Value(control(name).Value().logical()); };
    ws_.FIELDPUT("DENS", control("CboRetea").DisplayValue());
    ws_.FIELDPUT("CODSC", school);
    ws_.FIELDPUT("POSTUL", post);
    ws_.FIELDPUT("NUME", name);
    ws_.FIELDPUT("CNP", code);
    putChoice("NATIONALIT", "Cbonat");
    ws_.FIELDPUT("LOCULNAST", text("Txtlocnast"));
    putChoice("NIVELSTUD", "Cbonivs");
    putChoice("MODINCAD", "Cboinc");
    ws_.FIELDPUT("NRINCADR", document);
    ws_.FIELDPUT("VECHIME", number("TxtVech"));
    ws_.FIELDPUT("VECHIMEI", number("TxtVechi"));
    ws_.FIELDPUT("VECHIMEU", number("TxtVechu"));
    putChoice("GRADDID", "CboGrad");
    ws_.FIELDPUT("ANGRAD", number("TxtAngr"));
    ws_.FIELDPUT("TELEFON", text("Txttele"));
    ws_.FIELDPUT("SPECCURS", text("TxtSpec"));
    ws_.FIELDPUT("ANCURS", number("TxtAnspec"));
    ws_.FIELDPUT("SPECDIP", text("TxtSpp"));
    ws_.FIELDPUT("ANDIP", number("TxtAnspp"));
    putChoice("CALIFICATI", "CboCalif");
    putChoice("DEGREVAT", "Cbodeg");
    ws_.FIELDPUT("LIMBISTR", text("Txtlimbi"));
    ws_.FIELDPUT("ADRESA", text("TxtDom"));
    ws_.FIELDPUT("STAREACIV", checked("ChkCas"));
    ws_.FIELDPUT("DIRECTOR", checked("Chkdi"));
    ws_.FIELDPUT("LOCSOT", text("TxtSot"));
    ws_.FIELDPUT("NRCOPII", number("TxtCop"));
    ws_.FIELDPUT("NROREN", number("Txtnorma"));
    putChoice("ALTERNATIV", "CboavizA");
    putChoice("CULTE", "CboavizC");
    ws_.FIELDPUT("OBS", text("edObs"));
    ws_.FIELDPUT("INTRODUS", runtime::Clock::today());
    // What was saved is on the disk before the window goes back to browsing.
    ws_.DBCOMMITALL();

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
        state_.ASTERS = true;
        ws_.DBGOBOTTOM();
        list.SetValue(ws_.RECNO());
        list.SetFocus();
        list.Refresh();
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
    const std::string question = "Stergeti inregistrarea ?\r\nCnp: " + trimBlanks(runtime::textOf(code)) +
                                 "\r\nNume: " + trimBlanks(runtime::textOf(ws_.FIELDGET("NUME")));
    if (!toolkit::MsgYesNo(question, "")) return;

    ws_.DBDELETE();
    state_.ASTERS = true;
    ws_.DBSELECTAREA("discipline");
    ws_.DBEVAL(
        [this] {
            runtime::OperationFrame block("(b)DEL");
            ws_.DBDELETE();
        },
        [this, &code, &school] {
            runtime::OperationFrame block("(b)DEL");
            return ws_.FIELDGET("CNP") == code && ws_.FIELDGET("CODSC") == school;
        });
    ws_.DBSELECTAREA("cadre");
    ws_.DBGOBOTTOM();
    list.SetValue(ws_.RECNO());
    list.SetFocus();
    list.Refresh();
}

}  // namespace staff
