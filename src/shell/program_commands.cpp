#include "shell/program_commands.h"

#include "exchange/frmfisier.h"
#include "exchange/transfer.h"
#include "network/frminit.h"
#include "staff/frmcad.h"
#include "runtime/program_state.h"
#include "store/workspace.h"

namespace shell {

// Each window's command is added here as its window comes in.
MainCommands programCommands(store::Workspace& ws, runtime::ProgramState& state)
{
    MainCommands commands;
    commands.INITIALIZARE = [&ws] { network::INITIALIZARE(ws); };
    commands.CADRE = [&ws, &state] { staff::CADRE(ws, state); };
    commands.IMPCAD = [&ws] { exchange::IMPCAD(ws); };
    commands.IMPDIS = [&ws] { exchange::IMPDIS(ws); };
    commands.EXPORT = [&ws] { exchange::EXPORT(ws); };
    commands.FISIER = [&ws] { exchange::FISIER(ws); };
    return commands;
}

}  // namespace shell
