// Picture and icon files named as on Windows, where file names ignore case (internal).
#pragma once

#include <QString>
#include <string>

namespace toolkit::detail {

// The file's path: the name itself when it exists, else a file in the same
// folder whose name differs only in letter case, else the name unchanged.
QString pictureFile(const std::string& name);

}  // namespace toolkit::detail
