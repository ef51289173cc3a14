// Workbooks read back as openpyxl reads them (tests/exchange/read_workbook.py),
// through Debian's python3, also from a test program under Wine.
#pragma once

#include <QJsonObject>
#include <QString>
#include <filesystem>

namespace workbooktest {

// Whether python3 with openpyxl is there to read workbooks.
bool openpyxlAvailable();

// The workbook as read_workbook.py prints it: {"sheets": [{"name", "freeze",
// "filter", "widths", "rows": [[{"value", "type", "format", "bold"}]]}]}. A
// failure of the reader is a test failure, and the object is empty.
QJsonObject readWorkbook(const std::filesystem::path& book);

// The sheet of that name; a test failure and an empty object when there is none.
QJsonObject sheet(const QJsonObject& book, const QString& name);

}  // namespace workbooktest
