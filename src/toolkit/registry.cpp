/*
 * Holds the process-wide list of defined windows and an index from each widget to its control
 * entry. attachWidget fills the index, and a control entry's destructor removes every index line
 * that points at it, so controlOf does not return an entry that is gone. Window lookup ignores
 * case, and event actions are skipped for released windows.
 */
#include <QHash>

#include "toolkit/combo_binding.h"
#include "toolkit/entries.h"
#include "toolkit/misuse.h"
#include "toolkit/qtext.h"

namespace toolkit::detail {
namespace {
QHash<const QObject*, ControlEntry*>& widgetIndex()
{
    static QHash<const QObject*, ControlEntry*> index;
    return index;
}
}  // namespace

ControlEntry::ControlEntry() = default;

ControlEntry::~ControlEntry()
{
    for (auto it = widgetIndex().begin(); it != widgetIndex().end();) {
        if (it.value() == this)
            it = widgetIndex().erase(it);
        else
            ++it;
    }
}

std::vector<std::shared_ptr<WindowEntry>>& windows()
{
    static std::vector<std::shared_ptr<WindowEntry>> defined;
    return defined;
}

std::shared_ptr<WindowEntry> findWindow(const std::string& name)
{
    const std::string folded = foldName(name);
    // The first window whose folded name matches wins.
    for (const auto& window : windows())
        if (foldName(window->def.name) == folded) return window;
    return nullptr;
}

ControlEntry* controlOf(const QObject* widget)
{
    return widgetIndex().value(widget, nullptr);
}

void attachWidget(ControlEntry& entry, QWidget* widget)
{
    entry.widget = widget;
    // A widget attached again now points only at the new entry.
    widgetIndex().insert(widget, &entry);
}

void runAction(const Action& action)
{
    // The action runs from a copy, so it keeps working even if it replaces or destroys the stored
    // action while it runs. An empty action does nothing.
    const Action copy = action;
    if (copy) copy();
}

void runEvent(const ControlEntry& control, const Action& action)
{
    if (control.window && control.window->released) return;
    runAction(action);
}

}  // namespace toolkit::detail

namespace toolkit {

Window window(const std::string& name)
{
    auto entry = detail::findWindow(name);
    // An unknown name is reported as a misuse under GETWINDOW.
    if (!entry) reportMisuse("GETWINDOW", "Window " + name + " not defined.");
    return Window(entry);
}

bool windowExists(const std::string& name)
{
    return detail::findWindow(name) != nullptr;
}

Control control(const std::string& windowName, const std::string& controlName)
{
    return window(windowName).control(controlName);
}

}  // namespace toolkit
