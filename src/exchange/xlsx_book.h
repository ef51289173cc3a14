// A workbook file (.xlsx) written as it goes: every sheet row after row,
// deflated into the file, so a workbook of any length keeps only one row in
// memory. Texts are inline in their cells; the styles are the few below.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/clock.h"

namespace exchange {

class XlsxBook {
public:
    explicit XlsxBook(const std::filesystem::path& file);
    ~XlsxBook();
    XlsxBook(const XlsxBook&) = delete;
    XlsxBook& operator=(const XlsxBook&) = delete;

    // Adds a sheet and makes it the one the writes below go to. Rows must
    // come in rising order on each sheet; cells of a row in any order.
    void addSheet(const std::string& name);

    // Text in UTF-8.
    void header(int row, int column, std::string_view text);  // bold
    void text(int row, int column, std::string_view text);
    // Text in Windows-1250, as the tables store it.
    void textCp1250(int row, int column, std::string_view text);
    void boldText(int row, int column, std::string_view text);
    // A number shown with this many decimals (0 to 4).
    void number(int row, int column, double value, int decimals, bool bold = false);
    void date(int row, int column, runtime::Date value);  // shown dd/mm/yyyy

    // The first row stays in view while the rest scrolls.
    void freezeTopRow();
    void autofilter(int lastRow, int lastColumn);
    // For the columns of the sheet's first row (its header), before or
    // after its rows.
    void columnWidth(int column, double characters);

    // Ends the file. False with a reason when it could not be written or a
    // value could not be stored (the first such write, with a Romanian
    // reason); the file is then removed.
    bool close(std::string& reason);
    // Lets the workbook go and removes what was written of the file; so does
    // dropping a workbook not closed.
    void abandon();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace exchange
