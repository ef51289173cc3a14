// The declaration of frmStat: the school list, the whole-network box, one tab
// page per chart with its figures below it, and the buttons.
#include "statistics/frmstat.h"

#include <string>

#include "toolkit/control_defs.h"

namespace statistics {

using toolkit::arial;

// Creates the window and places its controls, and binds the window's events to the form's
// operations: OPENSTAT when it opens, CLOSESTAT when it is released, and IESIRE on Escape, the
// same operation as the exit button.
void Frmstat::defineWindow()
{
    // The window is fixed at 800 by 600, with no minimize or maximize box and no resizing, so the
    // absolute positions below always fit it.
    window_ = toolkit::Window::define({.name = "frmStat",
                                       .title = "Statistici",
                                       .rect = {0, 0, 800, 600},
                                       .icon = "Cadre.Ico",
                                       .systemMenu = true,
                                       .minimizeBox = false,
                                       .maximizeBox = false,
                                       .resizable = false,
                                       .onInit = action(&Frmstat::OPENSTAT),
                                       .onRelease = action(&Frmstat::CLOSESTAT),
                                       .onEscape = action(&Frmstat::IESIRE),
                                       .workspace = &ws_});
    window_.label("LbScoala", {10, 12, 60, 20}, {.caption = "Unitatea:", .font = arial(9)});
    // Lists the DENSC names of the `retea` area and yields the matching CODSC. It starts at value
    // 0, and each change calls ALEGE.
    window_.comboBox("CboScoala", {75, 8, 390, 200},
                     {.workArea = "retea", .itemField = "DENSC", .valueField = "CODSC", .value = 0,
                      .font = arial(9), .onChange = action(&Frmstat::ALEGE)});
    // Starts ticked, so the window opens on the whole network. Each change calls TOATE.
    window_.checkBox("ChkTot", {480, 10, 150, 20},
                     {.caption = "Toata &reteaua", .font = arial(9), .value = true, .onChange = action(&Frmstat::TOATE)});

    // One page per entry of kChartPages, seven in all, in the same order as the charts.
    toolkit::Tab pages = window_.tab("PgStat", {10, 40, 775, 470},
                                     {.pages = std::vector<std::string>(std::begin(kChartPages), std::end(kChartPages)),
                                      .font = arial(9)});
    for (int k = 0; k < kCharts; ++k) {
        // Tab pages are numbered from 1, so page k+1 holds chart k. The controls are named Graf1
        // to Graf7 and LbCifre1 to LbCifre7 to match the page numbers.
        toolkit::Container page = pages.page(k + 1);
        const std::string n = std::to_string(k + 1);
        // Below the tab control's captions.
        page.chart("Graf" + n, {5, 28, 765, 320}, {});
        // Starts empty, just below the chart (the chart ends at 348, the label begins at 352),
        // with room for one line of figures per category.
        page.label("LbCifre" + n, {10, 352, 755, 110}, {.caption = "", .font = arial(8)});
    }

    // The buttons share one row at 525, each 110 wide with a gap of 10. BtIesire sits at 675, so
    // its right edge lines up with the tab control's right edge at 785.
    window_.button("BtTip", {10, 525, 110, 28}, {.caption = "&Tiparire", .font = arial(9), .onClick = action(&Frmstat::TIPSTAT)});
    window_.button("BtPng", {130, 525, 110, 28},
                   {.caption = "Salvare P&NG", .font = arial(9), .onClick = action(&Frmstat::SALVPNG)});
    window_.button("BtPdf", {250, 525, 110, 28},
                   {.caption = "Salvare P&DF", .font = arial(9), .onClick = action(&Frmstat::SALVPDF)});
    // Runs under the button row and spans the window, explaining which charts count persons and
    // which count posts.
    window_.label("LbNumarare", {10, 562, 775, 16}, {.caption = kWhatIsCounted, .font = arial(8)});
    window_.button("BtIesire", {675, 525, 110, 28},
                   {.caption = "&Iesire", .font = arial(9), .onClick = action(&Frmstat::IESIRE)});
}

}  // namespace statistics
