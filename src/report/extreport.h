// EXTREPORT: reads the report definition <name>.rpt from the working folder
// and prints it through the layout engine.
#pragma once

#include "report/definition_text.h"
#include "report/report_services.h"
#include "report/report_values.h"

#include <optional>
#include <string>

namespace report {

// Reads and prints report `name` (without extension). A missing file, or a
// definition without fields or widths, is told in an information box and
// nothing is printed. A failure the handler returns from ends the report quietly.
void EXTREPORT(const std::string& name, ReportServices& services);

// The reading side of the report object: fills `aline` and reads every value
// (extreport1 up to the call of the layout). None when the run stops with a
// message (the message has been shown).
std::optional<ReportValues> readDefinition(const std::string& name, ReportServices& services);

// The values of a definition already split into lines; `name` only for messages.
std::optional<ReportValues> readDefinitionText(const DefinitionText& text, ReportServices& services);

}  // namespace report
