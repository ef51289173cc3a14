// A fresh working folder per test with tables written by the test, a fixed
// clock, the program-wide variables, a recording print surface and a failure
// handler that records every failure (a division by zero answers 0).
#pragma once

#include "dbf_bytes.h"
#include "recording_folder_test.h"
#include "recording_surface.h"
#include "report/item.h"
#include "report/report_services.h"
#include "runtime/failure.h"
#include "runtime/program_state.h"
#include "store/workspace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace reporttest {

using storetest::Col;
using storetest::Row;

class ReportTest : public testsupport::RecordingFolderTest {
protected:
    ReportTest();

    // Writes `name`.dbf in the working folder and opens it in a new work area.
    void table(const std::string& name, const std::vector<Col>& cols, const std::vector<Row>& rows,
               bool open = true);
    // Writes `name`.rpt, every "\n" turned into CR LF.
    void definition(const std::string& name, const std::string& text);

    // The item as "<type>:<text>": C:text, N:1.50 (its decimals), D:YYYYMMDD, L:T, A:{...}, U:NIL.
    static std::string show(const report::Item& item);

    runtime::ProgramState state;
    RecordingSurface surface;
    report::ReportServices services{ws, state, surface};
};

}  // namespace reporttest
