// The real dialogs of the program.
#pragma once

#include <memory>

#include "toolkit/prompter.h"

namespace toolkit {

std::shared_ptr<Prompter> makeDialogPrompter();

}  // namespace toolkit
