// Runs one merge and ends the process without any cleanup at one step of it:
//   merge_crash_worker <working folder> <step> <file set folder>...
// Step 0 ends it after the new tables are written, before the journal; step k
// ends it after step k of the replacement (store::ReplaceStep). It exits with
// 9 when it ended at its step, 0 when the merge ran through, 1 on a failure.
#include "exchange/merge_apply.h"
#include "exchange/merge_plan.h"
#include "exchange/merge_read.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace exchange::merge;

int main(int argc, char** argv)
{
    if (argc < 4)
        return 1;
    const std::filesystem::path work = argv[1];
    const int stop = std::atoi(argv[2]);
    std::vector<std::filesystem::path> folders(argv + 3, argv + argc);
    RegisterLayout layout;
    RegisterView view;
    std::string reason;
    if (!readLayout(work, layout, reason))
        return 1;
    const std::vector<FileSet> sets = readFileSets(folders, work, layout);
    if (!readRegister(work, sets, view, reason))
        return 1;
    const Plan plan = makePlan(view, sets, defaultChoices(view, sets));
    const bool applied = applyMerge(
        work, view, sets, plan, reason,
        [&](const std::vector<std::filesystem::path>&, std::string&) {
            if (stop == 0)
                std::_Exit(9);
            return true;
        },
        [&](int step) {
            if (step == stop)
                std::_Exit(9);
        });
    if (!applied)
        std::fprintf(stderr, "%s\n", reason.c_str());
    return applied ? 0 : 1;
}
