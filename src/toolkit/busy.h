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
    // With `showNow` the box is on the screen, painted, before the constructor
    // returns: for a step known to be long that tells no progress.
    Busy(const std::string& text, const std::string& title, bool showNow = false);
    ~Busy();
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

    // How far the work has come, 0 to 1. Lets the program paint.
    void progress(double fraction);
    // What the work does now: the box's text, painted at once when it is shown.
    void say(const std::string& text);

private:
    void showBox();
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace toolkit
