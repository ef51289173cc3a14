// The window frmFisier that makes the file set for the inspectorate: cadre.dbf
// and discipline.dbf, overtime brought up to date, copied into the folder
// Inspectorat_ on the desktop and then onto the diskette (or a removable drive).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "store/workspace.h"
#include "toolkit/window_class.h"

namespace exchange {

// The file set's folder on the desktop.
std::filesystem::path desktopFileSetFolder();

// Finishes a file set that a copy of the program ended between its renames
// left half in place on the desktop (the program does it when it starts; a
// drive's set is finished by the next copy onto it).
void settleDesktopFileSet();

class Frmfisier {
public:
    // `drives`: the diskette drive list; empty: the drives the system has now.
    explicit Frmfisier(store::Workspace& ws, std::vector<std::string> drives = {});
    Frmfisier(const Frmfisier&) = delete;
    Frmfisier& operator=(const Frmfisier&) = delete;

    // Sets the flags, builds the window, centres it and shows it modally;
    // returns when it is closed.
    void FISIER();

    // Sets the flags and builds and centres the window without showing it.
    void define();
    toolkit::Window& window() { return window_; }

    void OK();                                 // cmdOk: the desktop copy, then FLOPY
    void FLOPY();                              // the diskette check on drive NDISK
    void CHECKDRIVE(const std::string& drive);  // guarded by LACTIVE; tells of a failure
    bool IS_READY(const std::string& drive);    // true when both tables were copied there
    bool LCHECK(const std::filesystem::path& folder);  // the folder can be made current

    // The diskette drive list, the drive to use (from 1) and the two flags.
    const std::vector<std::string>& drives() const { return drives_; }
    int NDISK = 1;
    bool LDISPERR = true;
    bool LACTIVE = false;

private:
    toolkit::Action action(void (Frmfisier::*operation)());

    store::Workspace& ws_;
    std::vector<std::string> drives_;
    toolkit::OwnedWindow window_;
};

// The command of the main window's "Creare fisier pentru inspectorat".
void FISIER(store::Workspace& ws);

}  // namespace exchange
