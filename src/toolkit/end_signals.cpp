// SIGTERM and SIGHUP (logout, shutdown, a closed terminal) reach the event
// loop through a pipe: the handler only writes a byte to it, and a socket
// notifier reads it there. The only signal calls of the program.
#include "toolkit/end_signals.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace toolkit::detail {
namespace {

int pipeEnds[2] = {-1, -1};

extern "C" void onEndSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(pipeEnds[1], &byte, 1);
    errno = saved;
}

}  // namespace

bool watchEndSignals(std::function<void()> onSignal)
{
    if (pipeEnds[0] >= 0) return true;
    if (::pipe(pipeEnds) != 0) return false;
    for (const int end : pipeEnds) {
        ::fcntl(end, F_SETFD, FD_CLOEXEC);
        ::fcntl(end, F_SETFL, O_NONBLOCK);
    }
    auto* notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [onSignal = std::move(onSignal)] {
        char bytes[16];
        while (::read(pipeEnds[0], bytes, sizeof bytes) > 0) {
        }
        onSignal();
    });
    struct sigaction action = {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
    return true;
}

}  // namespace toolkit::detail

#else

namespace toolkit::detail {

bool watchEndSignals(std::function<void()>)
{
    return false;
}

}  // namespace toolkit::detail

#endif
