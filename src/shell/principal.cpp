/*
 * Builds the main window. The constructor defines the window, then its menu, its toolbar and its
 * status bar on the one window_ member. Every menu item and toolbar button is wrapped by action
 * into a block action named MAIN, so the commands taken from MainCommands and the window's own
 * commands go the same way. Each own command (INFO, CAL, EXPL, VERSIUNEA, PARASIRE) opens an
 * OperationFrame named after itself for the length of its call.
 */
#include "shell/principal.h"

#include <filesystem>
#include <system_error>

#include "shell/about.h"
#include "shell/run_settings.h"
#include "shell/system_programs.h"
#include "runtime/clock.h"
#include "runtime/failure.h"
#include "store/workspace.h"
#include "toolkit/dialogs.h"
#include "toolkit/window_class.h"

namespace shell {

namespace {

// The window is a fixed 640 by 480 at the origin, marked as the main window, resizable, with
// system menu, minimize and maximize boxes. The icon is passed through unchanged.
toolkit::WindowDef principalDef(const std::string& icon)
{
    toolkit::WindowDef def;
    def.name = "Principal";
    def.title = "Tarvelis.";
    def.rect = {0, 0, 640, 480};
    def.icon = icon;
    def.main = true;
    def.systemMenu = true;
    def.minimizeBox = true;
    def.maximizeBox = true;
    def.resizable = true;
    return def;
}

}  // namespace

// window_ is declared after icon_, so icon_ already holds the moved icon when principalDef reads
// it. Putting window_ before icon_ would hand it a moved-from string.
Principal::Principal(store::Workspace& ws, MainCommands commands, MakerContact maker, std::string icon)
    : ws_(ws),
      icon_(std::move(icon)),
      commands_(std::move(commands)),
      maker_(std::move(maker)),
      window_(toolkit::Window::define(principalDef(icon_)))
{
    // These run only after window_ exists, since each one adds to it.
    defineMenu();
    defineToolbar();
    defineStatusBar();
}

toolkit::Action Principal::action(toolkit::Action operation) const
{
    return toolkit::blockAction("MAIN", std::move(operation));
}

void Principal::defineMenu()
{
    // The lambdas capture this, so the Principal must stay alive and at the same address for as
    // long as the window can fire its actions.
    window_.menu("&Program")
        .item("&Initializare", action(commands_.INITIALIZARE))
        .separator()
        .item("&Actualizare", action(commands_.CADRE))
        .item("&Vizualizare", action(commands_.VIZUALIZARE))
        .separator()
        .item("Importare &Cadre", action(commands_.IMPCAD))
        .item("Importare &Discipline", action(commands_.IMPDIS))
        .separator()
        .item("&Exportare Excel", action(commands_.EXPORT))
        .item("&Restaurare copie", action(commands_.RESTAURARE))
        .item("Ar&hivare istoric", action(commands_.ARHIVARE))
        .separator()
        .item("Ver&siunea", action([this] { VERSIUNEA(); }))
        .separator()
        .item("E&xit", action([this] { PARASIRE(); }));
    window_.menu("&Listare")
        .item("Lista cadrelor si a &disciplinelor predate", action(commands_.RAPCD))
        .separator()
        .item("Lista cadrelor si a &numarului de ore", action(commands_.RAPORT))
        .separator()
        .item("&Verificarea registrului", action(commands_.VERIFICARE))
        .item("Istoric &modificari", action(commands_.ISTORICMOD))
        .item("Istoric modificari in &Excel", action(commands_.ISTORICXLS))
        .item("&Statistici", action(commands_.STATISTICI));
    window_.menu("&Inspectorat")
        .item("&Creare fisier pentru inspectorat", action(commands_.FISIER))
        .item("&Preluare fisiere de la scoli", action(commands_.PRELUARE));
    window_.menu("&Utilitare")
        .item("&Calculator", action([this] { CAL(); }))
        .item("&Explorer", action([this] { EXPL(); }));
}

void Principal::defineToolbar()
{
    toolkit::ToolbarDef def;
    def.buttonWidth = 110;
    def.buttonHeight = 35;
    def.imageWidth = 35;
    def.imageHeight = 35;
    def.flat = true;
    def.captionRight = true;
    def.sunken = true;
    def.autoSize = true;

    // The buttons are 110 by 35 with 35 by 35 pictures and captions to their right. The picture
    // files are looked up by name.
    toolkit::Toolbar toolbar = window_.toolbar("ToolBar_1", def);
    toolbar.button("Button_0", {.caption = "Initializare", .picture = "init.bmp", .tooltip = "",
                                .onClick = action(commands_.INITIALIZARE)});
    toolbar.button("Button_1", {.caption = "Actualizare", .picture = "edit.bmp", .tooltip = "",
                                .onClick = action(commands_.CADRE)});
    toolbar.button("Button_2", {.caption = "Vizualizare", .picture = "Find.bmp", .tooltip = "",
                                .onClick = action(commands_.VIZUALIZARE)});
    // F1 is bound only to the manual button.
    toolbar.button("Button_3", {.caption = "Manual", .picture = "readme.bmp", .tooltip = "",
                                .key = "F1", .onClick = action([this] { INFO(); })});
    toolbar.button("Button_4", {.caption = "Iesire", .picture = "Close.bmp", .tooltip = "",
                                .onClick = action([this] { PARASIRE(); })});
}

void Principal::defineStatusBar()
{
    // The date is read once, at construction, so the status bar keeps that day until the window is
    // rebuilt.
    const std::string today = ws_.DTOC(runtime::Clock::today());
    // The inspectorate part gets width 0 and the date part gets 90 or 70: "dd/mm/yyyy" ends with
    // "yyyy", so it gets 90.
    window_.statusBar({.parts = {{kStatusInspectorate, 0},
                                 {today, statusDateWidth(ws_.dateFormat())}}});
}

void Principal::INFO()
{
    runtime::OperationFrame frame("INFO");
    std::error_code ec;
    // The manual path is relative to the current folder. A filesystem error sets ec, and exists
    // then returns false, so an unreadable path is treated as a missing manual.
    if (std::filesystem::exists(kManualFile, ec))
        toolkit::OpenManual(kManualFile, kManualPages);
    else
        toolkit::MsgBox("Nu gasesc fisierul Manual.chm", "Eroare");
}

void Principal::CAL()
{
    runtime::OperationFrame frame("CAL");
    // An empty program name means no calculator was found.
    const std::string program = calculatorProgram();
    if (program.empty())
        toolkit::MsgBox(kNoCalculator, "Eroare");
    else
        toolkit::ShellOpen(program);
}

void Principal::EXPL()
{
    runtime::OperationFrame frame("EXPL");
    // An empty target does nothing and shows no message, unlike CAL.
    const std::string target = fileManagerTarget();
    if (!target.empty())
        toolkit::ShellOpen(target);
}

void Principal::VERSIUNEA()
{
    runtime::OperationFrame frame("VERSIUNEA");
    toolkit::MsgInfo(aboutText(maker_), kAboutTitle);
}

void Principal::PARASIRE()
{
    runtime::OperationFrame frame("PARASIRE");
    // Leaving goes through Release on the main window.
    window_.Release();
}

}  // namespace shell
