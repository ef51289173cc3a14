// The declaration of frmTant: toolbar, the teacher's name and totals, the
// entry line of a subject, the list of the teacher's subjects and the school.
#include "subjects/frmtant.h"

#include "toolkit/control_defs.h"

namespace subjects {

using toolkit::arial;

namespace {

toolkit::LabelDef caption(const char* text)
{
    return {.caption = text, .font = arial(8)};
}

// A box of the totals line: shows a number, takes no typing.
toolkit::NumberBoxDef shownNumber()
{
    return {.mask = "999.99", .font = arial(9)};
}

}  // namespace

void Frmtant::defineWindow()
{
    window_ = toolkit::Window::define({.name = "frmTant",
                                       .title = "Adaugare discipline",
                                       .rect = {0, 0, 640, 490},
                                       .icon = "Cadre.Ico",
                                       .systemMenu = false,
                                       .minimizeBox = false,
                                       .maximizeBox = false,
                                       .resizable = true,
                                       .onInit = action(&Frmtant::BELEP),
                                       .onRelease = action(&Frmtant::KILEP),
                                       .onEscape = action(&Frmtant::ESCAPE),
                                       .workspace = &ws_});
    defineToolbar();

    // The school shown by the staff window when this window is built.
    std::string school;
    if (toolkit::windowExists("Frmcad")) school = toolkit::control("Frmcad", "CboRetea").DisplayValue();

    // Labels are wider than first drawn where the row has room, so that each
    // caption shows whole in Arial 8.
    window_.label("LBDIS", {20, 103, 200, 20}, caption("Denumirea disciplinei"));
    window_.comboBox("CBODIS", {18, 119, 342, 150},
                     {.workArea = "specialit", .itemField = "DENSP", .valueField = "DENSP", .value = 1,
                      .font = arial(8)});
    window_.textBox("TXTNUME", {20, 66, 200, 20}, {.font = arial(8), .value = state_.VNUME.value_or("")});
    window_.label("LBNUME", {20, 46, 150, 20}, caption("Numele cadrului didactic"));
    window_.label("LBNRO", {370, 102, 58, 20}, caption("Numar ore"));
    window_.numberBox("TXTNORMA", {242, 65, 50, 20}, shownNumber());
    window_.numberBox("TXTPNORMA", {393, 64, 50, 20}, shownNumber());
    window_.numberBox("TXTNRORE", {370, 119, 50, 20}, shownNumber()).SetValue("");
    // As wide as the CLASA field, so that nothing typed is cut off when stored.
    window_.textBox("TXTCLASA", {430, 119, 35, 20}, {.font = arial(8), .upperCase = true, .maxLength = 10});
    window_.label("LBCLASA", {430, 102, 50, 18}, caption("Clasa"));
    window_.label("LBC", {435, 140, 50, 18}, caption("(10A)"));
    window_.label("LBLIMBAP", {480, 102, 100, 20}, caption("Limba de predare"));
    window_.comboBox("CBOLBPRED", {480, 119, 100, 80},
                     {.workArea = "LBPRED", .itemField = "LIMBA", .valueField = "LIMBA", .value = 1,
                      .font = arial(8)});
    window_.numberBox("TXTTOTAL", {318, 65, 50, 20}, shownNumber());
    window_.label("LBNOR", {241, 44, 60, 20}, caption("Norma"));
    window_.label("LBTOTO", {319, 44, 60, 20}, caption("Total ore"));
    window_.browse("BRDIS", {18, 163, 604, 260},
                   {.workArea = "discipline",
                    .columns = {{"Denumirea disciplinei", 400, "DISCIPLINA"},
                                {"Nr. ore", 50, "NRORE"},
                                {"Clasa", 40, "CLASA"},
                                {"Sectia", 100, "SECTIA"}},
                    .font = arial(9),
                    .gridLines = true,
                    .inPlaceEdit = true,
                    .upperCaseEdits = true,
                    .onCellWrite = [this](long recno, const std::string& field, const runtime::Value& value) {
                        return writeCell(recno, field, value);
                    },
                    .onDelete = action(&Frmtant::DELETET)});
    window_.label("LBPN", {388, 42, 80, 20}, caption("Peste norma"));
    // As wide as the list above it: a long school name shows whole.
    window_.label("LbSc", {18, 440, 604, 20},
                  {.caption = school, .font = arial(8), .colour = toolkit::Colour{0, 128, 128}});
    window_.imageButton("BtSave", {600, 119, 20, 22},
                        {.picture = "SELECT.BMP", .tooltip = "Adauga discipline", .onClick = action(&Frmtant::SAVET)});
}

void Frmtant::defineToolbar()
{
    toolkit::Toolbar bar = window_.toolbar("Tolb", {.buttonWidth = 100,
                                                    .buttonHeight = 18,
                                                    .imageWidth = 18,
                                                    .imageHeight = 18,
                                                    .flat = true,
                                                    .captionRight = true,
                                                    .sunken = true,
                                                    .autoSize = true});
    bar.button("btnew", {.caption = "&Adaugare", .picture = "nuevo.bmp", .onClick = action(&Frmtant::SAVET)});
    bar.button("Btsterge", {.caption = "St&ergere", .picture = "borrar.bmp", .onClick = action(&Frmtant::DELETET)});
    bar.button("Btprint", {.caption = "&Tiparire", .picture = "imprim.bmp", .onClick = action(&Frmtant::TIPORE)});
    bar.button("Btiesire", {.caption = "&Iesire", .picture = "Cerrar.bmp", .onClick = action(&Frmtant::IESID)});
}

}  // namespace subjects
