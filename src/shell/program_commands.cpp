/*
 * Builds the main window's commands over one shared ReportGate and one EXTREPORT printer. The four
 * list reports (RAPCD, RAPORT, VERIFICARE, ISTORICMOD) go through gate->report and mark the gate
 * busy while they run. Every other command goes through gate->command, which only refuses while a
 * report is running.
 */
#include "shell/program_commands.h"

#include <memory>

#include "exchange/frmcopii.h"
#include "exchange/frmfisier.h"
#include "exchange/frmpreluare.h"
#include "exchange/history_workbook.h"
#include "exchange/transfer.h"
#include "network/frminit.h"
#include "report/extreport.h"
#include "runtime/program_state.h"
#include "shell/list_commands.h"
#include "shell/report_gate.h"
#include "staff/frmcad.h"
#include "statistics/frmstat.h"
#include "statistics/history_list.h"
#include "statistics/verificare.h"
#include "store/workspace.h"
#include "subjects/frmtant.h"
#include "viewer/frmviz.h"

namespace shell {

// Each window's command is added here as its window comes in. Every command
// that opens tables goes through the gate, which keeps them apart from a list
// report under way.
MainCommands programCommands(store::Workspace& ws, runtime::ProgramState& state,
                             runtime::PrintSurface& surface)
{
    // make_shared is needed because the gate calls shared_from_this. Each action holds its own
    // pointer to the gate, so the gate lives as long as any copy of a command.
    auto gate = std::make_shared<ReportGate>(surface);
    // ws, state and surface are captured by reference, so they must outlive every command. The
    // ReportServices bundle is built again on each call.
    const PrintReport EXTREPORT = [&ws, &state, &surface](const std::string& name) {
        report::ReportServices services{ws, state, surface};
        report::EXTREPORT(name, services);
    };
    MainCommands commands;
    commands.INITIALIZARE = gate->command([&ws] { network::INITIALIZARE(ws); });
    // The staff window gets a way to open the subjects window, and a copy of EXTREPORT travels
    // into that nested lambda.
    commands.CADRE = gate->command([&ws, &state, EXTREPORT] {
        staff::CADRE(ws, state, [&ws, &state, EXTREPORT] { subjects::DISCIPLINE(ws, state, EXTREPORT); }, EXTREPORT);
    });
    commands.VIZUALIZARE = gate->command([&ws, EXTREPORT] { viewer::VIZUALIZARE(ws, EXTREPORT); });
    commands.IMPCAD = gate->command([&ws] { exchange::IMPCAD(ws); });
    commands.IMPDIS = gate->command([&ws] { exchange::IMPDIS(ws); });
    commands.EXPORT = gate->command([&ws] { exchange::EXPORT(ws); });
    commands.RESTAURARE = gate->command([&ws] { exchange::RESTAURARE(ws); });
    commands.FISIER = gate->command([&ws] { exchange::FISIER(ws); });
    commands.PRELUARE = gate->command([&ws, EXTREPORT] { exchange::PRELUARE(ws, EXTREPORT); });
    // A list report run through report() marks the gate busy, so the table commands are refused
    // until it returns.
    commands.RAPCD = gate->report([&ws, EXTREPORT] { RAPCD(ws, EXTREPORT); });
    commands.RAPORT = gate->report([&ws, EXTREPORT] { RAPORT(ws, EXTREPORT); });
    commands.VERIFICARE = gate->report([&ws, EXTREPORT] { statistics::VERIFICARE(ws, EXTREPORT); });
    commands.ISTORICMOD = gate->report([&ws, EXTREPORT] { statistics::ISTORICMOD(ws, EXTREPORT); });
    commands.ISTORICXLS = gate->command([&ws] { statistics::ISTORICXLS(ws, exchange::historyWorkbook); });
    commands.ARHIVARE = gate->command([&ws] { statistics::ARHIVARE(ws); });
    commands.STATISTICI = gate->command([&ws, &surface] { statistics::STATISTICI(ws, surface); });
    return commands;
}

}  // namespace shell
