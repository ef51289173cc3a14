// A small program that installs the failure handler as the real program does
// (box on standard error, the real exit) and then opens a table that is missing
// from its current folder, which ends it on the fatal path.
#include <string>

#include "shell/errorsys.h"
#include "runtime/clock.h"
#include "runtime/failure.h"
#include "store/workspace.h"

int main()
{
    shell::ERRORSYS();
    runtime::Clock::set(runtime::Moment{{2026, 3, 5}, {9, 7, 4}});
    store::workspace().SET(store::setting::DATEFORMAT, std::string("dd/mm/yyyy"));
    runtime::OperationFrame main("MAIN", 0);
    runtime::OperationFrame opening("OPENTABLES", 3);
    store::workspace().DBUSEAREA(true, "calif");
    return 0;
}
