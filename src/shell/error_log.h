// The HTML error log "ErrorLog.Htm": created with its header, then only
// extended. The log is never closed while the program runs and every write
// goes to the file at once, because the program ends right after an entry.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>

namespace shell {

inline constexpr const char* kErrorLogName = "ErrorLog.Htm";
inline constexpr const char* kErrorLogTitle = "Velstra Errorlog File";

// A handle of an open log; nullptr when the log could be neither created nor
// opened. Writing through a null handle does nothing, so such an entry is lost.
using LogHandle = std::ostream*;

// Opens "ErrorLog.Htm" in the current folder for appending. A missing log is
// created with header lines 1 and 2 and the "<HR>" line.
LogHandle HTML_ERRORLOG();

// Creates the file at path and writes header lines 1 and 2 with the title.
LogHandle HTML_INI(const std::filesystem::path& path, const std::string& title);

// Writes one text line: the text without trailing spaces, "<BR>", CR LF.
bool HTML_LINETEXT(LogHandle log, const std::string& text);

// Writes the "<HR>" line.
bool HTML_LINE(LogHandle log);

}  // namespace shell
