// Shared pieces of the main window tests: a fresh working folder holding the
// supplied pictures, a fixed clock, a scripted prompter, the failure handler
// with an exit that throws, and a look at the Qt widgets behind the window.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "shell/errorsys.h"
#include "shell/program_failures.h"
#include "shell/run_settings.h"
#include "runtime/clock.h"
#include "store/workspace.h"
#include "toolkit/prompter.h"
#include "toolkit/scripted_prompter.h"
#include "toolkit/window.h"
#include "file_bytes.h"
#include "temp_folder.h"

namespace principal_test {

namespace fs = std::filesystem;

// Thrown by the replaced exit function in place of ending the process.
struct ProcessEnded {
    int exitCode;
};

using testsupport::readFile;

inline const char* const kPictures[] = {"init.bmp", "edit.bmp", "Find.bmp", "readme.bmp",
                                        "Close.bmp", "Cadre.Ico"};

class PrincipalFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        temp_.emplace("principal", testsupport::TempFolder::Current::Enter);
        folder_ = temp_->path();
        for (const char* picture : kPictures)
            fs::copy_file(fs::path(TARVELIS_SUPPLIED_DIR) / picture, folder_ / picture);

        runtime::Clock::set(runtime::Moment{{2009, 10, 1}, {8, 30, 0}});
        shell::applyRunSettings(ws);
        prompter_ = std::make_shared<toolkit::ScriptedPrompter>();
        previousPrompter_ = toolkit::installPrompter(prompter_);
        shell::ERRORSYS(ws, shell::programErrorSetup([](int code) { throw ProcessEnded{code}; }));
    }

    void TearDown() override
    {
        if (toolkit::windowExists("Principal"))
            toolkit::window("Principal").Release();
        dropReleasedWidgets();
        toolkit::installPrompter(previousPrompter_);
        runtime::Clock::set(std::nullopt);
        temp_.reset();
    }

    // Released windows leave their widgets for deletion by the event loop.
    static void dropReleasedWidgets()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The top-level widget that shows the main window.
    static QWidget* mainWidget()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->windowTitle() == "Tarvelis.")
                return widget;
        return nullptr;
    }

    // The main window's tool button that shows this caption.
    static QToolButton* toolButton(const QString& caption)
    {
        for (QToolButton* button : mainWidget()->findChildren<QToolButton*>())
            if (button->text() == caption)
                return button;
        return nullptr;
    }

    fs::path folder_;
    std::shared_ptr<toolkit::ScriptedPrompter> prompter_;
    store::Workspace ws;

private:
    std::optional<testsupport::TempFolder> temp_;
    std::shared_ptr<toolkit::Prompter> previousPrompter_;
};

}  // namespace principal_test
