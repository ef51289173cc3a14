// A progress box for long work: it appears when the work has taken more than a
// second (or at once), shows how far it has come, and has a cancel button.
#pragma once

#include <memory>
#include <string>

namespace toolkit {

class ProgressBox {
public:
    struct Options {
        bool showNow = false;             // on the screen, painted, before the constructor returns
        std::string cancel = "Anulare";  // the cancel button's caption
    };
    // Texts are Windows-1250. Nothing is shown yet, unless `showNow`.
    ProgressBox(const std::string& title, const std::string& text);
    ProgressBox(const std::string& title, const std::string& text, const Options& options);
    ~ProgressBox();
    ProgressBox(const ProgressBox&) = delete;
    ProgressBox& operator=(const ProgressBox&) = delete;

    // Tells how far the work has come and lets the windows repaint; the box
    // appears once a second has passed and the work is not done. False when
    // the user cancelled.
    bool step(long done, long total);
    // The box's text, painted at once when it is shown.
    void say(const std::string& text);
    // True once the box has been on the screen.
    bool wasShown() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace toolkit
