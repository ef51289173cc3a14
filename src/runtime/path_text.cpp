/*
 * Converts between UTF-8 text and std::filesystem::path through std::u8string, so no local code
 * page reads the bytes; shownPath turns that UTF-8 into Windows-1250.
 */
#include "runtime/path_text.h"

#include "runtime/cp1250.h"

namespace runtime {

std::filesystem::path pathFromUtf8(std::string_view utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8Of(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::string shownPath(const std::filesystem::path& path) { return cp1250FromUtf8(utf8Of(path)); }

}  // namespace runtime
