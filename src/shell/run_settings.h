// The settings MAIN makes once for the whole run, before the main window is built.
#pragma once

#include <string>
#include <string_view>

namespace store {
class Workspace;
}

namespace shell {

struct RunSettings {
    bool fourDigitYears = true;
    std::string dateFormat;  // follows fourDigitYears
    bool deletedHidden = true;
    bool browseSync = true;
};

// "dd/mm/yyyy" with four-digit years, "dd/mm/yy" without.
std::string dateFormatFor(bool fourDigitYears);

// Four-digit years on, the date format that goes with them, records marked
// deleted hidden, browse synchronisation on: set in the record store and the
// windowing layer. Returns what was set.
RunSettings applyRunSettings(store::Workspace& ws);

// Width in pixels of the status bar's date part: room for a four-digit year
// when the format begins or ends with one.
int statusDateWidth(std::string_view dateFormat);

}  // namespace shell
