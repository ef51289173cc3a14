// What the toolkit keeps for each defined window and control (internal).
#pragma once

#include <QChar>
#include <QPointer>
#include <QSize>
#include <QWidget>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/control.h"
#include "toolkit/control_defs.h"
#include "toolkit/window.h"

class QEventLoop;
class QTabWidget;
class QStatusBar;

namespace toolkit::detail {

class ComboBinding;
class BrowseView;
class WindowWidget;
struct WindowEntry;

struct ControlEntry {
    std::string name;
    Kind kind = Kind::Label;
    WindowEntry* window = nullptr;
    QPointer<QWidget> widget;

    Action onClick;
    Action onDelete;  // a browse: the Delete key on a row
    Action onChange;
    Action onLostFocus;
    Action onGotFocus;

    int decimals = 0;  // number box: digits after the point of the mask
    std::unique_ptr<ComboBinding> combo;
    BrowseView* browse = nullptr;  // owned by its window's widgets

    // Tab: the widgets of each page, page 1 first.
    std::vector<std::vector<QPointer<QWidget>>> pages;

    // Toolbar and its buttons.
    ControlEntry* toolbar = nullptr;        // of a tool button
    std::vector<ControlEntry*> toolButtons; // of a toolbar
    QChar shortcut;                         // letter after "&", upper case; null when none
    ToolbarDef toolbarDef;

    // As the window declared them (rectangle from the client area's or the
    // tab control's top-left), for checking what the widget shows.
    std::optional<Rect> declaredRect;
    Stretch stretch;  // how it follows the window's resizing
    std::optional<Font> declaredFont;
    std::optional<std::string> declaredCaption;
    bool onTab = false;

    ControlEntry();
    ~ControlEntry();
};

struct WindowEntry {
    WindowDef def;
    QPointer<WindowWidget> widget;
    QWidget* client = nullptr;  // controls are placed on it
    std::vector<class QMenu*> menus;
    QWidget* toolbar = nullptr;  // spans the client area's top edge
    std::vector<std::shared_ptr<ControlEntry>> controls;  // creation order
    std::map<std::string, std::shared_ptr<ControlEntry>> byName;  // folded names
    bool shown = false;
    bool releasing = false;  // its on-release operation is running
    bool released = false;
    bool maximizeOnShow = false;
    bool centerOnShow = false;
    bool outerSizeApplied = false;  // the declared outer size was given once the frame was known
    QSize declaredClient;           // the client area's size at the declared outer size
    QEventLoop* loop = nullptr;  // while Activate waits
    std::vector<QPointer<QWidget>> disabledOthers;  // re-enabled on release
    std::vector<QPointer<QWidget>> focusOfOthers;   // their focused controls, given the focus back on release
};

// Places the window's controls that follow its resizing (Control::SetStretch).
void placeStretched(WindowEntry& entry);

// The defined windows, in definition order.
std::vector<std::shared_ptr<WindowEntry>>& windows();
std::shared_ptr<WindowEntry> findWindow(const std::string& name);

// The control shown by a widget, or null.
ControlEntry* controlOf(const QObject* widget);
void attachWidget(ControlEntry& entry, QWidget* widget);

// The entry behind a window handle; misuse (reported from `operation`) when
// the window was released.
std::shared_ptr<WindowEntry> liveWindow(const std::weak_ptr<WindowEntry>& window, const char* operation);

// Adds a control entry under a name not yet used in the window; misuse otherwise.
std::shared_ptr<ControlEntry> newControl(WindowEntry& window, const std::string& name, Kind kind,
                                         const char* operation);

// The letter after a single "&" of a caption, upper case; null when none.
QChar mnemonicOf(const std::string& caption);

// Runs an event operation; a copy is run, so the operation may release its own window.
void runAction(const Action& action);

// Runs a control's event operation unless its window is gone.
void runEvent(const ControlEntry& control, const Action& action);

// Watches keys (Enter navigation, toolbar shortcuts) and focus for every control.
void ensureEventFilter();

}  // namespace toolkit::detail
