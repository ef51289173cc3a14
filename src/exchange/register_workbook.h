// The workbooks beside the spreadsheet copies: cadre.xlsx and discipline.xlsx,
// made from the live records of the register tables in name order.
#pragma once

#include <filesystem>
#include <functional>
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

// The same in two steps, so that several workbooks go in place only once all
// are written.

// Told the rows written so far and their number; false stops the writing.
using WorkbookProgress = std::function<bool(long done, long total)>;

struct PreparedWorkbook {
    std::filesystem::path written;  // beside the target; empty once placed or discarded
    std::filesystem::path target;
};

// Writes and syncs the workbook beside `target`. False when it could not be
// made, with the reason, or when `progress` stopped it, with the reason
// empty; nothing is left beside `target` then.
bool prepareRegisterWorkbook(store::Workspace& ws, const std::string& table, const std::filesystem::path& target,
                             PreparedWorkbook& prepared, std::string& reason, const WorkbookProgress& progress = {});
// The same for any workbook: `write` writes the new file it is given and is
// false with the reason, or with the reason empty when the user stopped it.
using WorkbookWriter = std::function<bool(const std::filesystem::path& file, std::string& reason)>;
bool prepareWorkbook(const std::filesystem::path& target, PreparedWorkbook& prepared, std::string& reason,
                     const WorkbookWriter& write);
// Puts a prepared workbook in its place, keeping the permissions of the one it
// replaces; false with the reason, the written file removed.
bool placeRegisterWorkbook(PreparedWorkbook& prepared, std::string& reason);
// Removes a prepared workbook that is not to be placed.
void discardRegisterWorkbook(PreparedWorkbook& prepared);

}  // namespace exchange
