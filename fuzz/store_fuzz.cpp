// libFuzzer entry: the input is the bytes of a table file.
#include "exercise_table.h"

#include "store/runtime_types.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace {
std::filesystem::path scratch;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A folder of our own in memory-backed storage: closing a table commits it to disk.
    const std::filesystem::path base =
        std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    scratch = base / ("tarvelis-fuzz-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(scratch);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
    });
    runtime::installFailureHandler([](const runtime::Error&) { return runtime::Reply{runtime::Answer::Default}; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The fuzzer's own paths (corpus, artifacts) stay relative to where it was started.
    const std::filesystem::path started = std::filesystem::current_path();
    std::filesystem::current_path(scratch);
    storefuzz::exerciseTable({reinterpret_cast<const char*>(data), size});
    std::filesystem::current_path(started);
    return 0;
}
