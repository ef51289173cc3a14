// Showing that a long step is working: a wait cursor while it runs, and a
// progress box with its text once it has run past a second.
#pragma once

#include <memory>
#include <string>

namespace toolkit {

// Paints what changed on the windows now, without taking the user's input
// (a status text set just before a long step).
void PaintNow();

class Busy {
public:
    Busy(const std::string& text, const std::string& title);
    ~Busy();
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

    // How far the work has come, 0 to 1. Lets the program paint.
    void progress(double fraction);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace toolkit
