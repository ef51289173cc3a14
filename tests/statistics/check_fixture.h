// A working folder holding a small register with one record of each problem
// the register check finds and one clean teacher, and the real print surface
// whose preview is saved as PDF.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "runtime/print_report.h"
#include "toolkit/print_surface_qt.h"
#include "temp_variable.h"
#include "workfolder.h"

namespace statstest {

class RegisterTest : public windowtest::WorkFolderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The network 2304, 2414 and the teachers and subjects below, with one
    // deleted teacher and one deleted subject that hold problems but are hidden.
    void smallRegister();

    // EXTREPORT over this folder's work areas and the real print surface.
    runtime::PrintReport printer();
    // When the preview opens it is saved as `pdf` and closed.
    void saveThePreview(const std::filesystem::path& pdf);
    // Lines of the PDF's text with runs of blanks as one blank, trimmed, empty lines left out.
    static std::vector<std::string> pdfLines(const std::filesystem::path& pdf);

    toolkit::QtPrintSurface surface;

private:
    std::optional<TemporaryFolderVariable> tempFolder_;
};

}  // namespace statstest
