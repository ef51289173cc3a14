/*
 * Fixes the run's date and deleted-record settings in the workspace and the toolkit, and sizes the
 * status bar's date part.
 */
#include "shell/run_settings.h"

#include <algorithm>

#include "store/workspace.h"
#include "toolkit/settings.h"
#include "runtime/text.h"

namespace shell {

std::string dateFormatFor(bool fourDigitYears)
{
    return fourDigitYears ? "dd/mm/yyyy" : "dd/mm/yy";
}

RunSettings applyRunSettings(store::Workspace& ws)
{
    RunSettings settings;
    // Four-digit years are always on here, so dateFormat is always "dd/mm/yyyy".
    settings.fourDigitYears = true;
    settings.dateFormat = dateFormatFor(settings.fourDigitYears);
    settings.deletedHidden = true;
    settings.browseSync = true;

    ws.SET(store::setting::DATEFORMAT, settings.dateFormat);
    ws.SET(store::setting::DELETED, settings.deletedHidden);
    toolkit::SetBrowseSync(settings.browseSync);
    return settings;
}

int statusDateWidth(std::string_view dateFormat)
{
    // Lowercasing lets "YYYY" match too. "yyyy/mm/dd" and "dd/mm/yyyy" give 90, and "dd/mm/yy"
    // gives 70.
    const std::string lower = runtime::lowerCase(dateFormat);
    const bool yearFirst = lower.starts_with("yyyy");
    const bool yearLast = lower.ends_with("yyyy");
    return yearFirst || yearLast ? 90 : 70;
}

}  // namespace shell
