// The school selection window frminit: the master list of schools (scoli)
// above, the chosen school network (retea) below, and the operations that
// add a school to the network and take one out of it.
#pragma once

#include "store/workspace.h"
#include "toolkit/window.h"
#include "toolkit/window_class.h"

namespace network {

class Frminit {
public:
    // The window is released when the object goes, if it is still open.
    explicit Frminit(store::Workspace& ws);
    Frminit(const Frminit&) = delete;
    Frminit& operator=(const Frminit&) = delete;

    // Builds the window, centres it and shows it modally; returns when it is closed.
    void INITIALIZARE();

    // Builds and centres the window without showing it.
    void define();
    toolkit::Window& window() { return window_; }

    void OPEN();       // on-init: scoli, retea and cadre, each in a new work area
    void ALEG();       // the school selected in the master list joins the network
    void STERGALES();  // the selected network school leaves it, unless a teacher refers to it
    void CLOSE();      // on-release: packs retea, closes every table

private:
    // An event action declared inside INITIALIZARE.
    toolkit::Action action(void (Frminit::*operation)());

    store::Workspace& ws_;
    toolkit::OwnedWindow window_;
};

// The command of the main window's "Initializare".
void INITIALIZARE(store::Workspace& ws);

}  // namespace network
