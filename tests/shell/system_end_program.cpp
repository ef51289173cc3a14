// The program as main runs it, with a user scripted on top: Actualizare,
// then Adaugare, a name typed into the new record; with "box", Salveaza as
// well, which leaves the "Atentie" box open for the missing code; with
// "subjects", the subjects window of the first teacher instead; with "sheet",
// the preview of the first teacher's record sheet. From the main window:
// "list", the preview of the teachers' list; "network", the network window;
// "viewer", the viewer; "fisier", the file set's window. Then it prints "ready"
// and waits for the system to end it. "list-exit" and "list-close" end the
// program themselves with the list's preview open: Program > Exit, or the main
// window's close box; "fatal" ends it on the fatal path (a missing table opened,
// the error box answered). It holds the working folder as the program does.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QWindow>
#include <QFile>
#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <iostream>

#include "shell/errorsys.h"
#include "shell/main_program.h"
#include "shell/program_commands.h"
#include "shell/program_failures.h"
#include "shell/single_copy.h"
#include "runtime/program_state.h"
#include "store/workspace.h"
#include "toolkit/application.h"
#include "toolkit/entries.h"
#include "toolkit/preview_window.h"
#include "toolkit/print_surface_qt.h"
#include "toolkit/window.h"
#include "toolkit/window_widget.h"

namespace {

void click(const char* window, const char* button)
{
    static_cast<QAbstractButton*>(toolkit::control(window, button).entry()->widget.data())->click();
}

void ready()
{
    std::cout << "ready" << std::endl;
}

// The main window's menu item with this text (without its accelerator mark).
QAction* menuItem(const QString& text)
{
    const auto entry = toolkit::detail::findWindow("Principal");
    for (QAction* action : entry->widget->findChildren<QAction*>())
        if (action->text().remove('&') == text) return action;
    std::cerr << "no menu item " << text.toStdString() << std::endl;
    std::abort();
}

// Chooses a menu item as the user does: its menu opened, the item made
// current and Enter pressed there, so that what the item runs runs inside the
// menu's own handling of the key.
void choose(const QString& text)
{
    QAction* action = menuItem(text);
    for (QMenu* menu : toolkit::detail::findWindow("Principal")->widget->findChildren<QMenu*>())
        if (menu->actions().contains(action)) {
            menu->popup(QPoint(10, 10));
            menu->setActiveAction(action);
            QCoreApplication::postEvent(menu, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
            return;
        }
    action->trigger();
}

bool windowShown(const std::string& name)
{
    const auto entry = toolkit::detail::findWindow(name);
    return entry && entry->widget && entry->widget->isVisible();
}

bool previewShown()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == toolkit::kPreviewWindowName && widget->isVisible()) return true;
    return false;
}

// Runs `then` once `shown` holds, looking again every 50 ms (inside whatever
// loop is running by then).
void whenShown(std::function<bool()> shown, std::function<void()> then)
{
    if (shown()) return then();
    QTimer::singleShot(50, [shown = std::move(shown), then = std::move(then)]() mutable {
        whenShown(std::move(shown), std::move(then));
    });
}

// The modes opened from the main window: the window they wait in and the menu
// item that opens it.
bool fromMainWindow(const std::string& mode)
{
    std::function<bool()> shown;
    QString item;
    if (mode == "list" || mode == "list-exit" || mode == "list-close") {
        shown = previewShown;
        item = "Lista cadrelor si a numarului de ore";
    } else if (mode == "network") {
        shown = [] { return windowShown("frminit"); };
        item = "Initializare";
    } else if (mode == "viewer") {
        shown = [] { return windowShown("frmViz"); };
        item = "Vizualizare";
    } else if (mode == "fisier") {
        shown = [] { return windowShown("frmFisier"); };
        item = "Creare fisier pentru inspectorat";
    } else {
        return false;
    }
    whenShown(shown, [mode] {
        if (mode == "list-exit")
            choose("Exit");
        else if (mode == "list-close")
            toolkit::detail::findWindow("Principal")->widget->windowHandle()->close();  // the close box
        else
            ready();
    });
    choose(item);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "form";
    toolkit::Application application(argc, argv);
    store::Workspace ws;
    runtime::ProgramState state;
    shell::ERRORSYS(ws, shell::programErrorSetup());

    const auto workingFolder = shell::holdWorkingFolder();
    QTimer::singleShot(0, [mode, &ws] {
        if (mode == "fatal") {
            whenShown([] { return qobject_cast<QDialog*>(QApplication::activeModalWidget()) != nullptr; },
                      [] { qobject_cast<QDialog*>(QApplication::activeModalWidget())->accept(); });
            ws.DBUSEAREA(true, "nu_exista");
            return;
        }
        if (fromMainWindow(mode)) return;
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
