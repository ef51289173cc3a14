/*
 * Runs a Python reader script on a workbook and parses its JSON output, and finds a sheet in the
 * result by name. A failed run or a missing sheet is recorded as a test failure and gives an empty
 * object.
 */
#include "workbook_reader.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include "host_tools.h"

namespace workbooktest {

bool openpyxlAvailable()
{
    // Reports true only when importing the module exits with success.
    return hosttools::execute("python3", {"-c", "import openpyxl"}).succeeded();
}

QJsonObject readWorkbook(const std::filesystem::path& book)
{
    const hosttools::Outcome reader =
        hosttools::execute("python3", {hosttools::path(TARVELIS_READ_WORKBOOK), hosttools::path(book)}, {}, 120000);
    if (!reader.succeeded()) {
        ADD_FAILURE() << reader.err.toStdString();
        return {};
    }
    // Output that is not a JSON object gives an empty object, with no test failure recorded.
    return QJsonDocument::fromJson(reader.out).object();
}

QJsonObject sheet(const QJsonObject& book, const QString& name)
{
    for (const auto& s : book["sheets"].toArray())
        if (s.toObject()["name"].toString() == name) return s.toObject();
    ADD_FAILURE() << "no sheet " << name.toStdString();
    return {};
}

}  // namespace workbooktest
