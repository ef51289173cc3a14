/*
 * Locks the folder that is current at the call for this copy of the program. When another copy
 * holds it, a stop box is shown and null is returned.
 */
#include "shell/single_copy.h"

#include <filesystem>

#include "toolkit/dialogs.h"

namespace shell {

std::unique_ptr<toolkit::FolderLock> holdWorkingFolder()
{
    auto lock = std::make_unique<toolkit::FolderLock>(std::filesystem::current_path());
    if (lock->state() == toolkit::FolderLock::State::HeldElsewhere) {
        toolkit::MsgStop(kAlreadyOpenText, kAlreadyOpenTitle);
        return nullptr;
    }
    return lock;
}

}  // namespace shell
