// Shared pieces of the main window tests: the common start of window tests
// (window_test_base.h) with the supplied pictures of the main window in its
// folder, the clock at 1 October 2009, 8:30, the program's settings and
// its own failure handler with an exit that throws, and a look at the Qt
// widgets behind the window.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include <filesystem>
#include <string>

#include "shell/errorsys.h"
#include "shell/program_failures.h"
#include "shell/run_settings.h"
#include "runtime/clock.h"
#include "toolkit/window.h"
#include "file_bytes.h"
#include "window_test_base.h"

namespace principal_test {

namespace fs = std::filesystem;

// Thrown by the replaced exit function in place of ending the process.
struct ProcessEnded {
    int exitCode;
};

using testsupport::readFile;

inline const char* const kPictures[] = {"init.bmp", "edit.bmp", "Find.bmp", "readme.bmp",
                                        "Close.bmp", "Cadre.Ico"};

class PrincipalFixture : public windowtest::WindowTestBase {
protected:
    void SetUp() override
    {
        WindowTestBase::SetUp();
        for (const char* picture : kPictures)
            fs::copy_file(fs::path(TARVELIS_SUPPLIED_DIR) / picture, folder / picture);
        runtime::Clock::set(runtime::Moment{{2009, 10, 1}, {8, 30, 0}});
        shell::applyRunSettings(ws);
        shell::ERRORSYS(ws, shell::programErrorSetup([](int code) { throw ProcessEnded{code}; }));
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
};

}  // namespace principal_test
