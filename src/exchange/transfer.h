// The imports of the two register tables and the spreadsheet copies, started
// from the main window's menu "Program".
#pragma once

#include "store/workspace.h"

namespace exchange {

void IMPCAD(store::Workspace& ws);  // "Importare Cadre"
void IMPDIS(store::Workspace& ws);  // "Importare Discipline"
void EXPORT(store::Workspace& ws);  // "Exportare Excel"

// The title of the file dialog that ends the export.
inline constexpr const char* kExportDialogTitle =
    "Selectati fisierul de deschis (cadre.xlsx si discipline.xlsx se deschid cu Excel sau LibreOffice)";

}  // namespace exchange
