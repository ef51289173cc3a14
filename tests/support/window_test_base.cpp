/*
 * Sets up and tears down the common state of window tests, and provides helpers for typing,
 * messages and widgets. SetUp makes and enters a temporary folder, fixes the clock, and swaps in a
 * recording failure handler and the shared scripted prompter, keeping the previous handler and
 * prompter. TearDown releases windows and closes tables, then restores those globals. It resets
 * the folder, which also restores the previous current folder. Last, it reports each failure still
 * recorded as a test failure.
 */
#include "window_test_base.h"

#include <QString>
#include <QTest>

#include "runtime/clock.h"
#include "toolkit/prompter.h"
#include "toolkit/settings.h"
#include "toolkit/widgets.h"

namespace windowtest {

void typeText(QWidget* widget, const QString& text)
{
    // Walks the text by code point, so a character outside the basic plane is sent as one key
    // event and not as two halves.
    for (const char32_t c : text.toUcs4()) {
        if (c == u'\n') {
            QTest::keyClick(widget, Qt::Key_Return);
            continue;
        }
        const QString one = QString::fromUcs4(&c, 1);
        // Only ASCII letters and digits get a key code, their upper-case form; for example 'a'
        // gives Qt::Key_A. Every other character goes as Key_unknown and is carried by the event's
        // text alone.
        const Qt::Key key = c < 0x80 && QChar(c).isLetterOrNumber() ? Qt::Key(QChar(c).toUpper().unicode())
                                                                      : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Press, widget, key, one, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, key, one, Qt::NoModifier);
    }
}

void WindowTestBase::SetUp()
{
    temp_.emplace("window", testsupport::TempFolder::Current::Enter);
    folder = temp_->path();
    runtime::Clock::set(runtime::Moment{kToday, {10, 0, 0}});
    // The handler records the error and returns a default reply, so the code under test carries on
    // instead of stopping.
    previousHandler_ = runtime::installFailureHandler([this](const runtime::Error& e) {
        failures.push_back(e);
        return runtime::Reply{};
    });
    previousPrompter_ = toolkit::installPrompter(prompter);
    ws.SET(store::setting::DELETED, true);
    toolkit::SetBrowseSync(true);
    toolkit::SetEnterNavigation(false);
    toolkit::SetCloseAllowed(true);
}

void WindowTestBase::TearDown()
{
    // Windows and tables go first, while the prompter, failure handler and clock are still the
    // test's own.
    toolkit::releaseAllWindows();
    ws.DBCLOSEALL();
    toolkit::SetCloseAllowed(true);
    toolkit::installPrompter(previousPrompter_);
    runtime::installFailureHandler(previousHandler_);
    runtime::Clock::set(std::nullopt);
    temp_.reset();
    // Failures are reported only after every global is restored, so a test that expects failures
    // must clear the vector before TearDown runs.
    for (const runtime::Error& e : failures)
        ADD_FAILURE() << "failure reached the handler: "
                      << e.description.value_or(runtime::defaultDescription(e.genCode)) << " " << e.operation << " "
                      << e.fileName;
}

std::vector<std::string> WindowTestBase::shown() const
{
    std::vector<std::string> lines;
    for (const auto& box : prompter->shown()) lines.push_back(box.what + "|" + box.title + "|" + box.text);
    return lines;
}

QWidget* WindowTestBase::widget(const toolkit::Control& control)
{
    return toolkit::widgetOf(control);
}

QWidget* WindowTestBase::widget(const toolkit::Window& window)
{
    return toolkit::widgetOf(window);
}

void WindowTestBase::grab(const toolkit::Window& window, const std::filesystem::path& file)
{
    ASSERT_TRUE(window.grabToPng(file)) << file;
}

}  // namespace windowtest
