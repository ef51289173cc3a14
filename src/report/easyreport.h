// EASYREPORT: lays out and prints one report. Walks the work area named by
// the definition from its current record to its end and prints one detail
// line per record under a page header, with group subtotals and grand totals.
#pragma once

#include "report/report_services.h"
#include "report/report_values.h"

namespace report {

void EASYREPORT(const ReportValues& values, ReportServices& services);

// Report font size for a number of characters per line (80 12, 96 10, 120 8,
// 140 7, 160 6, anything else 12).
double fontSizeForLine(double charsPerLine);

}  // namespace report
