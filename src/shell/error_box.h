// The box in which the failure handler shows a fatal failure.
#pragma once

#include <string>

namespace shell {

// Shows a failure to the user and returns when the user has closed it.
// The desktop shell shows a stop message box, modal to the whole system.
class ErrorBox {
public:
    virtual ~ErrorBox() = default;
    virtual void show(const std::string& text, const std::string& title) = 0;
};

// Writes the title and the text to standard error; for programs without windows.
class StandardErrorBox : public ErrorBox {
public:
    void show(const std::string& text, const std::string& title) override;
};

}  // namespace shell
