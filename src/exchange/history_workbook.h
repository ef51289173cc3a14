// The list of a period's changes (Listare > Istoric modificari) as a workbook:
// istoric.xlsx in the working folder, made from the lines of `istlist`.
#pragma once

#include <filesystem>
#include <string>

#include "exchange/register_workbook.h"
#include "store/workspace.h"

namespace exchange {

inline constexpr const char* kHistoryWorkbook = "istoric.xlsx";

// Writes the workbook beside `target` from `istlist`, open in the current
// area: the sheet "Modificari" holds every change in the list's order (school,
// teacher, moment), the sheet "Pe operatii" each school's count of changes per
// operation. As prepareRegisterWorkbook: false with the reason, or with it
// empty when `progress` stopped it, nothing left beside `target` then.
bool prepareHistoryWorkbook(store::Workspace& ws, const std::filesystem::path& target, PreparedWorkbook& prepared,
                            std::string& reason, const WorkbookProgress& progress = {});

// The command's end: writes istoric.xlsx in the current folder under a progress
// box with Renunta, puts it in place and offers to open it.
void historyWorkbook(store::Workspace& ws);

}  // namespace exchange
