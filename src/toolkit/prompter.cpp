/*
 * Keeps one process-wide prompter in a function-local static. It is swapped by installPrompter and
 * created lazily as the real dialogs on first use, or again after a null is installed.
 */
#include "toolkit/prompter.h"

#include "toolkit/dialog_prompter.h"

namespace toolkit {
namespace {
std::shared_ptr<Prompter>& installed()
{
    static std::shared_ptr<Prompter> current;
    return current;
}
}  // namespace

std::shared_ptr<Prompter> installPrompter(std::shared_ptr<Prompter> next)
{
    // The previous prompter is moved out before the new one goes in, so the caller gets back the
    // only reference held here.
    std::shared_ptr<Prompter> previous = std::move(installed());
    installed() = std::move(next);
    return previous;
}

Prompter& prompter()
{
    if (!installed()) installed() = makeDialogPrompter();
    return *installed();
}

}  // namespace toolkit
