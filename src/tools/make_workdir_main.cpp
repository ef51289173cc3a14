// make-workdir --data DIR --out DIR [--demo] [--supplied DIR] [--complete]
//
// Writes the supplied tables kept as text under DIR/tables (with the demo
// register of DIR/demo when --demo is given) as table files into the working
// folder, and copies every file of the --supplied folder beside them. A folder
// that already holds tables is refused; with --complete it gets only the
// supplied files it lacks instead, and nothing in it is replaced.
#include "runtime/clock.h"
#include "tools/table_source.h"
#include "tools/workdir.h"

#include <iostream>
#include <string>
#include <string_view>

namespace {

constexpr const char* kUsage = "usage: make-workdir --data DIR --out DIR [--demo] [--supplied DIR] [--complete]";

int usageError(const std::string& message)
{
    std::cerr << "make-workdir: " << message << "\n" << kUsage << "\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    tools::WorkdirOptions options;
    bool haveData = false, haveOut = false, complete = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--demo") {
            options.demo = true;
        } else if (arg == "--complete") {
            complete = true;
        } else if (arg == "--data" || arg == "--out" || arg == "--supplied") {
            const char* value = next();
            if (!value)
                return usageError(std::string(arg) + " needs a folder");
            if (arg == "--data") {
                options.data = value;
                haveData = true;
            } else if (arg == "--out") {
                options.out = value;
                haveOut = true;
            } else {
                options.supplied = std::filesystem::path(value);
            }
        } else if (arg == "--help" || arg == "-h") {
            std::cout << kUsage << "\n";
            return 0;
        } else {
            return usageError("unknown argument '" + std::string(arg) + "'");
        }
    }
    if (!haveData || !haveOut)
        return usageError("--data and --out are required");

    options.date = runtime::Clock::today();
    try {
        const tools::WorkdirResult result =
            complete ? tools::completeWorkdir(options) : tools::buildWorkdir(options);
        const std::string folder = options.out.generic_string();
        if (result.tables.empty())  // an existing working folder, completed
            std::cout << "make-workdir: " << folder << " holds its tables; " << result.copied.size()
                      << " missing supplied files added\n";
        else
            std::cout << "make-workdir: " << result.tables.size() << " tables"
                      << (options.demo ? " with the demo register" : "") << " and " << result.copied.size()
                      << " supplied files written into " << folder << "\n";
        return 0;
    } catch (const tools::ToolError& e) {
        std::cerr << "make-workdir: " << e.what() << "\n";
    } catch (const std::exception& e) {
        std::cerr << "make-workdir: " << e.what() << "\n";
    }
    return 1;
}
