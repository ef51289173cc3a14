/*
 * Resolves a picture name to an existing file, falling back to a same-folder name that matches
 * once both names are passed through foldName.
 */
#include "toolkit/picture_file.h"

#include <filesystem>
#include <system_error>

#include "toolkit/qtext.h"

namespace toolkit::detail {

QString pictureFile(const std::string& name)
{
    const std::filesystem::path path(toQt(name).toStdU16String());
    std::error_code error;
    // An empty name, or one that exists, comes back as given; an error from exists counts as not
    // existing.
    if (name.empty() || std::filesystem::exists(path, error)) return toQt(name);
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    const std::string wanted = foldName(fromQt(QString::fromStdU16String(path.filename().u16string())));
    // With the error code, a missing or unreadable folder yields no entries instead of throwing.
    // The first matching entry in directory order wins.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string candidate = fromQt(QString::fromStdU16String(entry.path().filename().u16string()));
        if (foldName(candidate) == wanted) return QString::fromStdU16String(entry.path().u16string());
    }
    return toQt(name);
}

}  // namespace toolkit::detail
