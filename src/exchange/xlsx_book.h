// A workbook file written through libxlsxwriter, in its constant-memory mode:
// every sheet is written row after row, so a workbook of any length keeps
// only one row in memory. This is the one file that speaks to the library.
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
    void boldText(int row, int column, std::string_view text);
    // A number shown with this many decimals (0 to 4).
    void number(int row, int column, double value, int decimals, bool bold = false);
    void date(int row, int column, runtime::Date value);  // shown dd/mm/yyyy

    // The first row stays in view while the rest scrolls.
    void freezeTopRow();
    void autofilter(int lastRow, int lastColumn);
    void columnWidth(int column, double characters);

    // Writes the file. False with a reason when it could not be written
    // (also for any earlier write the library refused).
    bool close(std::string& reason);
    // Lets the workbook go without writing the file.
    void abandon();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace exchange
