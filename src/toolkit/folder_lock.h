// A lock on a working folder, held by one copy of the program for as long as
// the object lives. A copy that ends without letting go (killed, crashed)
// leaves no lock that stops the next one: the lock file names its process,
// and a lock whose process has ended is taken over.
#pragma once

#include <filesystem>
#include <memory>

namespace toolkit {

inline constexpr const char* kFolderLockName = "Tarvelis.lck";

class FolderLock {
public:
    enum class State {
        Held,           // this copy holds the folder
        HeldElsewhere,  // another running copy holds it
        Unavailable     // no lock could be made at all (see below); the copy runs unguarded
    };

    // Takes the lock file in `folder`. Where the folder takes no new file (read
    // only, full), the lock is taken in the temporary folder under a name made
    // from the folder's path instead, which still keeps out a second copy on
    // this computer.
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State state() const { return state_; }

private:
    struct Held;
    std::unique_ptr<Held> held_;
    State state_ = State::Unavailable;
    int abruptEnd_ = 0;  // the release registered for an abrupt end
};

}  // namespace toolkit
