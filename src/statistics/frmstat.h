// The statistics window frmStat ("Statistici"): charts of the register over
// the whole network or one school chosen in the school list, one chart a
// page of the tab control, the figures under each chart; each chart can be
// printed (one chart a page, with a title and the date) and saved as PNG or PDF.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "runtime/print_surface.h"
#include "statistics/figures.h"
#include "statistics/register_data.h"
#include "store/workspace.h"
#include "toolkit/chart.h"
#include "toolkit/window.h"
#include "toolkit/window_class.h"

namespace statistics {

inline constexpr int kCharts = 7;
// The tab pages, one chart each.
inline constexpr const char* kChartPages[kCharts] = {"Unitati", "Grad didactic", "Statut", "Studii",
                                                     "Varsta", "Sex", "Norma"};

// What the charts count, shown under the buttons.
inline constexpr const char* kWhatIsCounted =
    "Varsta si sexul numara persoanele (un cod numeric personal o singura data); celelalte grafice numara "
    "posturile (inregistrarile).";

class Frmstat {
public:
    Frmstat(store::Workspace& ws, runtime::PrintSurface& surface);
    Frmstat(const Frmstat&) = delete;
    Frmstat& operator=(const Frmstat&) = delete;

    // Builds the window and shows it modally; returns when it is closed.
    void STATISTICI();
    // Builds and centres the window without showing it.
    void build();
    toolkit::Window& window() { return window_; }

    void OPENSTAT();   // on-init: the school list's table, the register read, the charts drawn
    void ALEGE();      // a school chosen in CboScoala: its charts
    void TOATE();      // ChkTot: the whole network again (or the chosen school when cleared)
    void ARATA();      // draws every chart and its figures for the current choice
    void TIPSTAT();    // prints the chart of the current page
    void SALVPNG();    // saves it as PNG
    void SALVPDF();    // saves it as PDF
    void IESIRE();
    void CLOSESTAT();  // on-release: closes every table

    // What the window shows now, for the charts' figures and the tests.
    const Figures& figures() const { return figures_; }
    const toolkit::ChartData& chart(int index) const { return charts_[static_cast<std::size_t>(index)]; }
    // The school shown, none for the whole network.
    std::optional<double> school() const { return school_; }
    // "Toata reteaua" or the chosen school's name.
    std::string scope() const;

private:
    void defineWindow();
    toolkit::Control control(const char* name) const { return window_.control(name); }
    toolkit::Action action(void (Frmstat::*operation)());
    int currentChart() const;
    // The file name suggested for the current chart, without extension.
    std::string suggestedName() const;

    store::Workspace& ws_;
    runtime::PrintSurface& surface_;
    Register register_;
    bool read_ = false;
    std::optional<double> school_;
    Figures figures_;
    std::array<toolkit::ChartData, kCharts> charts_;
    toolkit::OwnedWindow window_;
};

// The command of "Listare > Statistici".
void STATISTICI(store::Workspace& ws, runtime::PrintSurface& surface);

// The charts of `figures` in page order, titled for `scope`.
std::array<toolkit::ChartData, kCharts> chartsOf(const Figures& figures, const std::string& scope);
// The figures under a chart: one line per category, "label: n (p%)".
std::string figureLines(const toolkit::ChartData& chart);

}  // namespace statistics
