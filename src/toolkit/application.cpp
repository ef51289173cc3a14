#include "toolkit/application.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QTranslator>

#include "toolkit/dialog_boxes.h"
#include "toolkit/entries.h"
#include "toolkit/help_window.h"
#include "toolkit/window_widget.h"

namespace toolkit {

struct Application::State {
    State(int& argc, char** argv) : app(argc, argv) {}
    QApplication app;
    QTranslator dialogTexts;
};

Application::Application(int& argc, char** argv) : state_(std::make_unique<State>(argc, argv))
{
    // Metric-compatible stand-ins where the Windows fonts are not installed.
    const QStringList families = QFontDatabase::families();
    if (!families.contains("Arial")) QFont::insertSubstitution("Arial", "Liberation Sans");
    if (!families.contains("Courier New")) QFont::insertSubstitution("Courier New", "Liberation Mono");
    QFont standard("Arial");
    standard.setPointSize(9);
    QApplication::setFont(standard);
    // The name the system shows for a window without a title (not the file name).
    QCoreApplication::setApplicationName(detail::kProgramName);
    // The users work in Romanian: the standard buttons and texts of Qt's dialogs too.
    detail::installDialogTranslation(state_->dialogTexts);
    detail::ensureEventFilter();
}

Application::~Application()
{
    CloseHelpWindow();
    QCoreApplication::removeTranslator(&state_->dialogTexts);
    // Windows still defined go before Qt does.
    auto remaining = detail::windows();
    detail::windows().clear();
    for (const auto& window : remaining)
        if (window->widget) delete window->widget.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace toolkit
