#include "toolkit/system_end.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include "runtime/abrupt_end.h"
#include "toolkit/end_signals.h"

#ifdef Q_OS_WIN
#include <QSessionManager>
#endif

namespace toolkit {
namespace {

constexpr int kRetryMilliseconds = 20;

struct EndState {
    Action end;
    bool watching = false;
    QPointer<QDialog> answered;  // a box closed for the end; its operation may still run
};

EndState& endState()
{
    static EndState state;
    return state;
}

void tryToEnd()
{
    EndState& state = endState();
    if (!state.end) return;
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        state.answered = dialog;
        dialog->reject();
    }
    // The box's operation goes on when the box is gone; the end waits for it.
    if (state.answered) {
        QTimer::singleShot(kRetryMilliseconds, qApp, tryToEnd);
        return;
    }
    // Asked inside another window's loop (a modal window, a preview), the end
    // releases every window and closes every table; what would follow that loop
    // belongs to windows that are gone, so the program ends here, as it ends
    // after its main window: exit code 0, nothing more shown.
    const bool nested = QThread::currentThread()->loopLevel() > 1;
    const Action end = std::move(state.end);
    state.end = nullptr;
    end();
    if (nested) {
        runtime::runAbruptEnd();
        std::fflush(nullptr);
        std::_Exit(0);
    }
}

}  // namespace

void WhenSystemEnds(Action end)
{
    EndState& state = endState();
    state.end = std::move(end);
    if (state.watching || !qApp) return;
    state.watching = true;
    detail::watchEndSignals(tryToEnd);
#ifdef Q_OS_WIN
    // Windows asks before the session ends; Qt then leaves every event loop.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp, [](QSessionManager&) { tryToEnd(); },
                     Qt::DirectConnection);
#endif
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, tryToEnd);
}

}  // namespace toolkit
