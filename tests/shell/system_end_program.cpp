// The program as main runs it, with a user scripted on top: Actualizare,
// then Adaugare, a name typed into the new record; with "box", Salveaza as
// well, which leaves the "Atentie" box open for the missing code; with
// "subjects", the subjects window of the first teacher instead; with "sheet",
// the preview of the first teacher's record sheet. Then it prints "ready" and
// waits for the system to end it.
#include <QAbstractButton>
#include <QFile>
#include <QTimer>
#include <cstring>
#include <string>
#include <iostream>

#include "shell/errorsys.h"
#include "shell/main_program.h"
#include "shell/program_commands.h"
#include "shell/program_failures.h"
#include "runtime/program_state.h"
#include "store/workspace.h"
#include "toolkit/application.h"
#include "toolkit/entries.h"
#include "toolkit/print_surface_qt.h"
#include "toolkit/window.h"

namespace {

void click(const char* window, const char* button)
{
    static_cast<QAbstractButton*>(toolkit::control(window, button).entry()->widget.data())->click();
}

void ready()
{
    std::cout << "ready" << std::endl;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "form";
    toolkit::Application application(argc, argv);
    store::Workspace ws;
    runtime::ProgramState state;
    shell::ERRORSYS(ws, shell::programErrorSetup());

    QTimer::singleShot(0, [mode] {
        // Runs inside the staff window's own loop, once it is shown.
        QTimer::singleShot(0, [mode] {
            if (mode == "subjects" || mode == "sheet") {
                QTimer::singleShot(300, ready);  // inside the window or preview it opens
                click("Frmcad", mode == "subjects" ? "BtDis" : "Btimprim");
                return;
            }
            click("Frmcad", "btnew");
            toolkit::control("Frmcad", "Txtnume").SetValue("NUME NESALVAT");
            if (mode == "box") {
                QTimer::singleShot(100, ready);  // while the box waits
                click("Frmcad", "BtSave");
            } else {
                ready();
            }
        });
        click("Principal", "Button_1");
    });
    toolkit::QtPrintSurface printSurface;
    shell::MAIN(ws, shell::programCommands(ws, state, printSurface), shell::kIconFile);
    ws.DBCLOSEALL();
    return 0;
}
