// The values of one report run, as the definition reader hands them to the
// layout (EASYREPORT), in the layout's argument order. An optional left empty
// is "not passed" and takes the layout's own default.
#pragma once

#include "report/item.h"
#include "runtime/print_surface.h"

#include <optional>
#include <string>

namespace report {

struct ReportValues {
    std::string title;                       //  1 title|subtitle
    Array upperHeaders;                      //  2
    Array lowerHeaders;                      //  3
    Array fields;                            //  4 column expressions (texts)
    Array widths;                            //  5
    std::optional<Array> totals;             //  6 none: every column false
    std::optional<double> linesPerPage;      //  7 none: 58
    bool dosMode = false;                    //  8
    bool preview = false;                    //  9
    std::string imageFile;                   // 10 empty: no picture
    double imageRow1 = 0;                    // 11
    double imageCol1 = 0;                    // 12
    double imageRow2 = 0;                    // 13
    double imageCol2 = 0;                    // 14
    bool imageEveryPage = false;             // 15
    std::string groupBy;                     // 16 empty: no grouping
    std::string groupLabel;                  // 17
    bool landscape = false;                  // 18
    std::optional<double> charsPerLine;      // 19 none: 80
    bool selectPrinter = false;              // 20
    std::string workArea;                    // 21
    std::optional<double> leftMargin;        // 22 none: 0
    std::optional<Array> numberPictures;     // 23 none: every entry NIL
    int paperCode = runtime::keepPrinterSetting;  // 24 none: the printer's own paper

    // Beyond the layout's arguments:
    bool wrapText = false;   // "WRAPTEXT": a text longer than its column goes on over the next lines
    std::string noRecords;   // "NORECORDS": printed under the header when no detail line was printed
    // "RELATION key INTO alias": before each record is laid out, the open work
    // area `alias` is sought (its controlling order) for the key's value, so
    // that alias->field names the matching record's field (blank when none).
    std::string relationKey;
    std::string relationInto;
};

}  // namespace report
