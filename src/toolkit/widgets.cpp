/*
 * Finds the Qt widgets behind toolkit handles through their entries, and releases every registered
 * window, newest first, before Qt deletes them.
 */
#include "toolkit/widgets.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include "toolkit/entries.h"
#include "toolkit/window_widget.h"

namespace toolkit {

QWidget* widgetOf(const Control& control)
{
    return control.entry()->widget;
}

QWidget* widgetOf(const Window& window)
{
    return detail::findWindow(window.name())->widget.data();
}

void releaseAllWindows()
{
    // This is a copy, since each Release erases its entry from the registry.
    auto all = detail::windows();
    for (auto it = all.rbegin(); it != all.rend(); ++it) Window(*it).Release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace toolkit
