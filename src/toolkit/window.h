// Windows and the controls declared on them. A window's code reads like its
// table: each control is added by name with its position, size, caption,
// font, colour, settings and event operations, e.g.
//
//   Window w = Window::define({.name = "frmViz", .title = "Vizualizare discipline",
//                              .rect = {0, 0, 640, 480}, .icon = "Cadre.Ico",
//                              .onInit = [this] { OPENT(); }, .onRelease = [this] { CLOSET(); },
//                              .workspace = &ws_});
//   w.label("Label_1", {10, 37, 120, 24}, {.caption = "Cadre didactice"});
//   w.browse("BrCadre", {10, 60, 150, 350},
//            {.workArea = "Cadre", .columns = {{"Numele si Prenumele", 150, "NUME"}},
//             .font = arial(8), .onChange = [this] { UPDATEIT(); }});
//
// Window and control names match without regard to case.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/control.h"
#include "toolkit/control_defs.h"

namespace store {
class Workspace;
}

namespace toolkit {

namespace detail {
struct WindowEntry;
}

class Tab;

struct WindowDef {
    std::string name {};
    std::string title {};
    Rect rect = {0, 0, 640, 480};  // outer size
    std::string icon {};              // icon file in the working folder
    bool main = false;             // the main window: releasing it ends the run
    bool systemMenu = true;        // system menu with the close box
    bool minimizeBox = false;
    bool maximizeBox = false;
    bool resizable = true;
    Action onInit {};
    Action onRelease {};
    // The Escape key in the window, when no control takes it (an open list,
    // a cell being edited): the window's Iesire or Renunta; none, it does nothing.
    Action onEscape {};
    // The record store its combos and browses read; must outlive the window.
    store::Workspace* workspace = nullptr;
};

// A window or a page of a tab control: the place controls are added to.
class Container {
public:
    Control label(const std::string& name, Rect rect, LabelDef def);
    Control button(const std::string& name, Rect rect, ButtonDef def);
    Control imageButton(const std::string& name, Rect rect, ImageButtonDef def);
    Control frame(const std::string& name, Rect rect, FrameDef def);
    Control textBox(const std::string& name, Rect rect, TextBoxDef def);
    Control numberBox(const std::string& name, Rect rect, NumberBoxDef def);
    Control editBox(const std::string& name, Rect rect, EditBoxDef def);
    Control checkBox(const std::string& name, Rect rect, CheckBoxDef def);
    // The height is the height with the list open.
    Control comboBox(const std::string& name, Rect rect, ComboDef def);
    Control browse(const std::string& name, Rect rect, BrowseDef def);
    Control list(const std::string& name, Rect rect, ListDef def);
    Control chart(const std::string& name, Rect rect, ChartDef def);
    Tab tab(const std::string& name, Rect rect, TabDef def);

protected:
    friend class Tab;
    Container() = default;
    Container(std::weak_ptr<detail::WindowEntry> window, std::string tabName, int page)
        : window_(std::move(window)), tabName_(std::move(tabName)), page_(page) {}

    std::weak_ptr<detail::WindowEntry> window_;
    std::string tabName_;  // empty: the window's client area
    int page_ = 0;
};

// A tab control; its pages hold controls positioned from the tab's top-left.
class Tab : public Control {
public:
    Tab(Control control, std::weak_ptr<detail::WindowEntry> window)
        : Control(std::move(control)), window_(std::move(window)) {}
    Container page(int number);  // from 1

private:
    std::weak_ptr<detail::WindowEntry> window_;
};

class Toolbar : public Control {
public:
    Toolbar(Control control, std::weak_ptr<detail::WindowEntry> window)
        : Control(std::move(control)), window_(std::move(window)) {}
    // Added left to right.
    Control button(const std::string& name, ToolButtonDef def);

private:
    std::weak_ptr<detail::WindowEntry> window_;
};

// A popup of the menu bar; captions with "&" give the Alt shortcuts.
class Menu {
public:
    Menu(std::weak_ptr<detail::WindowEntry> window, int index)
        : window_(std::move(window)), index_(index) {}
    Menu& item(const std::string& caption, Action action);
    Menu& separator();

private:
    std::weak_ptr<detail::WindowEntry> window_;
    int index_ = 0;
};

class Window : public Container {
public:
    // Defines the window (not yet shown). A second window of the same name
    // while the first is defined is misuse.
    static Window define(const WindowDef& def);

    std::string name() const;

    Menu menu(const std::string& caption);
    Toolbar toolbar(const std::string& name, ToolbarDef def);
    Control statusBar(StatusBarDef def);

    Control control(const std::string& name) const;  // misuse when there is none
    bool hasControl(const std::string& name) const;
    // Every control in the order it was declared.
    std::vector<Control> controls() const;

    // Shows the window, runs on-init, then in creation order refills each
    // combo and re-reads each browse from its table's current record, giving
    // each its last value. A modal window disables the others while shown.
    // In the program the call returns when the window is released (the main
    // window: when the run ends).
    void Activate();
    // As Activate without the event loop: for tests, which drive the window
    // directly and release it themselves.
    void Show();
    // Runs on-release and removes the window; always works, whatever the close
    // permission. Releasing the main window releases every other and ends the run.
    void Release();
    void Center();
    void Maximize();

    // The handle refers to a window defined and not yet released.
    bool defined() const;
    bool visible() const;
    bool enabled() const;  // false while a modal window above it is shown

    // Picture of the window as it is drawn now (for looking at it in tests).
    bool grabToPng(const std::filesystem::path& file) const;

    // No window yet: a window class holds one before it defines its window.
    Window() = default;
    explicit Window(std::weak_ptr<detail::WindowEntry> entry) : Container(std::move(entry), "", 0) {}
};

// A defined window by name; misuse when there is none.
Window window(const std::string& name);
bool windowExists(const std::string& name);

// A control of a defined window by names; misuse when either is missing.
Control control(const std::string& window, const std::string& control);

}  // namespace toolkit
