// The drives a file set can be copied to besides the desktop.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace toolkit {

// "A:" where the system has a diskette drive A:, then the removable drives that
// are plugged in now (a drive letter such as "E:" on Windows, the mount folder
// of a USB stick elsewhere). Nothing is read from a drive to list it.
std::vector<std::string> DisketteDrives();

// The root folder of a drive as listed: "A:" gives "A:\", a folder stays as it is.
std::filesystem::path DriveRoot(const std::string& drive);

}  // namespace toolkit
