// Runs one change over two tables and ends itself at an exact step of the
// file layer, as a kill would end it there:
//   change_worker <folder> <change> <step>
// The change is one of kChanges (change_register.h). Steps count every write,
// cut, sync, rename and removal from the start; at step <step> the process
// ends at once, before the step is taken. It prints "committed" when the
// change said it was done and "ended" when it ran to its end unstopped.
#include "change_register.h"

#include "store/file.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace store;

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    std::filesystem::current_path(argv[1]);
    const long stopAt = std::stol(argv[3]);
    long steps = 0;
    fs::watchSteps([&](fs::Step) {
        if (++steps == stopAt) {
            std::fflush(stdout);
            std::_Exit(9);
        }
        return true;
    });
    installFailureHandler([](const Error&) -> Reply { std::_Exit(3); });
    {
        Workspace ws;
        storetest::openRegister(ws);
        if (storetest::runChange(ws, argv[2])) {
            std::printf("committed\n");
            std::fflush(stdout);
        }
    }
    std::printf("ended\n");
    std::fflush(stdout);
    return 0;
}
