// File names and the texts that name them. A name that comes as text (an
// argument, a name from Qt) is UTF-8; a message shows Windows-1250. On
// Windows a std::filesystem::path made from a plain std::string reads it in
// the system's ANSI code page, so names go through these.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace runtime {

std::filesystem::path pathFromUtf8(std::string_view utf8);
std::string utf8Of(const std::filesystem::path& path);
// The path as a message shows it (Windows-1250, comma-below s and t by their
// cedilla forms, any other letter 1250 lacks as "?").
std::string shownPath(const std::filesystem::path& path);

}  // namespace runtime
