/*
 * Wraps commands so they are refused while a list report runs. running_ is the one flag they all
 * share: report actions set it for their call, and refuse reads it in every wrapped action.
 */
#include "shell/report_gate.h"

#include "runtime/print_surface.h"
#include "toolkit/dialogs.h"

namespace shell {

bool ReportGate::refuse()
{
    if (!running_) return false;
    // The stop box names an open preview when there is one, else a report still being prepared.
    if (surface_.isPreviewOpen()) toolkit::MsgStop(kPreviewPending);
    else toolkit::MsgStop(kReportRunning, "Atentie !");
    return true;
}

toolkit::Action ReportGate::report(toolkit::Action command)
{
    if (!command) return {};
    return [gate = shared_from_this(), command = std::move(command)] {
        if (gate->refuse()) return;
        gate->running_ = true;
        // Done clears running_ however command leaves, an exception included, so a failed report
        // does not keep the gate busy.
        struct Done {
            bool& running;
            ~Done() { running = false; }
        } done{gate->running_};
        command();
    };
}

toolkit::Action ReportGate::command(toolkit::Action command)
{
    if (!command) return {};
    return [gate = shared_from_this(), command = std::move(command)] {
        if (gate->refuse()) return;
        command();
    };
}

}  // namespace shell
