/*
 * Holds the process-wide smoke flag and the helpers that shrink a benchmark program when it is
 * set. takeSmokeFlag must run first, before benchmark::Initialize sees the arguments, since sizes,
 * timed, workFolder and exitStatus all read the flag it sets.
 */
#include "smoke.h"

#include <cstdlib>
#include <cstring>
#include <random>

namespace bench {

namespace {
bool& smokeFlag()
{
    // A function-local static, false until takeSmokeFlag sees the flag.
    static bool flag = false;
    return flag;
}
}  // namespace

bool takeSmokeFlag(int& argc, char** argv)
{
    int kept = 1;
    // argv[0] is kept and the other arguments move down over the removed ones, in order; every
    // --smoke is removed if it is given more than once.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--smoke") == 0)
            smokeFlag() = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    // argv[argc] stays null, as at program start.
    argv[argc] = nullptr;
    return smokeFlag();
}

bool smoke() { return smokeFlag(); }

std::vector<long> sizes(std::vector<long> full)
{
    if (smoke()) return {12};
    return full;
}

benchmark::internal::Benchmark* timed(benchmark::internal::Benchmark* b, double minTime)
{
    if (smoke()) return b->Iterations(1);
    return b->MinTime(minTime);
}

std::filesystem::path workFolder(const std::string& name)
{
    std::filesystem::path folder;
    if (const char* chosen = std::getenv("TARVELIS_BENCH_DIR"))
        folder = chosen;
    else
        folder = (std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                       : std::filesystem::temp_directory_path()) /
                 name;
    // The random number gives each smoke run a folder of its own, even under a chosen folder.
    if (smoke()) folder /= "smoke-" + std::to_string(std::random_device{}());
    return folder;
}

int exitStatus(bool targetsMet) { return targetsMet || smoke() ? 0 : 1; }

}  // namespace bench
