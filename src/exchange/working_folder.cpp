/*
 * Wraps the current-folder calls of std::filesystem in their error_code forms, so a failure gives
 * an empty path or false instead of throwing; holdsFile scans one folder for a regular file whose
 * name matches case-insensitively.
 */
#include "exchange/working_folder.h"

#include <system_error>

#include "runtime/text.h"

namespace exchange {

std::filesystem::path currentFolder()
{
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::current_path(ec);
    return ec ? std::filesystem::path() : folder;
}

bool makeCurrent(const std::filesystem::path& folder)
{
    std::error_code ec;
    std::filesystem::current_path(folder, ec);
    return !ec;
}

bool holdsFile(const std::filesystem::path& folder, const std::string& name)
{
    std::error_code ec;
    const std::string wanted = runtime::upperCase(name);
    // An error on opening or stepping through the folder ends the scan, and the function then
    // answers false.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (runtime::upperCase(it->path().filename().string()) == wanted && it->is_regular_file(ec))
            return true;
    return false;
}

}  // namespace exchange
