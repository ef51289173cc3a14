// Charts: a chart control in a window, and the same chart drawn into a
// picture file or a one-page PDF, all by the toolkit's own drawing
// (chart_layout.h lays a chart out, chart_paint.h paints it). Texts are
// Windows-1250; numbers are written in the Romanian form (chart_numbers.h).
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "toolkit/control.h"

namespace toolkit {

struct ChartData {
    // Bars: vertical bars over the categories written below them. HorizontalBars:
    // one row per category, its label (wrapped, never cut) beside the bars.
    // Pie: the slices of the first series, each labelled outside with a
    // leader line (or in a legend beside it when the labels cannot all stand there).
    enum class Style { Bars, HorizontalBars, Pie };
    struct Series {
        std::string name {};            // the caption of its value axis
        std::vector<double> values {};  // one per category
        int decimals = 0;               // the decimals its values are written with (zero ones left out)
    };
    Style style = Style::Bars;
    std::string title {};
    // Bars: the labels of the bars; pie: the slices' labels.
    std::vector<std::string> categories {};
    // Bars: each series in a panel of its own with its own value axis, so that
    // two quantities never share an axis: side by side for horizontal bars,
    // one above the other for vertical bars; pie: the first series only.
    std::vector<Series> series {};
    // Bars: when not 0, the categories are drawn highest first (by the first
    // series), and of more than `largest` + 1 of them only the first `largest`,
    // with one more bar `restLabel` summing the others in each series.
    std::size_t largest = 0;
    std::string restLabel {};
};

// Shows `data` in a chart control (Container::chart).
void SetChart(const Control& chart, const ChartData& data);

// Draws the chart, `width` x `height` pixels, into a picture file whose
// format follows its extension (".png", ".bmp"). False when it cannot be written.
bool SaveChartPicture(const ChartData& data, const std::filesystem::path& file, int width, int height);

// Writes a one-page A4 landscape PDF: `heading` and `dateLine` at the top,
// the chart below them. False when it cannot be written.
bool SaveChartPdf(const ChartData& data, const std::filesystem::path& file, const std::string& heading,
                  const std::string& dateLine);

}  // namespace toolkit
