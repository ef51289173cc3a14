/*
 * Lists the drives a file set can be copied to, using only the system's drive table or mount list
 * so that no medium is touched. Turns a listed name into the root folder to copy into.
 */
#include "toolkit/drives.h"

#include <QDir>
#include <QStorageInfo>

#ifdef _WIN32
#include <windows.h>
#endif

namespace toolkit {

std::vector<std::string> DisketteDrives()
{
    std::vector<std::string> drives;
#ifdef _WIN32
    const DWORD present = ::GetLogicalDrives();
    // Bit 0 of the mask is A:, which is listed whenever it is present, without asking its drive
    // type.
    if (present & 1u)
        drives.push_back("A:");
    for (int letter = 2; letter < 26; ++letter) {  // C: onwards; B: is a second diskette drive
        if (!(present & (1u << letter)))
            continue;
        const wchar_t root[] = {static_cast<wchar_t>(L'A' + letter), L':', L'\\', 0};
        if (::GetDriveTypeW(root) == DRIVE_REMOVABLE)
            drives.push_back(std::string(1, static_cast<char>('A' + letter)) + ":");
    }
#else
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        // Only valid, writable volumes mounted under the usual removable-media folders count.
        if (volume.isValid() && !volume.isReadOnly() &&
            (root.startsWith("/media/") || root.startsWith("/run/media/")))
            drives.push_back(QDir::toNativeSeparators(root).toStdString());
    }
#endif
    return drives;
}

std::filesystem::path DriveRoot(const std::string& drive)
{
    // "E:" becomes "E:\" because a bare "E:" means the current folder on that drive, not its root.
    if (drive.size() == 2 && drive[1] == ':')
        return std::filesystem::path(drive + "\\");
    return std::filesystem::path(drive);
}

}  // namespace toolkit
