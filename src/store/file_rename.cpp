// Putting a finished file in another's place by name, for replacements that
// span several files (each file closed): the rename and the folder entry it
// changes reach the disk before the call returns.
#include "store/file.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace store::fs {

#ifdef _WIN32

bool renameOver(const std::filesystem::path& from, const std::filesystem::path& to, int& osCode)
{
    if (!::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        osCode = static_cast<int>(::GetLastError());
        return false;
    }
    return true;
}

#else

namespace {
int dosCodeOf(int err)
{
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        return NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
        return ACCESS_DENIED;
    case ENOSPC:
        return DISK_FULL;
    default:
        return 29;  // write fault
    }
}
}  // namespace

bool renameOver(const std::filesystem::path& from, const std::filesystem::path& to, int& osCode)
{
    // The new file takes the permissions of the one it replaces.
    struct stat st{};
    if (::stat(to.c_str(), &st) == 0)
        ::chmod(from.c_str(), st.st_mode & 07777);
    if (::rename(from.c_str(), to.c_str()) != 0) {
        osCode = dosCodeOf(errno);
        return false;
    }
    return syncFolder(to.parent_path(), osCode);
}

#endif

}  // namespace store::fs
