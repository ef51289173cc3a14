/*
 * Wraps event actions and modal openings in named operation frames. blockAction builds its "(b)"
 * frame name once, and openModal runs define and then Activate inside one frame.
 */
#include "toolkit/window_class.h"

#include "runtime/failure.h"

namespace toolkit {

Action blockAction(std::string owner, Action operation)
{
    return [frameName = "(b)" + owner, operation = std::move(operation)] {
        runtime::OperationFrame frame(frameName);
        if (operation) operation();
    };
}

void openModal(const std::string& operation, Window& window, const Action& define)
{
    runtime::OperationFrame frame(operation);
    define();
    window.Activate();
}

}  // namespace toolkit
