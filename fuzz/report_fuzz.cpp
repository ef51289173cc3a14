// libFuzzer entry: the input is the bytes of a report definition file, read
// and laid out over a small table.
#include "exercise_report.h"

#include "runtime/failure.h"
#include "store/workspace.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace {
// The scratch folder this process uses; every input runs with it as the current folder, and the
// atexit hook removes it.
std::filesystem::path scratch;
// Created once in LLVMFuzzerInitialize, after the failure handler is installed, and shared by
// every input.
store::Workspace* workspace = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const std::filesystem::path base =
        std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    // The random suffix gives each fuzzing process its own folder under the same base.
    scratch = base / ("tarvelis-report-fuzz-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(scratch);
    const std::filesystem::path started = std::filesystem::current_path();
    std::filesystem::current_path(scratch);
    // The staff table is written with the scratch folder current, so it lands beside the inputs'
    // files. The start folder is then restored so the fuzzer's relative paths still resolve.
    reportfuzz::writeStaffTable();
    std::filesystem::current_path(started);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
    });
    runtime::installFailureHandler([](const runtime::Error& e) {
        // ZERODIV failures get Substitute and all others get Default.
        return runtime::Reply{e.genCode == runtime::gen::ZERODIV ? runtime::Answer::Substitute : runtime::Answer::Default};
    });
    workspace = new store::Workspace;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path started = std::filesystem::current_path();
    std::filesystem::current_path(scratch);
    reportfuzz::exerciseDefinition({reinterpret_cast<const char*>(data), size}, *workspace);
    std::filesystem::current_path(started);
    return 0;
}
