// What every window class uses: the window it owns, the event actions
// declared inside its command ("(b)NAME"), and opening it modally.
//
//   class Frmviz {
//   public:
//       explicit Frmviz(store::Workspace& ws) : ws_(ws) {}
//       void VIZUALIZARE() { toolkit::openModal("VIZUALIZARE", window_, [this] { define(); }); }
//   private:
//       void define() {
//           window_ = toolkit::Window::define({.name = "frmViz", .onInit = action(&Frmviz::OPENT),
//                                              .workspace = &ws_});
//       }
//       toolkit::Action action(void (Frmviz::*operation)()) { return toolkit::blockAction("VIZUALIZARE", this, operation); }
//       store::Workspace& ws_;
//       toolkit::OwnedWindow window_;
//   };
#pragma once

#include <string>
#include <utility>

#include "toolkit/control_defs.h"
#include "toolkit/window.h"

namespace toolkit {

// An event action declared inside the operation `owner`: it runs `operation`
// under the frame "(b)OWNER", so the call chain of a failure shows where it
// was declared. An empty operation does nothing (under the frame).
Action blockAction(std::string owner, Action operation);

// The same for an operation of a window class.
template <class WindowClass>
Action blockAction(std::string owner, WindowClass* self, void (WindowClass::*operation)())
{
    return blockAction(std::move(owner), Action([self, operation] { (self->*operation)(); }));
}

// The window of a window class: none until the class defines it; released
// (its on-release operation run) when the class goes or defines it again.
class OwnedWindow : public Window {
public:
    OwnedWindow() = default;
    ~OwnedWindow() { Release(); }
    OwnedWindow(const OwnedWindow&) = delete;
    OwnedWindow& operator=(const OwnedWindow&) = delete;

    OwnedWindow& operator=(const Window& window)
    {
        Release();
        Window::operator=(window);
        return *this;
    }
};

// The command that opens a modal window: under the frame of `operation`,
// `define` defines `window`, which is then activated. Returns when the
// window has been released.
void openModal(const std::string& operation, Window& window, const Action& define);

}  // namespace toolkit
