// A program of the tests run as a separate process, as another program or a
// second copy of this one would run: what it prints is read through a pipe,
// and it can be killed the way the system ends a crashed program.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace storetest {

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts `program` with `args`, its standard output going to a pipe.
    bool start(const std::string& program, const std::vector<std::string>& args);
    // Bytes of its output (blocks until some come), 0 once it has ended.
    long read(char* buffer, std::size_t size);
    // Ends it at once, without letting it clean up.
    void kill();
    // Waits for it to end; true when it was killed rather than ending by itself.
    bool waitKilled();

private:
#ifdef _WIN32
    void* process_ = nullptr;
    void* output_ = nullptr;
#else
    int pid_ = -1;
    int output_ = -1;
#endif
    bool waited_ = false;
};

}  // namespace storetest
