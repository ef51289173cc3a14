// Every window of the program on the demo register, opened as the main
// window's commands open it (modally, in its own event loop), for tests that
// look at each in turn.
#pragma once

#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "runtime/program_state.h"
#include "toolkit/print_surface_qt.h"
#include "window_test_base.h"

namespace windowtest {

class EveryWindowTest : public WindowTestBase {
protected:
    // The demo register built in the working folder, with one dated copy for
    // the restore window to list.
    void SetUp() override;

    // How the program opens a modal window: its name and the command that
    // shows it (returning when it is released).
    struct Opening {
        std::string window;
        std::function<void()> open;
    };
    // The staff window opens the subjects window of its selected teacher.
    std::vector<Opening> openings();

    // Runs `open`, which shows the window `name` modally as the program does;
    // once it shows, runs `inside` and then releases it unless `inside` has
    // closed it. False when the window was not shown.
    bool whileShown(const std::function<void()>& open, const std::string& name,
                    const std::function<void()>& inside = {});

    // Clicks the button or tool button of `window` that shows `caption` (without its "&").
    static void click(const std::string& window, const QString& caption);

    runtime::ProgramState state;
    toolkit::QtPrintSurface surface;
};

}  // namespace windowtest
