/*
 * Gives the program's arguments after its name. On Windows it also reconnects standard output and
 * errors to the console the program was started from. On Windows the arguments come from the wide
 * command line, converted to UTF-8; elsewhere argv is taken as it is.
 */
#include "toolkit/command_line.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#endif

namespace toolkit {

#ifdef _WIN32

namespace {

std::string utf8(const wchar_t* wide)
{
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    // The size counts the terminating null, so 1 or less means an empty or unconvertible string.
    if (size <= 1) return {};
    std::string text(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
    text.pop_back();  // the terminating null
    return text;
}

}  // namespace

std::vector<std::string> CommandLineArguments(int, char**)
{
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!wide) return arguments;
    // Index 0 is the program's name and is skipped. Each wide argument is converted on its own.
    for (int i = 1; i < count; ++i) arguments.push_back(utf8(wide[i]));
    ::LocalFree(wide);
    return arguments;
}

void UseStartingConsole()
{
    const auto goesNowhere = [](DWORD which) {
        const HANDLE handle = ::GetStdHandle(which);
        return handle == nullptr || handle == INVALID_HANDLE_VALUE;
    };
    const bool output = goesNowhere(STD_OUTPUT_HANDLE), errors = goesNowhere(STD_ERROR_HANDLE);
    // A stream that already goes somewhere (a file or a pipe) is left as it is. Only the streams
    // with no handle are reopened.
    if (!output && !errors) return;
    // When there is no parent console to attach to, nothing is redirected.
    if (!::AttachConsole(ATTACH_PARENT_PROCESS)) return;
    if (output) std::freopen("CONOUT$", "w", stdout);
    if (errors) std::freopen("CONOUT$", "w", stderr);
}

#else

std::vector<std::string> CommandLineArguments(int argc, char** argv)
{
    // With argc 0 the vector is empty; otherwise argv[0] is dropped.
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void UseStartingConsole() {}

#endif

}  // namespace toolkit
