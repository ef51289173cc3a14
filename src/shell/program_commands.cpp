#include "shell/program_commands.h"

#include "exchange/frmfisier.h"
#include "exchange/transfer.h"
#include "network/frminit.h"
#include "staff/frmcad.h"
#include "runtime/program_state.h"
#include "store/workspace.h"

namespace shell {

// Each window's command is added here as its window comes in.
MainCommands programCommands()
{
    MainCommands commands;
    commands.INITIALIZARE = [] { network::INITIALIZARE(store::workspace()); };
    commands.CADRE = [] { staff::CADRE(store::workspace(), runtime::programState()); };
    commands.IMPCAD = [] { exchange::IMPCAD(store::workspace()); };
    commands.IMPDIS = [] { exchange::IMPDIS(store::workspace()); };
    commands.EXPORT = [] { exchange::EXPORT(store::workspace()); };
    commands.FISIER = [] { exchange::FISIER(store::workspace()); };
    return commands;
}

}  // namespace shell
