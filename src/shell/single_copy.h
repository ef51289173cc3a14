// One copy of the program per working folder.
#pragma once

#include <memory>

#include "toolkit/folder_lock.h"

namespace shell {

inline constexpr const char* kAlreadyOpenText = "Registrul este deja deschis in alta copie a programului.";
inline constexpr const char* kAlreadyOpenTitle = "Atentie !";

// Takes the current folder, the working folder, for this copy of the program
// while the result lives. When another running copy holds it, says so in a
// stop box and gives null: the program then ends before it opens anything.
std::unique_ptr<toolkit::FolderLock> holdWorkingFolder();

}  // namespace shell
