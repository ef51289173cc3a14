// The program: the failure handler first, then MAIN in the current folder,
// which is the working folder. The one owner of the work areas and the
// program-wide variables: everything else is handed them from here.
#include <QFile>

#include "shell/errorsys.h"
#include "shell/main_program.h"
#include "shell/program_commands.h"
#include "shell/program_failures.h"
#include "runtime/program_state.h"
#include "shell/single_copy.h"
#include "staff/blank_teachers.h"
#include "store/settle_folder.h"
#include "store/workspace.h"
#include "toolkit/application.h"
#include "toolkit/print_surface_qt.h"

int main(int argc, char** argv)
{
    toolkit::Application application(argc, argv);
    store::Workspace ws;
    runtime::ProgramState state;
    shell::ERRORSYS(ws, shell::programErrorSetup());
    // A second copy on the same working folder says so and ends here; the one
    // that holds the folder first settles what a copy that ended half way left
    // in it (interrupted packs, changes, rewritten records) and removes the
    // teacher that copy added without anything typed.
    const auto workingFolder = shell::holdWorkingFolder();
    if (!workingFolder)
        return 0;
    store::settleFolder(std::filesystem::current_path());
    staff::removeBlankTeachers(ws);

    // The main window's icon is taken from the program's resources when it is
    // built in, otherwise from the file in the working folder.
    const QString builtInIcon = QStringLiteral(":/") + shell::kIconFile;
    toolkit::QtPrintSurface printSurface;
    shell::MAIN(ws, shell::programCommands(ws, state, printSurface),
                QFile::exists(builtInIcon) ? builtInIcon.toStdString() : shell::kIconFile);
    ws.DBCLOSEALL();
    return 0;
}
