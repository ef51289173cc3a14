// The main window Principal: its menu, its toolbar ToolBar_1 and its
// two-part status bar, and the commands that need no data: the manual
// (INFO), the calculator (CAL), the explorer (EXPL), the version message and
// leaving the program (PARASIRE).
#pragma once

#include <string>

#include "shell/maker_contact.h"
#include "toolkit/prompter.h"
#include "toolkit/window.h"

namespace store {
class Workspace;
}

namespace shell {

// The commands of the other windows, started from the menu and the toolbar.
// One left empty does nothing.
struct MainCommands {
    toolkit::Action INITIALIZARE;  // school selection
    toolkit::Action CADRE;         // staff window
    toolkit::Action VIZUALIZARE;   // viewer
    toolkit::Action IMPCAD;        // import of the staff table
    toolkit::Action IMPDIS;        // import of the subjects table
    toolkit::Action EXPORT;        // spreadsheet copies
    toolkit::Action RAPCD;         // list of teachers and subjects
    toolkit::Action RAPORT;        // list of teachers and hours
    toolkit::Action FISIER;        // inspectorate file set
    toolkit::Action RESTAURARE;    // the dated copies and their restore
    toolkit::Action PRELUARE;      // schools' file sets merged into the register
    toolkit::Action VERIFICARE;    // check of the whole register
    toolkit::Action ISTORICMOD;    // the changes of a period
    toolkit::Action ISTORICXLS;    // the same as a workbook
    toolkit::Action ARHIVARE;      // old history into Copii/
    toolkit::Action STATISTICI;    // statistics window
};

inline constexpr const char* kStatusInspectorate = "Inspectoratul Scolar al Judetului Valdora";
inline constexpr const char* kManualFile = "Manual.CHM";
// The manual's pages, built into the program, for systems without a viewer of
// the compiled manual.
inline const toolkit::HelpPages kManualPages = {":/manual", "cuprins.hhc", "index.html"};
inline constexpr const char* kNoCalculator = "Nu gasesc niciun program Calculator instalat.";
inline constexpr const char* kIconFile = "Cadre.Ico";

class Principal {
public:
    // Defines the window with its menu, toolbar and status bar; the status
    // bar's date is today's date in the date format in force, taken now.
    // A missing toolbar picture ends the program through the failure handler.
    // `icon` is a file in the working folder or a resource of the program;
    // when it does not exist the window gets the system's default icon.
    // `ws` gives the date format.
    Principal(store::Workspace& ws, MainCommands commands, MakerContact maker, std::string icon = kIconFile);

    toolkit::Window& window() { return window_; }

    void INFO();
    void CAL();
    void EXPL();
    void VERSIUNEA();  // the About box
    void PARASIRE();

private:
    void defineMenu();
    void defineToolbar();
    void defineStatusBar();
    // An action defined inside MAIN: it runs under the frame "(b)MAIN"; an
    // empty command does nothing.
    toolkit::Action action(toolkit::Action operation) const;

    store::Workspace& ws_;
    std::string icon_;
    MainCommands commands_;
    MakerContact maker_;
    toolkit::Window window_;
};

}  // namespace shell
