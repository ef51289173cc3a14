#include "shell/program_commands.h"

namespace shell {

// Each window's command is added here as its window comes in.
MainCommands programCommands()
{
    return {};
}

}  // namespace shell
