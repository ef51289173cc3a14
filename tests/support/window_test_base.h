// What every test of windows and controls starts from: a fresh temporary
// working folder made current, a record store of its own, a fixed clock, a
// scripted prompter in place of every box and dialog, and a failure handler
// that records what reaches it. A failure nobody expected fails the test: a
// test that expects failures checks `failures` and clears it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/failure.h"
#include "store/workspace.h"
#include "temp_folder.h"
#include "toolkit/scripted_prompter.h"
#include "toolkit/window.h"

class QString;
class QWidget;

namespace windowtest {

inline constexpr runtime::Date kToday{2024, 3, 15};

// Types text into a widget key by key, as a keyboard would, any character
// included (QTest's own typing takes ASCII only); a line break is Enter.
void typeText(QWidget* widget, const QString& text);

class WindowTestBase : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The messages shown, as "What|title|text" lines.
    std::vector<std::string> shown() const;

    // The Qt widget of a control or window, for driving it with QTest.
    static QWidget* widget(const toolkit::Control& control);
    static QWidget* widget(const toolkit::Window& window);
    // Saves a picture of the window as it is drawn now.
    static void grab(const toolkit::Window& window, const std::filesystem::path& file);

    store::Workspace ws;
    std::shared_ptr<toolkit::ScriptedPrompter> prompter = std::make_shared<toolkit::ScriptedPrompter>();
    // Every failure that reached the handler, oldest first.
    std::vector<runtime::Error> failures;
    std::filesystem::path folder;

private:
    std::optional<testsupport::TempFolder> temp_;
    runtime::FailureHandler previousHandler_;
    std::shared_ptr<toolkit::Prompter> previousPrompter_;
};

}  // namespace windowtest
