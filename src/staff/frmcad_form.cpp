// The form of Frmcad as one table: each control with the field of `cadre`
// it shows and stores, what NEW presets, and when it answers. BROWSECHANGE
// loads it, NEW presets it, SAVE stores it, ACTIVARE and DEACTIVARE switch it.
#include "staff/frmcad.h"

#include "runtime/text.h"

namespace staff {

namespace {

using toolkit::Answers;
using toolkit::Datum;
using toolkit::FormField;

const Datum kBlank = std::string();
const Datum kZero = 0;

}  // namespace

toolkit::Form Frmcad::makeForm()
{
    // A drop-down list over a lookup list shows the place that holds the
    // stored value. A value in no place (an imported teacher, a school taken
    // out of the network) shows no choice, never the previous teacher's, and
    // a list showing no choice leaves its field as stored.
    auto place = [this](LookupList Frmcad::*list) {
        return [this, list](const runtime::Value& value) -> std::optional<Datum> {
            const std::size_t found = (this->*list).find(value);
            return found == 0 ? Datum(std::string()) : Datum(static_cast<long>(found));
        };
    };
    auto lookup = [&](const char* combo, const char* field, LookupList Frmcad::*list, int preset = 1) {
        return FormField{.control = combo, .field = field, .preset = preset, .load = place(list), .read = toolkit::chosenText};
    };
    auto text = [](const char* box, const char* field, Answers answers = Answers::Editing) {
        return FormField{.control = box, .field = field, .preset = kBlank, .answers = answers};
    };
    auto number = [](const char* box, const char* field, Datum preset = kZero) {
        return FormField{.control = box, .field = field, .preset = preset};
    };
    auto check = [](const char* box, const char* field) {
        return FormField{.control = box, .field = field, .preset = false};
    };

    return toolkit::Form({
        // The school's name is stored beside its code, as the list shows it.
        {.control = "CboRetea", .field = "DENS", .loaded = false, .read = toolkit::shownText},
        // SAVE refuses a teacher without a school, so the code is always stored.
        {.control = "CboRetea", .field = "CODSC", .preset = 1, .load = place(&Frmcad::ARETEA)},
        lookup("CboPost", "POSTUL", &Frmcad::APOST),
        text("Txtnume", "NUME"),
        text("Txtcnp", "CNP"),
        lookup("Cbonat", "NATIONALIT", &Frmcad::ANAT),
        text("Txtlocnast", "LOCULNAST"),
        lookup("Cbonivs", "NIVELSTUD", &Frmcad::ASTUD),
        lookup("Cboinc", "MODINCAD", &Frmcad::AINCAD),
        text("TxtNrinc", "NRINCADR"),
        number("TxtVech", "VECHIME"),
        number("TxtVechi", "VECHIMEI"),
        number("TxtVechu", "VECHIMEU"),
        lookup("CboGrad", "GRADDID", &Frmcad::AGRAD, 2),
        number("TxtAngr", "ANGRAD", kBlank),  // a year box starts empty
        text("Txttele", "TELEFON"),
        text("TxtSpec", "SPECCURS"),
        number("TxtAnspec", "ANCURS", kBlank),
        text("TxtSpp", "SPECDIP"),
        number("TxtAnspp", "ANDIP", kBlank),
        lookup("CboCalif", "CALIFICATI", &Frmcad::ACALIF),
        // Enabled only by its check box Chkdi, whatever the mode.
        {.control = "Cbodeg", .field = "DEGREVAT", .preset = 1, .answers = Answers::Never, .load = place(&Frmcad::ADEG),
         .read = toolkit::chosenText},
        text("Txtlimbi", "LIMBISTR"),
        text("TxtDom", "ADRESA"),
        check("ChkCas", "STAREACIV"),
        check("Chkdi", "DIRECTOR"),
        // Enabled only by its check box ChkCas, whatever the mode.
        text("TxtSot", "LOCSOT", Answers::Never),
        number("TxtCop", "NRCOPII"),
        number("Txtnorma", "NROREN"),
        lookup("CboavizA", "ALTERNATIV", &Frmcad::AALTERNAT),
        lookup("CboavizC", "CULTE", &Frmcad::AAVCULTE),
        // The remarks box would otherwise start full of the field's padding;
        // leading blanks are the user's and stay.
        {.control = "edObs", .field = "OBS", .preset = kBlank, .load = [](const runtime::Value& value) {
             return std::optional<Datum>(std::string(runtime::trimmedRight(runtime::textOf(value))));
         }},
    });
}

}  // namespace staff
