/*
 * Runs a test program as a separate process whose standard output goes to a pipe, reads that
 * output, and can kill the process without letting it clean up. There is one implementation for
 * Windows and one for POSIX. start gives the child only the pipe's write end and closes the
 * parent's copy, so read returns 0 once the child has ended. Calling kill and then waitKilled
 * tells a killed child from one that ended by itself. If nobody waited, the destructor does both
 * before closing what it holds.
 */
#include "child_process.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace storetest {

#ifdef _WIN32

namespace {
// TerminateProcess gives the child this exit code, which waitKilled compares against; a child
// exiting by itself with the same code would also count as killed.
constexpr UINT KILLED_EXIT_CODE = 0xDEAD;

std::wstring widen(const std::string& s)
{
    // The first call only measures the UTF-16 length, and the second fills the buffer of that
    // length.
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
    return w;
}

// The arguments need no more than quotes: none of the tests' holds a quote.
std::wstring quoted(const std::string& s) { return L"\"" + widen(s) + L"\""; }
}  // namespace

ChildProcess::~ChildProcess()
{
    if (process_ && !waited_) {
        kill();
        waitKilled();
    }
    if (output_)
        ::CloseHandle(output_);
    if (process_)
        ::CloseHandle(process_);
}

bool ChildProcess::start(const std::string& program, const std::vector<std::string>& args)
{
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    // The pipe is made inheritable, then its read end is excluded so that the child inherits only
    // the write end.
    if (!::CreatePipe(&readEnd, &writeEnd, &inherit, 0))
        return false;
    ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    std::wstring commandLine = quoted(program);
    for (const std::string& a : args)
        commandLine += L" " + quoted(a);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION info{};
    const BOOL started = ::CreateProcessW(widen(program).c_str(), commandLine.data(), nullptr, nullptr,
                                          TRUE, 0, nullptr, nullptr, &startup, &info);
    ::CloseHandle(writeEnd);
    // The parent's write end is already closed, so the pipe's writer ends with the child and read
    // then reports 0.
    if (!started) {
        ::CloseHandle(readEnd);
        return false;
    }
    ::CloseHandle(info.hThread);
    process_ = info.hProcess;
    output_ = readEnd;
    return true;
}

long ChildProcess::read(char* buffer, std::size_t size)
{
    DWORD got = 0;
    // A failed read, such as on a broken pipe after the child has gone, is taken as the end of
    // output.
    if (!::ReadFile(output_, buffer, static_cast<DWORD>(size), &got, nullptr))
        return 0;
    return static_cast<long>(got);
}

void ChildProcess::kill() { ::TerminateProcess(process_, KILLED_EXIT_CODE); }

bool ChildProcess::waitKilled()
{
    ::WaitForSingleObject(process_, INFINITE);
    waited_ = true;
    DWORD code = 0;
    ::GetExitCodeProcess(process_, &code);
    return code == KILLED_EXIT_CODE;
}

#else

ChildProcess::~ChildProcess()
{
    if (pid_ > 0 && !waited_) {
        kill();
        waitKilled();
    }
    if (output_ >= 0)
        ::close(output_);
}

bool ChildProcess::start(const std::string& program, const std::vector<std::string>& args)
{
    int out[2];
    if (::pipe(out) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, descriptor 1 becomes the pipe and both original descriptors are closed,
    // leaving descriptor 1 as the child's only hold on the pipe.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    std::vector<std::string> all = {program};
    all.insert(all.end(), args.begin(), args.end());
    // The pointers refer into `all`, which outlives the spawn. argv[0] is the program path, and
    // the list ends with null.
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        // Resetting pid_ keeps the destructor from killing or waiting on a process that never
        // started.
        pid_ = -1;
        return false;
    }
    output_ = out[0];
    return true;
}

long ChildProcess::read(char* buffer, std::size_t size)
{
    for (;;) {
        const ssize_t n = ::read(output_, buffer, size);
        if (n >= 0)
            return static_cast<long>(n);
        // A read interrupted by a signal is retried; any other error counts as the end of output.
        if (errno != EINTR)
            return 0;
    }
}

void ChildProcess::kill() { ::kill(pid_, SIGKILL); }

bool ChildProcess::waitKilled()
{
    int status = 0;
    ::waitpid(pid_, &status, 0);
    waited_ = true;
    // This is true for a death by any signal, not only the SIGKILL that kill sends.
    return WIFSIGNALED(status);
}

#endif

}  // namespace storetest
