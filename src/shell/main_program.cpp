#include "shell/main_program.h"

#include "shell/maker_contact.h"
#include "shell/run_settings.h"
#include "runtime/failure.h"

namespace shell {

void MAIN(MainCommands commands, std::string icon)
{
    runtime::OperationFrame frame("MAIN");
    applyRunSettings();
    Principal principal(std::move(commands), makerContact(), std::move(icon));
    principal.window().Maximize();
    principal.window().Activate();
}

}  // namespace shell
