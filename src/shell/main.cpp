// The program: the failure handler first, then MAIN in the current folder,
// which is the working folder.
#include "shell/errorsys.h"
#include "shell/main_program.h"
#include "shell/program_commands.h"
#include "shell/program_failures.h"
#include "toolkit/application.h"

int main(int argc, char** argv)
{
    toolkit::Application application(argc, argv);
    shell::ERRORSYS(shell::programErrorSetup());
    shell::MAIN(shell::programCommands());
    return 0;
}
