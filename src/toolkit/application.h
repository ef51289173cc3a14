// The windowing layer's run: made once in main (and in each test program)
// before any window is defined.
#pragma once

#include <memory>

namespace toolkit {

class Application {
public:
    // Starts Qt, maps Arial and Courier New to the installed metric-compatible
    // fonts where they are missing, installs the real dialogs as prompter when
    // none is installed, puts the texts of Qt's dialogs into Romanian, and
    // watches keys for Enter navigation and toolbar shortcuts.
    Application(int& argc, char** argv);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace toolkit
