// The commands of the main window that need no data, leaving the program,
// MAIN itself and the fatal end when a toolbar picture is missing.
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <sstream>
#include <vector>

#include "principal_test_support.h"
#include "shell/about.h"
#include "shell/main_program.h"
#include "shell/maker_contact.h"
#include "shell/principal.h"

namespace principal_test {
namespace {

using shell::Principal;

// Sets a process environment variable, or removes it when the value is empty, so a test can
// override a variable and then put it back as unset. On Windows `_putenv_s` with an empty value
// removes the variable, and elsewhere `unsetenv` does, so passing "" never leaves an empty
// variable behind.
void setEnvironment(const char* name, const std::string& value)
{
#ifdef _WIN32
    _putenv_s(name, value.c_str());
#else
    if (value.empty())
        unsetenv(name);
    else
        setenv(name, value.c_str(), 1);
#endif
}

// Splits only on CRLF, so a bare '\n' stays inside a line. Text after the last separator always
// becomes the final element: "a\r\nb" gives {"a", "b"}, a trailing CRLF gives a final empty
// string, and empty text gives one empty line.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

TEST_F(PrincipalFixture, VersionMessageHasSevenLinesSecondEmptyThirdIndentedByEightSpaces)
{
    Principal principal(ws, {}, {"Ana Pop", "0256 123 456", "ana.pop@example.org"});
    principal.VERSIUNEA();

    ASSERT_EQ(prompter->shown().size(), 1u);
    const auto& box = prompter->shown()[0];
    EXPECT_EQ(box.what, "MsgInfo");
    EXPECT_EQ(box.title, "Informatii");
    const std::vector<std::string> lines = linesOf(box.text);
    // Exactly seven CRLF-separated parts, though only the first five are checked for content.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "Tarvelis, versiunea 1.0");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "        Realizat de Ana Pop");
    EXPECT_EQ(lines[3], "Telefon: 0256 123 456");
    EXPECT_EQ(lines[4], "E-mail: ana.pop@example.org");
    // A '\n' left in any part would be a line break that is not in CRLF form.
    for (const std::string& line : lines)
        EXPECT_EQ(line.find('\n'), std::string::npos);
}

// Only the telephone is overridden here. The other two fields must stay equal to the built-in
// ones, showing that each field reads its own variable.
TEST(MakerContact, EachBuiltInValueGivesWayToItsEnvironmentVariable)
{
    const shell::MakerContact builtIn = shell::makerContact();
    EXPECT_FALSE(builtIn.name.empty());
    EXPECT_FALSE(builtIn.telephone.empty());
    EXPECT_FALSE(builtIn.email.empty());

    setEnvironment("TARVELIS_MAKER_TELEPHONE", "0740 000 111");
    const shell::MakerContact overridden = shell::makerContact();
    // The variable is cleared before the expectations run, so later tests see the built-in
    // telephone again.
    setEnvironment("TARVELIS_MAKER_TELEPHONE", "");
    EXPECT_EQ(overridden.telephone, "0740 000 111");
    EXPECT_EQ(overridden.name, builtIn.name);
    EXPECT_EQ(overridden.email, builtIn.email);
}

// No manual file in the working folder: the button records exactly one error box, and no
// OpenManual request follows it.
TEST_F(PrincipalFixture, ManualButtonWithoutTheManualSaysSoAndOpensNothing)
{
    Principal principal(ws, {}, {});
    principal.window().Show();
    QTest::mouseClick(toolButton("Manual"), Qt::LeftButton);

    ASSERT_EQ(prompter->shown().size(), 1u);
    EXPECT_EQ(prompter->shown()[0].what, "MsgBox");
    EXPECT_EQ(prompter->shown()[0].text, "Nu gasesc fisierul Manual.chm");
    EXPECT_EQ(prompter->shown()[0].title, "Eroare");
}

// The window must be active for key presses to reach its shortcuts. Escape must not close it, and
// F1 then gives the same missing-manual message as the button.
TEST_F(PrincipalFixture, F1OpensTheManualAsItsButtonDoesAndEscapeLeavesTheMainWindowOpen)
{
    Principal principal(ws, {}, {});
    principal.window().Show();
    QApplication::setActiveWindow(mainWidget());
    ASSERT_TRUE(QTest::qWaitForWindowActive(mainWidget()));
    QTest::keyClick(mainWidget(), Qt::Key_Escape);
    EXPECT_TRUE(toolkit::windowExists("Principal"));
    QTest::keyClick(mainWidget(), Qt::Key_F1);
    ASSERT_EQ(prompter->shown().size(), 1u);
    EXPECT_EQ(prompter->shown()[0].text, "Nu gasesc fisierul Manual.chm");
}

// With the manual copied in, INFO records one OpenManual request that carries the file name as
// text and the built-in entry page as title.
TEST_F(PrincipalFixture, ManualButtonWithTheManualOpensItWithoutAMessage)
{
    fs::copy_file(fs::path(TARVELIS_SUPPLIED_DIR) / "Manual.CHM", folder / "Manual.CHM");
    Principal principal(ws, {}, {});
    principal.INFO();

    // The compiled manual goes to the system's help viewer on Windows; elsewhere
    // its pages, built into the program, are shown in our own help window.
    ASSERT_EQ(prompter->shown().size(), 1u);
    EXPECT_EQ(prompter->shown()[0].what, "OpenManual");
    EXPECT_EQ(prompter->shown()[0].text, "Manual.CHM");
    EXPECT_EQ(prompter->shown()[0].title, ":/manual/index.html");
    // The pages must exist in the Qt resource system, because the help window reads them from
    // there.
    for (const char* page : {":/manual/index.html", ":/manual/cuprins.hhc", ":/manual/actualizare.html"})
        EXPECT_TRUE(QFile::exists(page)) << page;
}

#ifndef _WIN32
// Elsewhere than on Windows the calculator is a desktop calculator found on
// the PATH, and the explorer is the file manager showing the working folder.
TEST_F(PrincipalFixture, CalculatorStartsTheOneFoundOnThePathOrSaysThereIsNone)
{
    // PATH is saved and then narrowed to an empty bin folder so that no calculator can be found.
    // It is restored after the second call.
    const char* path = std::getenv("PATH");
    const std::string previousPath = path ? path : "";
    const fs::path bin = folder / "bin";
    fs::create_directories(bin);
    setEnvironment("PATH", bin.string());

    Principal principal(ws, {}, {});
    principal.CAL();
    ASSERT_EQ(prompter->shown().size(), 1u);
    EXPECT_EQ(prompter->shown()[0].what, "MsgBox");
    EXPECT_EQ(prompter->shown()[0].text, "Nu gasesc niciun program Calculator instalat.");
    EXPECT_EQ(prompter->shown()[0].title, "Eroare");
    prompter->clear();

    // A file named galculator in that folder is then enough for CAL to record a ShellOpen by that
    // name.
    std::ofstream(bin / "galculator") << "#!/bin/sh\n";
    principal.CAL();
    setEnvironment("PATH", previousPath);

    ASSERT_EQ(prompter->shown().size(), 1u);
    EXPECT_EQ(prompter->shown()[0].what, "ShellOpen");
    EXPECT_EQ(prompter->shown()[0].text, "galculator");
}

// EXPL records one ShellOpen whose text is the process's current directory.
TEST_F(PrincipalFixture, ExplorerOpensTheWorkingFolder)
{
    Principal principal(ws, {}, {});
    principal.EXPL();
    ASSERT_EQ(prompter->shown().size(), 1u);
    EXPECT_EQ(prompter->shown()[0].what, "ShellOpen");
    EXPECT_EQ(fs::path(prompter->shown()[0].text), fs::current_path());
}
#endif

// Each way builds a fresh main window, leaves it, and checks that the registry no longer holds
// "Principal". Released widgets are dropped between iterations.
TEST_F(PrincipalFixture, ExitMenuItemIesireButtonAndCloseBoxEachReleaseTheMainWindow)
{
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"menu item Exit",
         [] {
             // Menu texts keep their '&' marker, so the match is made against "E&xit".
             for (QAction* menu : mainWidget()->findChild<QMenuBar*>()->actions())
                 for (QAction* item : menu->menu()->actions())
                     if (item->text() == "E&xit")
                         item->trigger();
         }},
        {"tool button Iesire", [] { QTest::mouseClick(toolButton("Iesire"), Qt::LeftButton); }},
        {"close box", [] { mainWidget()->close(); }},
    };
    for (const auto& [way, leave] : ways) {
        SCOPED_TRACE(way);
        Principal principal(ws, {}, {});
        principal.window().Show();
        leave();
        EXPECT_FALSE(toolkit::windowExists("Principal"));
        dropReleasedWidgets();
    }
}

// MAIN returns only after the main window is released. The zero-delay timer runs once MAIN's event
// loop is going: it samples whether the window is visible and maximised, then releases it. The
// two-digit format set first shows that MAIN rewrites it to dd/mm/yyyy.
TEST_F(PrincipalFixture, MainShowsTheWindowMaximisedAndReturnsWhenItIsReleased)
{
    ws.SET(store::setting::DATEFORMAT, std::string("mm/dd/yy"));
    bool maximised = false;
    QTimer::singleShot(0, [&maximised] {
        if (QWidget* widget = mainWidget())
            maximised = widget->isVisible() && widget->isMaximized();
        toolkit::window("Principal").Release();
    });
    shell::MAIN(ws, {});

    EXPECT_TRUE(maximised);
    EXPECT_FALSE(toolkit::windowExists("Principal"));
    EXPECT_EQ(ws.dateFormat(), "dd/mm/yyyy");
}

// Without Find.bmp the constructor ends through the fatal handler: it logs the file name to
// ErrorLog.Htm, records a Fatal prompt and throws ProcessEnded. Reaching FAIL would mean that the
// constructor returned.
TEST_F(PrincipalFixture, MissingToolbarPictureEndsTheProgramThroughTheHandler)
{
    fs::remove(folder / "Find.bmp");
    try {
        Principal principal(ws, {}, {});
        FAIL() << "the main window was built without its picture";
    } catch (const ProcessEnded&) {
    }
    const std::string log = readFile("ErrorLog.Htm");
    EXPECT_NE(log.find("Find.bmp"), std::string::npos) << log;
    ASSERT_FALSE(prompter->shown().empty());
    EXPECT_EQ(prompter->shown().back().what, "Fatal");
    EXPECT_EQ(prompter->shown().back().title, "Program Error");
    EXPECT_NE(prompter->shown().back().text.find("Find.bmp"), std::string::npos);
}

// The picture is taken with the manual present and written to the test output folder.
TEST_F(PrincipalFixture, PictureOfTheMainWindow)
{
    fs::copy_file(fs::path(TARVELIS_SUPPLIED_DIR) / "Manual.CHM", folder / "Manual.CHM");
    Principal principal(ws, {}, {});
    principal.window().Show();
    ASSERT_TRUE(principal.window().grabToPng(fs::path(TARVELIS_TEST_OUTPUT_DIR) / "principal.png"));
}

}  // namespace
}  // namespace principal_test
