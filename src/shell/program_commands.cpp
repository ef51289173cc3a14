#include "shell/program_commands.h"

#include <memory>

#include "exchange/frmfisier.h"
#include "exchange/transfer.h"
#include "network/frminit.h"
#include "report/extreport.h"
#include "runtime/program_state.h"
#include "shell/list_commands.h"
#include "shell/report_gate.h"
#include "staff/frmcad.h"
#include "store/workspace.h"
#include "subjects/frmtant.h"
#include "viewer/frmviz.h"

namespace shell {

// Each window's command is added here as its window comes in. Every command
// that opens tables goes through the gate, which keeps them apart from a list
// report under way.
MainCommands programCommands(runtime::PrintSurface& surface)
{
    auto gate = std::make_shared<ReportGate>(surface);
    const PrintReport EXTREPORT = [&surface](const std::string& name) {
        report::ReportServices services{store::workspace(), runtime::programState(), surface};
        report::EXTREPORT(name, services);
    };
    MainCommands commands;
    commands.INITIALIZARE = gate->command([] { network::INITIALIZARE(store::workspace()); });
    commands.CADRE = gate->command([EXTREPORT] {
        store::Workspace& ws = store::workspace();
        runtime::ProgramState& state = runtime::programState();
        staff::CADRE(ws, state, [&ws, &state, EXTREPORT] { subjects::DISCIPLINE(ws, state, EXTREPORT); }, EXTREPORT);
    });
    commands.VIZUALIZARE = gate->command([EXTREPORT] { viewer::VIZUALIZARE(store::workspace(), EXTREPORT); });
    commands.IMPCAD = gate->command([] { exchange::IMPCAD(store::workspace()); });
    commands.IMPDIS = gate->command([] { exchange::IMPDIS(store::workspace()); });
    commands.EXPORT = gate->command([] { exchange::EXPORT(store::workspace()); });
    commands.FISIER = gate->command([] { exchange::FISIER(store::workspace()); });
    commands.RAPCD = gate->report([EXTREPORT] { RAPCD(store::workspace(), EXTREPORT); });
    commands.RAPORT = gate->report([EXTREPORT] { RAPORT(store::workspace(), EXTREPORT); });
    return commands;
}

}  // namespace shell
