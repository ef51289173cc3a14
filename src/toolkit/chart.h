// Charts: a chart control in a window, and the same chart drawn into a
// picture file or a one-page PDF. Texts are Windows-1250.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "toolkit/control.h"

namespace toolkit {

struct ChartData {
    enum class Style { Bars, Pie };
    struct Series {
        std::string name {};
        std::vector<double> values {};  // one per category
    };
    Style style = Style::Bars;
    std::string title {};
    // Bars: the labels along the axis; pie: the slices' labels.
    std::vector<std::string> categories {};
    // Bars: one bar of each series per category; pie: the first series only.
    std::vector<Series> series {};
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
