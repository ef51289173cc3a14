/*
 * Gives the shell its calculator and file-manager commands. On Windows these are fixed program
 * names. Elsewhere the calculator comes from a search of PATH over a preference list, and the file
 * manager gets the working folder in the toolkit's encoding.
 */
#include "shell/system_programs.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "runtime/cp1250.h"

namespace shell {

#ifdef _WIN32

std::string calculatorProgram() { return "calc.exe"; }

std::string fileManagerTarget() { return "explorer.exe"; }

#else

namespace {

// Splits PATH at each colon and tests folder/program as a regular file. Empty entries are skipped,
// and filesystem errors count as not found. Example: "/usr/bin::/bin" tests /usr/bin, skips the
// empty entry, then tests /bin.
bool onPath(std::string_view program)
{
    const char* path = std::getenv("PATH");
    if (path == nullptr)
        return false;
    std::string_view rest(path);
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        std::error_code ec;
        if (!folder.empty() &&
            std::filesystem::is_regular_file(std::filesystem::path(folder) / program, ec))
            return true;
        // The last entry has no colon after it, so the loop must stop here: remove_prefix(npos +
        // 1) would wrap to zero and loop forever.
        if (colon == std::string_view::npos)
            break;
        rest.remove_prefix(colon + 1);
    }
    return false;
}

}  // namespace

std::string calculatorProgram()
{
    // The order is the preference; the first one found wins.
    constexpr std::array<std::string_view, 7> calculators = {
        "gnome-calculator", "kcalc", "qalculate-qt", "qalculate-gtk",
        "galculator", "mate-calc", "xcalc"};
    for (std::string_view program : calculators)
        if (onPath(program))
            return std::string(program);
    return "";
}

std::string fileManagerTarget()
{
    std::error_code ec;
    // On error current_path gives an empty path, so the text handed on is empty; u8string holds
    // char8_t, which is why its bytes are copied into a std::string below.
    const std::u8string folder = std::filesystem::current_path(ec).u8string();
    return runtime::cp1250FromUtf8(std::string(folder.begin(), folder.end()));
}

#endif

}  // namespace shell
