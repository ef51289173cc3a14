/*
 * Gives the failure handler its set-up: the toolkit's stop box for fatal text, the exit function
 * passed in, and a hook for misuse of the windowing layer.
 */
#include "shell/program_failures.h"

#include <memory>

#include "toolkit/dialogs.h"
#include "toolkit/misuse.h"

namespace shell {

void ToolkitErrorBox::show(const std::string& text, const std::string& title)
{
    toolkit::ShowFatalBox(text, title);
}

ErrorSysSetup programErrorSetup(ExitFunction exitProcess)
{
    ErrorSysSetup setup;
    setup.box = std::make_shared<ToolkitErrorBox>();
    setup.exitProcess = std::move(exitProcess);
    // When the handler calls this hook, the toolkit's misuse reports are passed to report, tagged
    // with the layer's name and version.
    setup.prepareWindowing = [](WindowingFailure report) {
        toolkit::setMisuseReporter([report = std::move(report)](const std::string& message) {
            report(toolkit::LAYER_NAME_AND_VERSION, message);
        });
    };
    return setup;
}

}  // namespace shell
