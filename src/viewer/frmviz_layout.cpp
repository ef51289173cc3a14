// The declaration of frmViz: toolbar, the two lists and the labels below them.
#include "viewer/frmviz.h"

#include "toolkit/control_defs.h"

namespace viewer {

using toolkit::arial;

namespace {

// A label of the default size.
constexpr int kLabelWidth = 120;
// The default size used by the headings and captions; Label_6 and Label_7 give their own sizes.
constexpr int kLabelHeight = 24;

// Used only by Label_7, the school name.
const toolkit::Colour kSchoolColour{0, 128, 128};

}  // namespace

// Called by build before the window is shown. Each event goes through action, so it runs as a
// block declared inside VIZUALIZARE. onInit runs OPENT, which fills Label_6 and selects the first
// teacher. onRelease closes the tables through CLOSET, and Escape closes the window through VIESI.
void Frmviz::defineWindow()
{
    // The origin is 0,0 because build centres the window right after it is defined.
    window_ = toolkit::Window::define({.name = "frmViz",
                                       .title = "Vizualizare discipline",
                                       .rect = {0, 0, 640, 480},
                                       .icon = "Cadre.Ico",
                                       .systemMenu = true,
                                       .minimizeBox = false,
                                       .maximizeBox = false,
                                       .resizable = true,
                                       .onInit = action(&Frmviz::OPENT),
                                       .onRelease = action(&Frmviz::CLOSET),
                                       .onEscape = action(&Frmviz::VIESI),
                                       .workspace = &ws_});
    // Buttons are 100 by 18 with 18 by 18 pictures, each caption to the right of its picture.
    toolkit::Toolbar bar = window_.toolbar("VTolb", {.buttonWidth = 100,
                                                     .buttonHeight = 18,
                                                     .imageWidth = 18,
                                                     .imageHeight = 18,
                                                     .flat = true,
                                                     .captionRight = true,
                                                     .sunken = true,
                                                     .autoSize = true});
    bar.button("VBtcaut", {.caption = "&Cautare", .picture = "buscar.bmp", .onClick = action(&Frmviz::VCAUTA)});
    bar.button("Btimpr", {.caption = "&Tiparire", .picture = "imprim.bmp", .onClick = action(&Frmviz::TIPA)});
    bar.button("VBtiesire", {.caption = "&Iesire", .picture = "Cerrar.bmp", .onClick = action(&Frmviz::VIESI)});

    // The headings sit at y 37, above lists that start at y 60 and are 350 high, so they end at
    // 410. The totals row at y 425 lies just below them.
    window_.label("Label_1", {10, 37, kLabelWidth, kLabelHeight}, {.caption = "Cadre didactice", .font = arial(9)});
    window_.label("Label_2", {160, 37, kLabelWidth, kLabelHeight},
                  {.caption = "Discipline predate", .font = arial(9)});
    // Within the window and two lines high: a long school name wraps and shows whole.
    window_.label("Label_7", {350, 425, 280, 30}, {.caption = "", .font = arial(8), .colour = kSchoolColour});
    window_.label("Label_5", {10, 425, kLabelWidth, kLabelHeight},
                  {.caption = "Total cadre :", .font = arial(9, true)});
    // Filled by OPENT with the teacher count. It is narrower than the default and starts at x 90,
    // inside the span of the "Total cadre :" caption.
    window_.label("Label_6", {90, 425, 50, 20}, {.caption = "", .font = arial(9, true)});
    window_.label("Label_4", {160, 425, kLabelWidth, kLabelHeight},
                  {.caption = "Total ore :", .font = arial(9, true)});
    // Filled by UPDATEIT with the total hours, or "0" when the teacher has no subjects.
    window_.label("Label_3", {230, 425, kLabelWidth, kLabelHeight}, {.caption = " ", .font = arial(9, true)});
    // The value of this list is a record number: OPENT sets it to the first record in name order,
    // and VCAUTA sets it to the record found. Each change of selection runs UPDATEIT.
    window_.browse("BrCadre", {10, 60, 150, 350},
                   {.workArea = "Cadre",
                    .columns = {{"Numele si Prenumele", 150, "NUME"}},
                    .font = arial(8),
                    .gridLines = true,
                    .onChange = action(&Frmviz::UPDATEIT)});
    // This list has no event of its own. It shows what UPDATEIT's filter lets through, and
    // UPDATEIT sums its NRORE column. The columns, 300+40+40+80, fill its width of 460.
    window_.browse("BrDiscipline", {160, 60, 460, 350},
                   {.workArea = "discipline",
                    .columns = {{"Denumirea disciplinelor", 300, "DISCIPLINA"},
                                {"Ore", 40, "NRORE"},
                                {"Clasa", 40, "CLASA"},
                                {"Sectia", 80, "SECTIA"}},
                    .font = arial(8),
                    .gridLines = true});
}

}  // namespace viewer
