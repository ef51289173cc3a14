#include "shell/program_commands.h"

#include "exchange/frmfisier.h"
#include "exchange/transfer.h"
#include "network/frminit.h"
#include "runtime/program_state.h"
#include "staff/frmcad.h"
#include "store/workspace.h"
#include "subjects/frmtant.h"
#include "viewer/frmviz.h"

namespace shell {

// Each window's command is added here as its window comes in.
MainCommands programCommands()
{
    MainCommands commands;
    commands.INITIALIZARE = [] { network::INITIALIZARE(store::workspace()); };
    commands.CADRE = [] {
        store::Workspace& ws = store::workspace();
        runtime::ProgramState& state = runtime::programState();
        staff::CADRE(ws, state, [&ws, &state] { subjects::DISCIPLINE(ws, state); });
    };
    commands.VIZUALIZARE = [] { viewer::VIZUALIZARE(store::workspace()); };
    commands.IMPCAD = [] { exchange::IMPCAD(store::workspace()); };
    commands.IMPDIS = [] { exchange::IMPDIS(store::workspace()); };
    commands.EXPORT = [] { exchange::EXPORT(store::workspace()); };
    commands.FISIER = [] { exchange::FISIER(store::workspace()); };
    return commands;
}

}  // namespace shell
