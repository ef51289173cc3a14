#include "shell/main_program.h"

#include "shell/maker_contact.h"
#include "shell/run_settings.h"
#include "runtime/failure.h"
#include "store/workspace.h"
#include "toolkit/system_end.h"

namespace shell {

void MAIN(store::Workspace& ws, MainCommands commands, std::string icon)
{
    runtime::OperationFrame frame("MAIN");
    applyRunSettings(ws);
    Principal principal(ws, std::move(commands), makerContact(), std::move(icon));
    // Ending by the system closes the main window as its close box does, and
    // every table with it: from inside a modal window or a preview the program
    // ends right after (toolkit/system_end.cpp), where main would close them.
    toolkit::WhenSystemEnds([&principal, &ws] {
        principal.PARASIRE();
        ws.DBCLOSEALL();
    });
    principal.window().Maximize();
    principal.window().Activate();
    toolkit::WhenSystemEnds({});
}

}  // namespace shell
