// The program: the working folder first (start_folder.h), then the failure
// handler, then MAIN in the working folder, made current. The one owner of the work areas and the
// program-wide variables: everything else is handed them from here.
#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>

#include <iostream>

#include "exchange/frmfisier.h"
#include "shell/errorsys.h"
#include "shell/main_program.h"
#include "shell/program_commands.h"
#include "shell/preluare_command.h"
#include "shell/program_failures.h"
#include "report/tprint.h"
#include "runtime/program_state.h"
#include "shell/single_copy.h"
#include "shell/start_folder.h"
#include "runtime/clock.h"
#include "runtime/path_text.h"
#include "toolkit/command_line.h"
#include "toolkit/dialogs.h"
#include "store/replace_together.h"
#include "staff/blank_teachers.h"
#include "store/settle_folder.h"
#include "store/workspace.h"
#include "toolkit/application.h"
#include "toolkit/dialogs.h"
#include "toolkit/print_surface_qt.h"

#include <iostream>

int main(int argc, char** argv)
{
    toolkit::UseStartingConsole();
    const std::vector<std::string> arguments = toolkit::CommandLineArguments(argc, argv);
    // The help text and the command line's merge need no display.
    for (const std::string& a : arguments)
        if (a == "--help" || a == "-h") {
            std::cout << shell::kHelpText << "\n" << shell::commandLineHelp();
            return 0;
        }
    if (const auto exitCode = shell::runCommandLine(arguments, std::cout, std::cerr))
        return *exitCode;
    toolkit::Application application(argc, argv);
    {
        // Qt's arguments (-platform, -style) are Qt's; the rest are the program's.
        std::vector<std::string> programArguments;
        for (const QString& a : QCoreApplication::arguments().mid(1)) programArguments.push_back(a.toStdString());
        const shell::StartArguments start = shell::readStartArguments(programArguments);
        if (!start.error.empty()) {
            std::cerr << start.error << "\n";
            return 2;
        }
        const std::filesystem::path documents =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdU16String();
        const shell::StartFolder folder = shell::prepareWorkingFolder(
            start, std::filesystem::current_path(), documents,
            shell::installedFiles(QCoreApplication::applicationDirPath().toStdU16String()), runtime::Clock::today());
        std::error_code ec;
        if (!folder.error.empty() || (std::filesystem::current_path(folder.folder, ec), ec)) {
            toolkit::MsgStop(folder.error.empty() ? "Dosarul de lucru " + runtime::shownPath(folder.folder) +
                                                        " nu poate fi folosit."
                                                  : folder.error,
                             "Tarvelis");
            return 1;
        }
    }
    store::Workspace ws;
    // Packs keep the table as it stood in Copii/ before they remove records.
    ws.setDatedCopies(true);
    runtime::ProgramState state;
    shell::ERRORSYS(ws, shell::programErrorSetup());
    // A second copy on the same working folder says so and ends here; the one
    // that holds the folder first finishes a merge that was cut short, settles
    // what a copy that ended half way left in it (interrupted packs, changes,
    // rewritten records) and removes the teacher that copy added without
    // anything typed.
    const auto workingFolder = shell::holdWorkingFolder();
    if (!workingFolder)
        return 0;
    if (int osCode = 0; store::settleReplacement(std::filesystem::current_path(), osCode) == store::Settled::Failed) {
        toolkit::MsgStop("O preluare de fisiere intrerupta nu a putut fi terminata (eroarea " + std::to_string(osCode) +
                             "). Registrul nu se deschide.",
                         "Atentie !");
        return 0;
    }
    store::settleFolder(std::filesystem::current_path());
    exchange::settleDesktopFileSet();
    staff::removeBlankTeachers(ws);

    // The main window's icon is taken from the program's resources when it is
    // built in, otherwise from the file in the working folder.
    const QString builtInIcon = QStringLiteral(":/") + shell::kIconFile;
    toolkit::QtPrintSurface printSurface;
    // Preview pages of copies killed with a preview open go.
    report::removeEndedCopiesPreviewPages(printSurface.tempFolder());
    shell::MAIN(ws, shell::programCommands(ws, state, printSurface),
                QFile::exists(builtInIcon) ? builtInIcon.toStdString() : shell::kIconFile);
    ws.DBCLOSEALL();
    return 0;
}
