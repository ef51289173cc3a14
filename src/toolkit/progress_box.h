// A progress box for long work: it appears only when the work has taken more
// than a second, shows how far it has come, and has a cancel button.
#pragma once

#include <memory>
#include <string>

namespace toolkit {

class ProgressBox {
public:
    // Texts are Windows-1250. Nothing is shown yet.
    ProgressBox(const std::string& title, const std::string& text);
    ~ProgressBox();
    ProgressBox(const ProgressBox&) = delete;
    ProgressBox& operator=(const ProgressBox&) = delete;

    // Tells how far the work has come and lets the windows repaint; the box
    // appears once a second has passed and the work is not done. False when
    // the user cancelled.
    bool step(long done, long total);
    // True once the box has been on the screen.
    bool wasShown() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace toolkit
