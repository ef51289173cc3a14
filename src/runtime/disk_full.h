// A full disk is not a fault of the program. An operation that can give back
// everything it began opens a DiskFullWatch; while one lives, a failure whose
// cause is a disk without room goes to the innermost watch instead of the
// failure handler, and the raiser gives up with its failure result (as on the
// answer Default). The operation then asks happened(), is sure nothing it
// began is left, and tells the user with noRoomMessage. Without a watch a
// full disk takes the handler's path like any other failure.
#pragma once

#include "runtime/failure.h"

#include <optional>
#include <string>

namespace runtime {

// The system's number for a disk without room (ERROR_DISK_FULL); the file
// layer reports every form of it, on every system, with this number.
inline constexpr int kDiskFullCode = 112;

class DiskFullWatch {
public:
    DiskFullWatch();
    ~DiskFullWatch();
    DiskFullWatch(const DiskFullWatch&) = delete;
    DiskFullWatch& operator=(const DiskFullWatch&) = delete;

    bool happened() const { return first_.has_value(); }
    // The first failure that ran out of room.
    const std::optional<Error>& first() const { return first_; }

    // Called by raise: true when a watch took the failure.
    static bool take(const Error& error);

private:
    DiskFullWatch* outer_;
    std::optional<Error> first_;
};

// "Nu este spatiu pe disc pentru <what>: nu s-a schimbat nimic. Eliberati
// spatiu si repetati." `what` says in the user's words what was being written.
std::string noRoomMessage(const std::string& what);

}  // namespace runtime
