/*
 * Waits briefly for a newly shown top-level window to be exposed, then repaints it synchronously.
 */
#include "toolkit/paint_shown.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>
#include <QWindow>

namespace toolkit::detail {

void paintShown(QWidget* widget)
{
    QWidget* top = widget->window();
    QWindow* handle = top->windowHandle();
    // A window that has no native handle yet is left unpainted.
    if (!handle)
        return;
    // Without a display (the offscreen platform) nothing is waited for.
    if (!handle->isExposed() && QGuiApplication::platformName() != QLatin1String("offscreen")) {
        QElapsedTimer waited;
        waited.start();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // Polls every 2 ms for up to 200 ms, handling only non-input events so that clicks and
        // keys stay queued.
        while (!handle->isExposed() && waited.elapsed() < 200) {
            QThread::msleep(2);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }
    // A window still unexposed after the wait is not painted.
    if (handle->isExposed())
        top->repaint();
}

}  // namespace toolkit::detail
