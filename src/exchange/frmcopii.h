// The window frmCopii, "Restaurare copie": the dated copies that imports,
// merges and packs keep in the working folder's Copii/, newest first, each
// with its table, date and time and number of records, and the restore of
// the chosen one in place of its table.
#pragma once

#include <filesystem>
#include <vector>

#include "store/dated_copies.h"
#include "store/workspace.h"
#include "toolkit/window_class.h"

namespace exchange {

class Frmcopii {
public:
    explicit Frmcopii(store::Workspace& ws);
    Frmcopii(const Frmcopii&) = delete;
    Frmcopii& operator=(const Frmcopii&) = delete;

    // Builds the window, centres it and shows it modally; returns when it is closed.
    void RESTAURARE();

    // Builds and centres the window without showing it.
    void define();
    toolkit::Window& window() { return window_; }

    void LISTA();    // fills Lstcopii from Copii/
    void RESTORE();  // cmdRestaurare: asks, then restores the chosen copy

    const std::vector<store::DatedCopy>& copies() const { return copies_; }

private:
    store::Workspace& ws_;
    std::filesystem::path working_;
    std::vector<store::DatedCopy> copies_;
    toolkit::OwnedWindow window_;
};

// The command of the main window's "Restaurare copie".
void RESTAURARE(store::Workspace& ws);

}  // namespace exchange
