// Searches of Frmcad: the duplicate check of the personal numeric code and
// the search by name.
#include "staff/frmcad.h"

#include "staff/form_values.h"
#include "runtime/failure.h"
#include "toolkit/dialogs.h"

namespace staff {

namespace {

// Letters a to z become capitals; every other character stays as it is.
std::string upperAsciiLetters(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

}  // namespace

void Frmcad::VERIFCNP()
{
    runtime::OperationFrame frame("VERIFCNP");
    ws_.DBSELECTAREA("cadre");
    const long current = ws_.RECNO();
    const runtime::Value code = control("Txtcnp").Value().text();
    const runtime::Value school = control("CboRetea").Value().number();
    ws_.DBLOCATE([this, &code, &school] {
        runtime::OperationFrame block("(b)VERIFCNP");
        return ws_.FIELDGET("CNP") == code && ws_.FIELDGET("CODSC") == school;
    });
    if (ws_.FOUND() && ws_.RECNO() != current) {
        const std::string parts = "La unitatea " + control("CboRetea").DisplayValue() + "\n\r" + "Codul numeric " +
                                  runtime::textOf(code) + " este trecut la " + runtime::textOf(ws_.FIELDGET("NUME")) +
                                  "\n\r" +
                                  "Abandonati introducerea datelor prin stergerea cnp-ului si verificati "
                                  "corectitudinea datelor.\n\r"
                                  "Un cadru didactic la aceeasi unitate se poate introduce o singura data.";
        toolkit::MsgExclamation(parts, "Codnumeric existent !");
        control("Txtcnp").SetFocus();
    }
    ws_.DBGOTO(current);
}

void Frmcad::CAUTA()
{
    runtime::OperationFrame frame("CAUTA");
    const std::string wanted =
        upperAsciiLetters(trimBlanks(toolkit::InputBox("Introduceti cat cunoasteti din nume:", "Cautare dupa nume")));
    if (wanted.empty()) return;
    ws_.DBSELECTAREA("cadre");
    const long current = ws_.RECNO();
    ws_.DBLOCATE([this, &wanted] {
        runtime::OperationFrame block("(b)CAUTA");
        return trimBlanks(runtime::textOf(ws_.FIELDGET("NUME"))).starts_with(wanted);
    });
    if (ws_.FOUND()) {
        control("brnume").SetValue(ws_.RECNO());
    } else {
        ws_.DBGOTO(current);
        toolkit::MsgExclamation("Textul nu a fost gasit", "");
    }
}

}  // namespace staff
