/*
 * Keeps three run-wide flags in one static created on first use and read or written only through
 * the setter and getter pairs below. The defaults hold until a setter runs: browse sync and Enter
 * navigation off, closing allowed.
 */
#include "toolkit/settings.h"

#include <QCoreApplication>

namespace toolkit {
namespace {
struct Settings {
    bool browseSync = false;
    bool enterNavigation = false;
    bool closeAllowed = true;
};

Settings& settings()
{
    static Settings current;
    return current;
}
}  // namespace

void SetBrowseSync(bool on) { settings().browseSync = on; }
bool BrowseSync() { return settings().browseSync; }
void SetEnterNavigation(bool on) { settings().enterNavigation = on; }
bool EnterNavigation() { return settings().enterNavigation; }
void SetCloseAllowed(bool on) { settings().closeAllowed = on; }
bool CloseAllowed() { return settings().closeAllowed; }

// Posted events are sent out first, then one pass handles whatever is waiting, so both kinds are
// dispatched before this returns.
void PROCESSMESSAGES()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace toolkit
