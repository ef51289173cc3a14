// How the program's failure handler shows a fatal failure and hears of the
// windowing layer's misuse.
#pragma once

#include "shell/errorsys.h"

namespace shell {

// Shows a fatal failure in the toolkit's stop message box.
class ToolkitErrorBox : public ErrorBox {
public:
    void show(const std::string& text, const std::string& title) override;
};

// The set-up ERRORSYS gets in the program: the toolkit's box, the windowing
// layer's misuse reported through the handler, and the given exit function
// (empty: the real end of the process).
ErrorSysSetup programErrorSetup(ExitFunction exitProcess = {});

}  // namespace shell
