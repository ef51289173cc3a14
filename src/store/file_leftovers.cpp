// Leftovers of ended processes: the files that File::createBeside makes are
// named ".<file>.<process>.<n><suffix>". A ".tmp" one whose process has ended
// belongs to a pack or an empty that was killed before it replaced its table.
#include "store/file.h"

#include <cctype>
#include <charconv>
#include <limits>
#include <system_error>
#include <vector>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <cerrno>
#include <signal.h>
#include <unistd.h>
#endif

namespace store::fs {

#ifdef _WIN32

bool processRunning(unsigned long processId)
{
    HANDLE process = ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE,
                                   static_cast<DWORD>(processId));
    if (!process)
        return ::GetLastError() == ERROR_ACCESS_DENIED;  // it exists, it is not ours
    const bool running = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    ::CloseHandle(process);
    return running;
}

unsigned long currentProcessId() { return static_cast<unsigned long>(::GetCurrentProcessId()); }

#else

bool processRunning(unsigned long processId)
{
    const auto pid = static_cast<pid_t>(processId);
    if (pid <= 0 || static_cast<unsigned long>(pid) != processId)
        return false;
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

unsigned long currentProcessId() { return static_cast<unsigned long>(::getpid()); }

#endif

namespace {

bool allDigits(const std::string& s)
{
    if (s.empty() || s.size() > 10)
        return false;
    for (const char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// The file and the process of a name made by createBeside with `suffix`;
// false for other names.
bool parseLeftover(const std::string& name, const std::string& suffix, std::string& file,
                   unsigned long& processId)
{
    if (name.size() < 1 + suffix.size() || name[0] != '.' ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    const std::string stem = name.substr(1, name.size() - 1 - suffix.size());  // <file>.<process>.<n>
    const auto lastDot = stem.rfind('.');
    if (lastDot == std::string::npos || lastDot == 0)
        return false;
    const auto processDot = stem.rfind('.', lastDot - 1);
    if (processDot == std::string::npos || processDot == 0)
        return false;
    const std::string process = stem.substr(processDot + 1, lastDot - processDot - 1);
    if (!allDigits(stem.substr(lastDot + 1)) || !allDigits(process))
        return false;
    // Ten digits may pass what a process number holds on this platform: no name of ours.
    unsigned long long number = 0;
    std::from_chars(process.data(), process.data() + process.size(), number);
    if (number > std::numeric_limits<unsigned long>::max())
        return false;
    file = stem.substr(0, processDot);
    processId = static_cast<unsigned long>(number);
    return true;
}

}  // namespace

std::vector<std::filesystem::path> leftovers(const std::filesystem::path& folder, const std::string& suffix,
                                             const std::string& fileName)
{
    const unsigned long self = currentProcessId();
    std::vector<std::filesystem::path> ended;
    std::error_code error;
    std::filesystem::directory_iterator it(folder.empty() ? "." : folder, error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        std::string file;
        unsigned long processId = 0;
        if (!parseLeftover(it->path().filename().string(), suffix, file, processId))
            continue;
        if ((!fileName.empty() && file != fileName) || processId == self || processRunning(processId))
            continue;
        std::error_code ignored;
        if (it->is_regular_file(ignored))
            ended.push_back(it->path());
    }
    return ended;
}

int removeLeftovers(const std::filesystem::path& folder, const std::string& fileName)
{
    int removed = 0;
    for (const auto& path : leftovers(folder, ".tmp", fileName)) {
        std::error_code ignored;
        if (std::filesystem::remove(path, ignored))
            ++removed;
    }
    return removed;
}

}  // namespace store::fs
