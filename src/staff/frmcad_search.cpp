// Searches of Frmcad: the duplicate check of the personal numeric code and
// the search by name.
#include "staff/frmcad.h"

#include "runtime/alphabet.h"
#include "runtime/failure.h"
#include "runtime/text.h"
#include "toolkit/dialogs.h"

namespace staff {

void Frmcad::VERIFCNP()
{
    runtime::OperationFrame frame("VERIFCNP");
    ws_.DBSELECTAREA("cadre");
    const long current = ws_.RECNO();
    const runtime::Value code = control("Txtcnp").Value().text();
    const runtime::Value school = control("CboRetea").Value().number();
    // Only the records holding the code are asked about, found through the
    // codes learned when the name order was built.
    ws_.DBLOCATE(
        [this, &code, &school] {
            runtime::OperationFrame block("(b)VERIFCNP");
            return ws_.FIELDGET("CNP") == code && ws_.FIELDGET("CODSC") == school;
        },
        store::FilterKey{"CNP", [&code] { return runtime::textOf(code); }});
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
    // Letters in any case, with or without their marks: "serb" finds SERBAN and ŞERBAN.
    const std::string wanted(
        runtime::trimmed(toolkit::InputBox("Introduceti cat cunoasteti din nume:", "Cautare dupa nume")));
    if (wanted.empty()) return;
    ws_.DBSELECTAREA("cadre");
    const long current = ws_.RECNO();
    if (ws_.INDEXORD() != 0) {
        ws_.seekLike(wanted, true);  // in the name order, without reading the names between
    } else {
        ws_.DBLOCATE([this, &wanted] {
            runtime::OperationFrame block("(b)CAUTA");
            return runtime::beginsLike(runtime::trimmed(runtime::textOf(ws_.FIELDGET("NUME"))), wanted);
        });
    }
    if (ws_.FOUND()) {
        control("brnume").SetValue(ws_.RECNO());
    } else {
        ws_.DBGOTO(current);
        toolkit::MsgExclamation("Textul nu a fost gasit", "");
    }
}

}  // namespace staff
