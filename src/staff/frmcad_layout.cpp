// The declaration of Frmcad: toolbar, tab control with its two pages, the
// list of teachers and the buttons below the form.
#include "staff/frmcad.h"

#include "toolkit/control_defs.h"

namespace staff {

using toolkit::arial;
using toolkit::Container;

namespace {

// Every label on both pages uses this style: 8-point Arial, transparent so the page shows through.
toolkit::LabelDef caption(const char* text)
{
    return {.caption = text, .font = arial(8), .transparent = true};
}

// A drop-down list over a one-field lookup table: the same field gives both the shown text and the
// value, and value 1 starts it on the first row.
toolkit::ComboDef lookup(const char* table, const char* field)
{
    return {.workArea = table, .itemField = field, .valueField = field, .value = 1, .font = arial(8)};
}

}  // namespace

// The window must exist before the toolbar, tab and outer controls are attached to it. The pages
// are filled through the tab's page handles 1 and 2.
void Frmcad::defineWindow()
{
    // With no system menu or min/max boxes, Escape is routed to ESCAPE, which leaves only in
    // browse mode. onInit and onRelease open and close the tables around the window's life.
    // Binding to ws_ lets the lists read that workspace's areas.
    window_ = toolkit::Window::define({.name = "Frmcad",
                                       .title = "Actualizarea cadrelor didactice.",
                                       .rect = {0, 0, 640, 490},
                                       .icon = "Cadre.Ico",
                                       .systemMenu = false,
                                       .minimizeBox = false,
                                       .maximizeBox = false,
                                       .resizable = true,
                                       .onInit = action(&Frmcad::OPENTABLES),
                                       .onRelease = action(&Frmcad::CLOSETABLES),
                                       .onEscape = action(&Frmcad::ESCAPE),
                                       .workspace = &ws_});
    defineToolbar();
    // The tab spans x 5 to 440 (5 + 435), just left of the teacher list at x 445. Its top at y 40
    // leaves room for the toolbar.
    toolkit::Tab form = window_.tab("Pfrcad", {5, 40, 435, 380}, {.pages = {"Pagina 1", "Pagina 2"}});
    definePage1(form.page(1));
    definePage2(form.page(2));
    defineOutside();
}

void Frmcad::defineToolbar()
{
    // Buttons are 100 by 18 with 18-pixel images and captions to the right of the picture;
    // autoSize lets the bar fit them.
    toolkit::Toolbar bar = window_.toolbar("Tolb", {.buttonWidth = 100,
                                                    .buttonHeight = 18,
                                                    .imageWidth = 18,
                                                    .imageHeight = 18,
                                                    .flat = true,
                                                    .captionRight = true,
                                                    .sunken = true,
                                                    .autoSize = true});
    // Each button reaches a Frmcad method through action(). The letter after & in each caption is
    // its access key, for example Alt+A for Adaugare.
    bar.button("btnew", {.caption = "&Adaugare", .picture = "nuevo.bmp", .onClick = action(&Frmcad::NEW)});
    bar.button("Btedit", {.caption = "&Modificare", .picture = "editar.bmp", .onClick = action(&Frmcad::EDIT)});
    // Both Stergere and the list's Delete key reach DEL.
    bar.button("Btsterge", {.caption = "St&ergere", .picture = "borrar.bmp", .onClick = action(&Frmcad::DEL)});
    bar.button("Btcaut", {.caption = "&Cautare", .picture = "buscar.bmp", .onClick = action(&Frmcad::CAUTA)});
    bar.button("Btimprim", {.caption = "&Tiparire", .picture = "imprim.bmp", .onClick = action(&Frmcad::TIP)});
    bar.button("Btistoric", {.caption = "Ist&oric", .picture = "readme.bmp", .onClick = action(&Frmcad::ISTORIC)});
    bar.button("Btiesire", {.caption = "&Iesire", .picture = "Cerrar.bmp", .onClick = action(&Frmcad::IESI)});
}

void Frmcad::definePage1(Container page)
{
    page.label("Lbsc", {10, 37, 95, 25}, caption("Unitatea scolara"));
    // Unlike the lookup lists, the school list shows DENSC but holds CODSC, and starts with no
    // choice (value 0), which SAVE refuses as a missing school. Leaving it runs VERIFCNP.
    page.comboBox("CboRetea", {110, 35, 300, 200},
                  {.workArea = "retea", .itemField = "DENSC", .valueField = "CODSC", .value = 0, .font = arial(8),
                   .onLostFocus = action(&Frmcad::VERIFCNP)});
    page.label("Lbavizc", {10, 64, 95, 25}, caption("Aviz culte"));
    page.comboBox("CboavizC", {110, 62, 100, 100}, lookup("avculte", "TIPCULT"));
    page.label("Lbaviza", {225, 64, 95, 25}, caption("Aviz alternativa"));
    page.comboBox("CboavizA", {310, 62, 100, 100}, lookup("alternat", "TIPAL"));
    page.label("Lbprofil", {10, 87, 95, 25}, caption("Denumirea postului"));
    page.comboBox("CboPost", {110, 87, 300, 200}, lookup("profil", "POST"));
    page.label("Lbnume", {10, 112, 95, 25}, caption("Numele init. si pren."));
    page.textBox("Txtnume", {110, 112, 300, 20}, {.font = arial(8), .upperCase = true, .maxLength = 255});
    page.label("Lb", {10, 137, 95, 25}, caption("Cod numeric"));
    // maxLength 13 matches SAVE's demand for a 13-character code. Leaving this box runs VERIFCNP
    // too, so the code is checked whichever of the two fields is left last.
    page.textBox("Txtcnp", {110, 137, 110, 20},
                 {.font = arial(9), .maxLength = 13, .onLostFocus = action(&Frmcad::VERIFCNP)});
    page.label("Lbnat", {225, 137, 95, 25}, caption("Nationalitatea"));
    page.comboBox("Cbonat", {300, 137, 110, 100}, lookup("nat", "NATIONALIT"));
    page.label("Lbgrad", {10, 162, 95, 25}, caption("Gradul didactic"));
    page.comboBox("CboGrad", {110, 162, 100, 100}, lookup("grad", "GRADUL"));
    page.label("Lbgr", {227, 162, 80, 18}, caption("Anul obtinerii"));
    // A year box with a four-digit mask; NEW presets it blank rather than 0.
    page.numberBox("TxtAngr", {300, 162, 50, 20}, {.mask = "9999", .font = arial(9)});
    page.label("Lbnivs", {10, 187, 95, 25}, caption("Nivelul de studii"));
    page.comboBox("Cbonivs", {110, 187, 180, 100}, lookup("stud", "STUDII"));
    page.label("Lbinc", {10, 212, 95, 25}, caption("Statutul cadrului"));
    page.comboBox("Cboinc", {110, 212, 200, 100}, lookup("incad", "INCADRAT"));
    page.label("Lbnrinc", {10, 237, 90, 25}, caption("Act incadrare"));
    page.textBox("TxtNrinc", {110, 237, 300, 20}, {.font = arial(9), .upperCase = true, .maxLength = 255});
    page.label("Lbnorma", {10, 262, 95, 25}, caption("Numar ore in norma"));
    // The mask allows up to 999.99 hours in the norm.
    page.numberBox("Txtnorma", {110, 262, 50, 20}, {.mask = "999.99", .font = arial(9)});
    page.label("LbCal", {10, 287, 200, 25}, caption("Calificativul obtinut in anul precedent"));
    page.comboBox("CboCalif", {205, 287, 130, 100}, lookup("Calif", "CALIFICATI"));
    // Out of the tab order, like Cbodeg below. A change runs VALTOZIK, which makes Cbodeg follow
    // this box.
    page.checkBox("Chkdi", {15, 330, 70, 25},
                  {.caption = "Director", .font = arial(9), .value = false, .tabStop = false,
                   .onChange = action(&Frmcad::VALTOZIK)});
    page.label("Lbdeg", {100, 335, 70, 25}, caption("Degrevat"));
    // A copy of the common lookup definition with only tabStop turned off.
    toolkit::ComboDef relief = lookup("Degr", "DEG");
    relief.tabStop = false;
    page.comboBox("Cbodeg", {150, 333, 100, 100}, relief);
    // Its rectangle, x 10 to 260 and y 315 to 365, takes in Chkdi, Lbdeg and Cbodeg, grouping them
    // by position only.
    page.frame("Frame_1", {10, 315, 250, 50}, {.caption = "Se completeaza pentru director", .font = arial(8)});
    page.label("Lbv", {275, 315, 70, 25}, caption("Vechimea:"));
    // Three seniority boxes 50 pixels apart, each up to 99.99. The label Lbvv beneath names the
    // three columns in this order.
    page.numberBox("TxtVech", {280, 333, 45, 20}, {.mask = "99.99", .font = arial(9)});
    page.numberBox("TxtVechi", {330, 333, 45, 20}, {.mask = "99.99", .font = arial(9)});
    page.numberBox("TxtVechu", {380, 333, 45, 20}, {.mask = "99.99", .font = arial(9)});
    page.label("Lbvv", {285, 355, 160, 25}, caption("Munca  Invatamant  Unitate"));
}

void Frmcad::definePage2(Container page)
{
    // Specialty boxes are 300 wide (x 15 to 315), leaving x 330 to 415 for each year label and
    // box.
    page.label("LbSpp", {15, 27, 400, 18}, caption("Specialitatea principala si secundara"));
    page.textBox("TxtSpp", {15, 45, 300, 20}, {.font = arial(8), .upperCase = true, .maxLength = 255});
    page.label("LbAnSpp", {330, 45, 40, 25}, caption("Anul"));
    page.numberBox("TxtAnspp", {365, 45, 50, 20}, {.mask = "9999", .font = arial(9)});
    page.label("LbSpec", {15, 70, 400, 18}, caption("Specialitatea ultimului curs de perfectionare"));
    page.textBox("TxtSpec", {15, 87, 300, 20}, {.font = arial(8), .upperCase = true, .maxLength = 255});
    page.label("LbSpan", {330, 87, 40, 25}, caption("Anul"));
    page.numberBox("TxtAnspec", {365, 87, 50, 20}, {.mask = "9999", .font = arial(9)});
    page.label("Lblimb", {10, 113, 120, 25}, caption("Limbi straine cunoscute"));
    page.textBox("Txtlimbi", {135, 113, 280, 20}, {.font = arial(8), .upperCase = true, .maxLength = 255});
    page.label("Lblocn", {10, 138, 95, 25}, caption("Locul nasterii"));
    page.textBox("Txtlocnast", {135, 138, 280, 20}, {.font = arial(8), .upperCase = true, .maxLength = 255});
    page.label("Lbdom", {10, 163, 120, 25}, caption("Domiciliul (localit. strada)"));
    page.textBox("TxtDom", {135, 163, 280, 20}, {.font = arial(8), .upperCase = true, .maxLength = 255});
    page.label("Lbtel", {10, 188, 80, 25}, caption("Numar telefon"));
    page.textBox("Txttele", {135, 188, 150, 20}, {.font = arial(9), .maxLength = 255});
    // A change runs VALTCAS, which makes TxtSot follow this box.
    page.checkBox("ChkCas", {236, 230, 70, 25},
                  {.caption = "Casatorit", .font = arial(9), .value = false, .onChange = action(&Frmcad::VALTCAS)});
    page.label("Lbsot", {10, 260, 300, 25}, caption("Functia si locul de munca al sotiei (sotului)"));
    page.textBox("TxtSot", {15, 278, 400, 20}, {.font = arial(8), .upperCase = true, .maxLength = 255});
    // Placed at y 233, beside ChkCas and above the spouse label, although declared after them. The
    // mask 9 limits the count to one digit.
    page.label("Lbcop", {10, 234, 150, 25}, caption("Numarul copiilor in intretinere"));
    page.numberBox("TxtCop", {155, 233, 50, 20}, {.mask = "9", .font = arial(9)});
    page.label("LbObs", {10, 305, 400, 20}, caption("Observatii (Detasare, Cresterea copilului, etc...)"));
    // maxLength 200 caps the remarks; the field's right padding is trimmed when a teacher is
    // loaded.
    page.editBox("edObs", {10, 320, 415, 50}, {.font = arial(8), .maxLength = 200});
}

void Frmcad::defineOutside()
{
    // The list reads the Cadre work area and cannot be edited in place. Moving to a row runs
    // BROWSECHANGE, which loads that teacher into the form. A double click opens his subjects, as
    // BtDis does, and Delete runs DEL.
    window_.browse("brnume", {445, 40, 180, 380},
                   {.workArea = "Cadre",
                    .columns = {{"Numele si prenumele", 120, "NUME"}, {"Ore", 40, "TOTALORE"}},
                    .font = arial(8),
                    .inPlaceEdit = false,
                    .tooltip = "Dublu clic pe nume pentru adaugare discipline",
                    .onChange = action(&Frmcad::BROWSECHANGE),
                    .onDblClick = action(&Frmcad::DISCIPLINE),
                    .onDelete = action(&Frmcad::DEL)});
    // BtDis sits under the list, while BtSave and BtCancel sit under the form at x 150 and 250.
    window_.button("BtDis", {460, 427, 150, 22},
                   {.caption = "A&dauga Discipline", .font = arial(9), .onClick = action(&Frmcad::DISCIPLINE)});
    // Salveaza stores the form through SAVE, which may refuse with a message and stay in edit
    // mode.
    window_.button("BtSave", {150, 427, 90, 22},
                   {.caption = "&Salveaza", .font = arial(9), .onClick = action(&Frmcad::SAVE)});
    // Abandon runs CANCEL, which also removes a blank record appended by NEW in this cycle.
    window_.button("BtCancel", {250, 427, 90, 22},
                   {.caption = "A&bandon", .font = arial(9), .onClick = action(&Frmcad::CANCEL)});
}

}  // namespace staff
