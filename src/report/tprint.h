// TPRINT: one print job. Chooses the printer and the preview mode, starts the
// document, turns row-column positions into millimetres and draws through the
// print surface, ends pages, and at the end spools the document or shows the
// preview.
//
// Only the graphic path exists: cprintlibrary stays "GRAPHIC", and the
// text-mode operations (printdos, condendos, NORMALDOS) do nothing.
#pragma once

#include "report/item.h"
#include "runtime/print_surface.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace report {

class TPRINT {
public:
    // `dateFormat`: how printdata shows a date (the run's date format).
    explicit TPRINT(runtime::PrintSurface& surface, std::string dateFormat = "dd/mm/yyyy");

    void init(const std::string& printPathName = {});
    void begindoc(const std::optional<std::string>& jobName = std::nullopt);
    void enddoc();
    void printdos() {}
    void beginpage();
    void condendos() {}
    void NORMALDOS() {}
    void endpage();
    void release() {}

    void printdata(std::optional<double> row, std::optional<double> col, const Item& value,
                   const std::optional<std::string>& fontName = std::nullopt,
                   std::optional<double> fontSize = std::nullopt, std::optional<bool> bold = std::nullopt,
                   std::optional<runtime::Rgb> color = std::nullopt);
    void printimage(std::optional<double> row1, std::optional<double> col1, std::optional<double> row2,
                    std::optional<double> col2, const std::optional<std::string>& file);
    void printline(std::optional<double> row1, std::optional<double> col1, std::optional<double> row2,
                   std::optional<double> col2, std::optional<runtime::Rgb> color = std::nullopt,
                   std::optional<double> penWidth = std::nullopt);
    void printrectangle(std::optional<double> row1, std::optional<double> col1, std::optional<double> row2,
                        std::optional<double> col2, std::optional<runtime::Rgb> color = std::nullopt,
                        std::optional<double> penWidth = std::nullopt);

    void selprinter(bool select, bool preview, std::optional<bool> landscape = std::nullopt,
                    std::optional<int> paperCode = std::nullopt);
    std::string getdefprinter();
    void setcolor(runtime::Rgb color) { acolor = color; }
    void setpreviewsize(double) {}
    void setunits(const std::string& units) { cunits = units == "MM" ? "MM" : "ROWCOL"; }
    void printroundrectangle(std::optional<double> row1, std::optional<double> col1, std::optional<double> row2,
                             std::optional<double> col2, std::optional<runtime::Rgb> color = std::nullopt,
                             std::optional<double> penWidth = std::nullopt);
    std::string version() const { return cversion; }

    // Set when the job cannot go on; the caller then releases the job and stops.
    bool lprerror = false;
    // True once a preview page could not be recorded (the user has been told):
    // the caller stops drawing, and enddoc shows nothing and removes the pages.
    bool failed() const { return pageFailed_ || cancelled_; }
    // The user stopped the job: enddoc hands nothing on (no preview, no
    // document for the spooler) and leaves no page files.
    void cancel() { cancelled_ = true; }

    // Read by tests.
    const std::string& units() const { return cunits; }
    const std::vector<std::string>& printers() const { return aprinters; }

private:
    void setGridFactors();
    double y(double row) const { return row * nmver + nvfij; }
    double x(double col) const { return col * nmhor + 2 * nhfij; }
    enum class Frame { Line, Rectangle, RoundRectangle };
    void drawFrame(Frame kind, std::optional<double> row1, std::optional<double> col1, std::optional<double> row2,
                   std::optional<double> col2, std::optional<runtime::Rgb> color, std::optional<double> penWidth);

    runtime::PrintSurface& surface_;
    std::string dateFormat_;

    std::string cprintlibrary = "GRAPHIC";
    double nmhor = 10 / 4.75;
    double nmver = 10 / 2.45;
    double nhfij = 3.2432432;
    double nvfij = 7.2727273;
    std::string cunits = "ROWCOL";
    std::string cprinter;
    std::vector<std::string> aprinters;
    std::vector<std::string> aports;
    bool exit = false;
    bool pageFailed_ = false;
    bool cancelled_ = false;
    void pageNotRecorded(int page);
    runtime::Rgb acolor{1, 1, 1};
    std::string cfontname = "courier new";
    double nfontsize = 10;
    double nwpen = 0.1;
    std::string cversion = "V1.2";
};

// The time part of a job stamp: hundredths of a second since midnight, 8
// digits with leading zeros.
std::string jobStamp(int hour, int minute, int second, int hundredths = 0);

// A job's stamp: the time part, then "_", the process id, "_" and the job's
// number within the process. Two copies of the program sharing a temporary
// folder, or two jobs of one copy in the same second, never share page files.
std::string jobStamp(const std::string& timePart, unsigned long process, unsigned long job);

// The process id in the name of a preview page file of a job stamped by
// jobStamp(timePart, process, job); none for any other name.
std::optional<unsigned long> previewPageProcess(const std::string& fileName);

// Removes from `folder` the preview page files of copies of the program that
// no longer run (a copy killed with a preview open leaves them). Returns how
// many went.
int removeEndedCopiesPreviewPages(const std::filesystem::path& folder);

}  // namespace report
