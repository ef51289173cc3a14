// The program: the failure handler first, then MAIN in the current folder,
// which is the working folder. The one owner of the work areas and the
// program-wide variables: everything else is handed them from here.
#include <QFile>

#include "shell/errorsys.h"
#include "shell/main_program.h"
#include "shell/program_commands.h"
#include "shell/preluare_command.h"
#include "shell/program_failures.h"
#include "runtime/program_state.h"
#include "shell/single_copy.h"
#include "store/file.h"
#include "store/replace_together.h"
#include "store/workspace.h"
#include "toolkit/application.h"
#include "toolkit/dialogs.h"
#include "toolkit/print_surface_qt.h"

#include <iostream>

int main(int argc, char** argv)
{
    // The command line's merge and help run without a window.
    if (const auto exitCode = shell::runCommandLine(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                                    std::cerr))
        return *exitCode;

    toolkit::Application application(argc, argv);
    store::Workspace ws;
    runtime::ProgramState state;
    shell::ERRORSYS(ws, shell::programErrorSetup());
    // A second copy on the same working folder says so and ends here; the one
    // that holds the folder first finishes a merge that was cut short and
    // clears what interrupted packs left in it.
    const auto workingFolder = shell::holdWorkingFolder();
    if (!workingFolder)
        return 0;
    if (int osCode = 0; store::settleReplacement(std::filesystem::current_path(), osCode) == store::Settled::Failed) {
        toolkit::MsgStop("O preluare de fisiere intrerupta nu a putut fi terminata (eroarea " + std::to_string(osCode) +
                             "). Registrul nu se deschide.",
                         "Atentie !");
        return 0;
    }
    store::fs::removeLeftovers(std::filesystem::current_path());

    // The main window's icon is taken from the program's resources when it is
    // built in, otherwise from the file in the working folder.
    const QString builtInIcon = QStringLiteral(":/") + shell::kIconFile;
    toolkit::QtPrintSurface printSurface;
    shell::MAIN(ws, shell::programCommands(ws, state, printSurface),
                QFile::exists(builtInIcon) ? builtInIcon.toStdString() : shell::kIconFile);
    ws.DBCLOSEALL();
    return 0;
}
