// The workbooks beside the spreadsheet copies: cadre.xlsx and discipline.xlsx,
// made from the live records of the register tables in name order.
#pragma once

#include <filesystem>
#include <string>

#include "store/workspace.h"

namespace exchange {

// Writes the workbook `target` from `table` ("cadre" or "discipline", in the
// current folder), opened shared and read-only in a new work area that is
// closed again. The workbook is written beside `target` and put in its place
// whole. False with the reason, in the user's words, when it could not be
// made; `target` is then as it was.
bool writeRegisterWorkbook(store::Workspace& ws, const std::string& table, const std::filesystem::path& target,
                           std::string& reason);

}  // namespace exchange
