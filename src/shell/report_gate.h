// Keeps the main window's commands apart from a list report under way.
//
// A list report (RAPORT, RAPCD) holds its table open in the current work area
// while the layout lets window messages through and while its preview is
// open, and the main window stays usable all that time. Any command of the
// main window's menu or toolbar that opens tables (a second list, a window,
// an import, the inspectorate file set) would take that work area or that
// table from under the report. So while a list report runs, those commands
// are refused with a stop box and the report ends normally; leaving the
// program, the manual, the calculator, the explorer and the version box stay usable.
#pragma once

#include <memory>

#include "runtime/print_surface.h"
#include "toolkit/window.h"

namespace runtime {
class PrintSurface;
}

namespace shell {

// Held by a shared pointer: the actions it makes keep it alive.
class ReportGate : public std::enable_shared_from_this<ReportGate> {
public:
    explicit ReportGate(runtime::PrintSurface& surface) : surface_(surface) {}
    ReportGate(const ReportGate&) = delete;
    ReportGate& operator=(const ReportGate&) = delete;

    // A list report: refused while another runs, marks the gate busy while it runs.
    toolkit::Action report(toolkit::Action command);
    // Any other command that opens tables: refused while a list report runs.
    toolkit::Action command(toolkit::Action command);

    bool busy() const { return running_; }

private:
    bool refuse();  // true when busy (the stop box was shown)

    runtime::PrintSurface& surface_;
    bool running_ = false;
};

// The texts of the refusal.
inline constexpr const char* kPreviewPending = runtime::kPreviewPending;
inline constexpr const char* kReportRunning = "O listare este in curs de pregatire; asteptati sa se termine.";

}  // namespace shell
