// The start of the end-to-end window tests: the common start of window tests,
// its working folder filled from the supplied files with the demo register,
// temporary files kept inside it, and printouts through the report engine to
// the real print surface.
#pragma once

#include <optional>
#include <string>

#include "temp_variable.h"
#include "runtime/print_report.h"
#include "runtime/program_state.h"
#include "toolkit/print_surface_qt.h"
#include "window_test_base.h"

namespace windowtest {

class DemoFolderTest : public WindowTestBase {
protected:
    void SetUp() override;
    void TearDown() override;

    // Prints a report definition of the working folder through the report engine.
    runtime::PrintReport printer();

    runtime::ProgramState state;
    toolkit::QtPrintSurface surface;

private:
    std::optional<TemporaryFolderVariable> tempFolder_;
};

}  // namespace windowtest
