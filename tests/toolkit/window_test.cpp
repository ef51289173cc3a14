// Windows: activation, modality, release, close permission, Enter navigation,
// toolbar shortcuts, tabs, menus, status bar and a look at the result.
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "fixture.h"
#include "toolkit/dialogs.h"
#include "toolkit/settings.h"

namespace {

using namespace toolkit;

class Windows : public toolkittest::ToolkitTest {
protected:
    void picture(const char* name)
    {
        QImage image(18, 18, QImage::Format_RGB32);
        image.fill(QColor(0, 120, 200));
        ASSERT_TRUE(image.save(QString::fromStdString((folder / name).string()), "BMP"));
    }
};

// Showing a non-main window disables the main one while it is visible. Release enables the main
// window again and hides the other one. The event list shows that onInit ran at Show, that
// onRelease ran at Release, and that each ran once.
TEST_F(Windows, ModalWindowDisablesTheOthersUntilReleased)
{
    Window main = Window::define({.name = "Principal", .title = "Tarvelis.", .main = true});
    main.Show();
    std::vector<std::string> events;
    Window modal = Window::define({.name = "frminit", .title = "T", .rect = {0, 0, 550, 400},
                                   .onInit = [&] { events.push_back("init"); },
                                   .onRelease = [&] { events.push_back("release"); }});
    modal.Center();
    modal.Show();
    EXPECT_FALSE(main.enabled());
    EXPECT_TRUE(modal.enabled());
    EXPECT_TRUE(modal.visible());

    modal.Release();
    EXPECT_TRUE(main.enabled());
    EXPECT_FALSE(modal.visible());
    EXPECT_EQ(events, (std::vector<std::string>{"init", "release"}));
}

// Maximize is called before Show, so the window opens maximised. showNormal then brings back the
// declared rect, which is measured on the outer frame and not on the client area.
TEST_F(Windows, MainWindowShownMaximisedComesBackToItsOuterSize)
{
    Window w = Window::define({.name = "Principal", .title = "Tarvelis.", .rect = {0, 0, 640, 480}, .main = true,
                               .minimizeBox = true, .maximizeBox = true});
    w.Maximize();
    w.Show();
    QWidget* top = widget(w);
    EXPECT_TRUE(top->isMaximized());
    top->showNormal();
    // The restored size may only arrive after further events. The loop waits for up to 50 rounds
    // of 10 ms and stops as soon as the frame size matches.
    for (int k = 0; k < 50 && top->frameGeometry().size() != QSize(640, 480); ++k) QTest::qWait(10);
    EXPECT_EQ(top->frameGeometry().size(), QSize(640, 480));
    EXPECT_EQ(top->frameGeometry().topLeft(), QPoint(0, 0));
    EXPECT_NE(top->frameGeometry().size(), top->size());  // the frame is counted
}

// rect sets the outer position and size. With systemMenu false the close button is gone, and there
// is no maximise button because maximizeBox was not given.
TEST_F(Windows, WindowHasItsDeclaredOuterSizePositionAndBoxes)
{
    Window w = Window::define({.name = "frmTant", .title = "Adaugare discipline", .rect = {10, 20, 640, 490},
                               .systemMenu = false});
    w.Show();
    QWidget* top = widget(w);
    EXPECT_EQ(top->frameGeometry().size(), QSize(640, 490));
    EXPECT_EQ(top->frameGeometry().topLeft(), QPoint(10, 20));
    EXPECT_EQ(top->windowTitle(), "Adaugare discipline");
    EXPECT_FALSE(top->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(top->windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST_F(Windows, ABoxTheWindowWasDeclaredWithoutDoesNothingWhereTheSystemShowsItAnyway)
{
    // Caption only: no system menu, no close, minimise or maximise box.
    Window staff = Window::define({.name = "Frmcad", .title = "Actualizarea cadrelor didactice.",
                                   .systemMenu = false});
    Window main = Window::define({.name = "Principal", .title = "Tarvelis.", .main = true,
                                  .minimizeBox = true, .maximizeBox = true});
    main.Show();
    staff.Show();
    // The flags are read once both windows are shown, so showing the main window has not given the
    // staff window any box.
    const Qt::WindowFlags flags = widget(staff)->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_FALSE(flags & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowMaximizeButtonHint));

    // A window manager that draws the boxes anyway: minimising or maximising
    // the staff window is undone; the main window keeps its boxes working.
    for (const Qt::WindowState state : {Qt::WindowMinimized, Qt::WindowMaximized}) {
        // processEvents after each forced state change lets the window react before the check, and
        // that reaction must clear the state again.
        widget(staff)->setWindowState(state);
        QApplication::processEvents();
        // Streaming the state into the message names the failing case.
        EXPECT_FALSE(widget(staff)->windowState() & state) << state;
    }
    // The main window declared both boxes, so minimising it takes effect.
    widget(main)->setWindowState(Qt::WindowMinimized);
    QApplication::processEvents();
    EXPECT_TRUE(widget(main)->windowState() & Qt::WindowMinimized);
    // Minimising the main window leaves the other window visible.
    EXPECT_TRUE(staff.visible());
}

// Activate runs an event loop of its own. The zero-delay timer fires only inside main.Activate.
// modal.Activate then blocks until the timer set in its onInit releases it. Releasing the main
// window ends the outer loop.
TEST_F(Windows, ActivationRunsTheEventLoopUntilRelease)
{
    Window main = Window::define({.name = "Principal", .title = "T", .main = true});
    bool modalReturned = false;
    QTimer::singleShot(0, [&] {
        Window modal = Window::define({.name = "frmViz", .title = "V", .onInit = [] {
                                           // The lookups use "FRMVIZ" here and "principal" below,
                                           // so window() finds a window by name whatever the
                                           // letter case.
                                           QTimer::singleShot(0, [] { window("FRMVIZ").Release(); });
                                       }});
        // This call returns only after the release queued in onInit has run.
        modal.Activate();
        modalReturned = true;
        // This release is what lets main.Activate return.
        window("principal").Release();
    });
    main.Activate();  // returns once the main window is released
    EXPECT_TRUE(modalReturned);
    EXPECT_FALSE(windowExists("Principal"));
}

// Releasing the main window first releases every other window, the last shown first, and then the
// main window itself.
TEST_F(Windows, ReleasingTheMainWindowReleasesEveryOther)
{
    std::vector<std::string> released;
    Window main = Window::define({.name = "Principal", .title = "T", .main = true,
                                  .onRelease = [&] { released.push_back("Principal"); }});
    main.Show();
    Window staff = Window::define({.name = "Frmcad", .title = "T", .onRelease = [&] { released.push_back("Frmcad"); }});
    staff.Show();
    Window subjects = Window::define({.name = "frmTant", .title = "T", .onRelease = [&] { released.push_back("frmTant"); }});
    subjects.Show();
    main.Release();
    EXPECT_EQ(released, (std::vector<std::string>{"frmTant", "Frmcad", "Principal"}));
    EXPECT_FALSE(windowExists("Frmcad"));
}

// onRelease can still read a control's value, and it can call Release on the window already being
// released. The window still ends up gone.
TEST_F(Windows, OnReleaseStillReadsItsControlsAndMayReleaseAgain)
{
    double stored = -1;
    Window w = Window::define({.name = "frmTant", .title = "T", .onRelease = [&] {
                                   stored = control("frmTant", "TXTTOTAL").Value().number();
                                   window("frmTant").Release();
                               }});
    w.numberBox("TXTTOTAL", {10, 10, 50, 20}, {.value = 18.5});
    w.Show();
    w.Release();
    EXPECT_EQ(stored, 18.5);
    EXPECT_FALSE(windowExists("frmTant"));
    // The nested Release leaves the fixture's misuses empty.
    EXPECT_TRUE(misuses.empty());
}

// With close forbidden, a close request shows one MsgStop box through the prompter and the window
// stays, with onRelease not run. Once close is allowed, the same request releases the window and
// runs onRelease once.
TEST_F(Windows, RefusedCloseShowsTheStopBoxAndTheWindowStays)
{
    int released = 0;
    Window w = Window::define({.name = "Frmcad", .title = "T", .onRelease = [&] { ++released; }});
    w.Show();
    SetCloseAllowed(false);
    // QWidget::close sends a close event, the same path a user's close takes, and the close
    // permission is checked on that path.
    widget(w)->close();
    ASSERT_EQ(prompter->shown().size(), 1u);
    EXPECT_EQ(prompter->shown()[0].what, "MsgStop");
    EXPECT_EQ(prompter->shown()[0].text, "Close not allowed");
    EXPECT_TRUE(w.visible());
    EXPECT_EQ(released, 0);

    SetCloseAllowed(true);
    widget(w)->close();
    EXPECT_EQ(released, 1);
    EXPECT_FALSE(windowExists("Frmcad"));
}

// Release runs onRelease even while close is forbidden, and it shows no box.
TEST_F(Windows, ReleaseWorksWhateverTheClosePermission)
{
    int released = 0;
    Window w = Window::define({.name = "Frmcad", .title = "T", .onRelease = [&] { ++released; }});
    w.Show();
    SetCloseAllowed(false);
    w.Release();
    EXPECT_EQ(released, 1);
    EXPECT_TRUE(prompter->shown().empty());
}

// Before SetEnterNavigation(true), Enter leaves the focus where it is. After it, Return or keypad
// Enter moves on from the number, text and combo boxes in the order they were created. The edit
// box still takes Return as a line break.
TEST_F(Windows, EnterMovesTheFocusOnFromTextNumberAndComboBoxes)
{
    Window w = Window::define({.name = "frmTant", .title = "T", .workspace = &ws});
    Control hours = w.numberBox("TXTNRORE", {10, 10, 50, 20}, {});
    Control cls = w.textBox("TXTCLASA", {70, 10, 50, 20}, {});
    Control language = w.comboBox("CBOLBPRED", {130, 10, 100, 80}, {});
    Control remarks = w.editBox("edObs", {10, 40, 200, 50}, {});
    w.Show();
    // Keyboard focus follows the active window. The test activates the window itself rather than
    // waiting for the window system to do it.
    QApplication::setActiveWindow(widget(w));

    hours.SetFocus();
    QTest::keyClick(widget(hours), Qt::Key_Return);
    EXPECT_TRUE(widget(hours)->hasFocus());  // off: Enter stays

    SetEnterNavigation(true);
    QTest::keyClick(widget(hours), Qt::Key_Return);
    EXPECT_TRUE(widget(cls)->hasFocus());
    // Key_Enter is the keypad key, and it moves the focus on just as Return does.
    QTest::keyClick(widget(cls), Qt::Key_Enter);
    EXPECT_TRUE(widget(language)->hasFocus());
    QTest::keyClick(widget(language), Qt::Key_Return);
    EXPECT_TRUE(widget(remarks)->hasFocus());
    QTest::keyClicks(widget(remarks), "a");
    QTest::keyClick(widget(remarks), Qt::Key_Return);  // a new line
    QTest::keyClicks(widget(remarks), "b");
    EXPECT_TRUE(widget(remarks)->hasFocus());
    // The edit box stores a line break as CR LF, so typing "a", Return, "b" reads back as
    // "a\r\nb".
    EXPECT_EQ(remarks.Value().text(), "a\r\nb");
}

// Moving the focus from code to name runs code's onLostFocus exactly once.
TEST_F(Windows, LostFocusRunsTheOperation)
{
    int checks = 0;
    Window w = Window::define({.name = "Frmcad", .title = "T"});
    Control code = w.textBox("Txtcnp", {10, 10, 100, 20}, {.onLostFocus = [&] { ++checks; }});
    Control name = w.textBox("Txtnume", {10, 40, 100, 20}, {});
    w.Show();
    QApplication::setActiveWindow(widget(w));
    code.SetFocus();
    name.SetFocus();
    EXPECT_EQ(checks, 1);
}

// Alt plus a letter goes first to an enabled toolbar button with that mnemonic, even when an
// enabled window button has the same letter. When the toolbar or the tool button is disabled, the
// letter goes to the window's own buttons. A disabled button never runs.
TEST_F(Windows, ToolbarAltShortcutsActOnlyWhileEnabledAndComeFirst)
{
    // Both pictures must exist before the buttons are created, or creation reports a failure, as
    // the missing-picture test below shows.
    for (const char* name : {"nuevo.bmp", "borrar.bmp"}) picture(name);
    std::vector<std::string> ran;
    Window w = Window::define({.name = "Frmcad", .title = "T"});
    Toolbar bar = w.toolbar("Tolb", {});
    bar.button("btnew", {.caption = "&Adaugare", .picture = "nuevo.bmp", .onClick = [&] { ran.push_back("NEW"); }});
    bar.button("Btsterge", {.caption = "&Stergere", .picture = "borrar.bmp", .onClick = [&] { ran.push_back("DEL"); }});
    Control dis = w.button("BtDis", {460, 427, 150, 22}, {.caption = "&Adauga Discipline", .onClick = [&] { ran.push_back("DISCIPLINE"); }});
    Control save = w.button("BtSave", {150, 427, 90, 22}, {.caption = "&Salveaza", .onClick = [&] { ran.push_back("SAVE"); }});
    Control name = w.textBox("Txtnume", {110, 112, 300, 20}, {});
    w.Show();
    QApplication::setActiveWindow(widget(w));
    name.SetFocus();
    // Save starts disabled, so Alt+S can only reach the toolbar's Stergere.
    save.SetEnabled(false);

    QTest::keyClick(widget(name), Qt::Key_A, Qt::AltModifier);
    QTest::keyClick(widget(name), Qt::Key_S, Qt::AltModifier);
    // Alt+A reached the tool button even though BtDis, which is also enabled and marked &A, uses
    // the same letter.
    EXPECT_EQ(ran, (std::vector<std::string>{"NEW", "DEL"}));

    // Edit mode: the toolbar off, the buttons below answer their own letters.
    ran.clear();
    // Disabling the whole toolbar hands both letters to BtSave and BtDis.
    bar.SetEnabled(false);
    save.SetEnabled(true);
    dis.SetEnabled(true);
    QTest::keyClick(widget(name), Qt::Key_S, Qt::AltModifier);
    QTest::keyClick(widget(name), Qt::Key_A, Qt::AltModifier);
    // A button's own mnemonic clicks after a short delay.
    for (int k = 0; k < 100 && ran.size() < 2; ++k) QTest::qWait(20);
    EXPECT_EQ(ran, (std::vector<std::string>{"SAVE", "DISCIPLINE"}));

    // A disabled tool button's letter does nothing either.
    ran.clear();
    bar.SetEnabled(true);
    // "BTNEW" finds the tool button declared as "btnew", so tool buttons are also controls and are
    // looked up whatever the letter case.
    w.control("BTNEW").SetEnabled(false);
    dis.SetEnabled(false);
    QTest::keyClick(widget(name), Qt::Key_A, Qt::AltModifier);
    // The fixed 300 ms wait outlasts the delayed mnemonic click seen above, so an empty list means
    // that nothing ran.
    QTest::qWait(300);
    EXPECT_TRUE(ran.empty());
}

// A missing picture is reported through the failure handler as soon as the button is declared. The
// report has the general code OPEN, subsystem BASE, the file name, OS code 2 and no default
// allowed.
TEST_F(Windows, MissingToolPictureIsAFailureThroughTheHandler)
{
    Window w = Window::define({.name = "Principal", .title = "T", .main = true});
    Toolbar bar = w.toolbar("ToolBar_1", {.buttonWidth = 110, .buttonHeight = 35, .imageWidth = 35, .imageHeight = 35});
    bar.button("Button_0", {.caption = "Initializare", .picture = "init.bmp"});
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].genCode, runtime::gen::OPEN);
    EXPECT_EQ(failures[0].subsystem, "BASE");
    EXPECT_EQ(failures[0].fileName, "init.bmp");
    EXPECT_EQ(failures[0].osCode, 2);
    EXPECT_FALSE(failures[0].canDefault);
    failures.clear();
}

// A picture name finds its file whatever the letter case, for both tool buttons and image buttons.
TEST_F(Windows, PictureNamesIgnoreLetterCaseAsOnWindows)
{
    picture("select.bmp");
    Window w = Window::define({.name = "frmTant", .title = "T"});
    Toolbar bar = w.toolbar("Tolb", {});
    Control tool = bar.button("btnew", {.caption = "Adaugare", .picture = "SELECT.BMP"});
    Control image = w.imageButton("BtSave", {600, 119, 20, 22}, {.picture = "Select.Bmp", .tooltip = "Adauga discipline"});
    EXPECT_TRUE(failures.empty());
    // A null icon would mean that the picture was not loaded. The casts rely on these widgets
    // being buttons.
    EXPECT_FALSE(static_cast<QToolButton*>(widget(tool))->icon().isNull());
    EXPECT_FALSE(static_cast<QAbstractButton*>(widget(image))->icon().isNull());
    EXPECT_EQ(widget(image)->toolTip(), "Adauga discipline");
}

// Controls on a tab page are placed from the tab widget's own corner, not from the page. Only the
// selected page's controls are visible, and the tab's Value is the page number counted from 1.
TEST_F(Windows, TabPagesShowTheirOwnControlsPlacedFromTheTabsCorner)
{
    Window w = Window::define({.name = "Frmcad", .title = "T"});
    Tab tab = w.tab("Pfrcad", {5, 40, 435, 380}, {.pages = {"Pagina 1", "Pagina 2"}});
    Control nume = tab.page(1).textBox("Txtnume", {110, 112, 300, 20}, {});
    Control spp = tab.page(2).textBox("TxtSpp", {15, 45, 300, 20}, {});
    w.Show();
    // mapTo the tab widget gives the offset from the tab's top-left corner, which equals the
    // declared 110,112.
    EXPECT_EQ(widget(nume)->mapTo(widget(tab), QPoint(0, 0)), QPoint(110, 112));
    EXPECT_TRUE(widget(nume)->isVisible());
    EXPECT_FALSE(widget(spp)->isVisible());
    EXPECT_EQ(tab.Value(), Datum(1));
    // Setting the value to 2 switches the page and swaps which control is visible.
    tab.SetValue(2);
    EXPECT_FALSE(widget(nume)->isVisible());
    EXPECT_TRUE(widget(spp)->isVisible());
    // The letter-case-free lookup also reaches controls on tab pages, and an untouched text box
    // reads as empty text.
    EXPECT_EQ(control("frmcad", "txtspp").Value(), Datum(""));
}

TEST_F(Windows, MenuItemsRunTheirOperationsAndStatusBarPartsHaveTheirWidths)
{
    int exits = 0;
    Window w = Window::define({.name = "Principal", .title = "T", .main = true});
    // item, separator and item chain onto one menu, giving three actions in this order.
    w.menu("&Program").item("&Initializare", [] {}).separator().item("&Exit", [&] { ++exits; });
    Control status = w.statusBar({.parts = {{"Inspectoratul Scolar al Judetului Valdora", 0}, {"01/10/2009", 90}}});
    w.Show();
    // The first QMenu under the menu bar is Program, the only menu declared.
    QMenu* program = widget(w)->findChild<QMenuBar*>()->findChildren<QMenu*>().first();
    const auto items = program->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_TRUE(items[1]->isSeparator());
    // trigger runs the action's operation just as a click would.
    items[2]->trigger();
    EXPECT_EQ(exits, 1);

    const auto parts = widget(status)->findChildren<QLabel*>();
    ASSERT_EQ(parts.size(), 2);
    // The second part keeps its declared width of 90. DisplayValue gives the first part's text.
    EXPECT_EQ(parts[1]->width(), 90);
    EXPECT_EQ(parts[1]->text(), "01/10/2009");
    EXPECT_EQ(status.DisplayValue(), "Inspectoratul Scolar al Judetului Valdora");
}

// Each queued answer serves one call, so a second call with no answer left gets false or an empty
// string. Every call is recorded in shown in call order: two MsgYesNo, two InputBox, MsgInfo,
// ShellOpen, Fatal and two GetPrinter, nine in all.
TEST_F(Windows, MsgFunctionsGoThroughThePrompter)
{
    prompter->answerYesNo(true);
    prompter->answerInput("POP");
    EXPECT_TRUE(MsgYesNo("Stergeti disciplina ?"));
    EXPECT_FALSE(MsgYesNo("Again ?"));
    EXPECT_EQ(InputBox("Numele", "Cautare"), "POP");
    EXPECT_EQ(InputBox("Numele", "Cautare"), "");
    MsgInfo("text", "Informatii");
    ShellOpen("Manual.CHM");
    ShowFatalBox("Error BASE/1", "Program Error");
    prompter->answerPrinter("PDF");
    EXPECT_EQ(GetPrinter({"Laser", "PDF"}, "Laser"), "PDF");
    EXPECT_EQ(GetPrinter({"Laser", "PDF"}, "Laser"), "");  // cancelled
    const auto& shown = prompter->shown();
    ASSERT_EQ(shown.size(), 9u);
    EXPECT_EQ(shown[7].what, "GetPrinter");
    // GetPrinter records the default printer as its text.
    EXPECT_EQ(shown[7].text, "Laser");
    EXPECT_EQ(shown[0].what, "MsgYesNo");
    // A MsgYesNo called without a title records an empty title.
    EXPECT_EQ(shown[0].title, "");
    EXPECT_EQ(shown[4].what, "MsgInfo");
    EXPECT_EQ(shown[5].what, "ShellOpen");
    EXPECT_EQ(shown[6].what, "Fatal");
    EXPECT_EQ(shown[6].title, "Program Error");
}

}  // namespace

namespace {

// Releasing a stacked window gives the focus back to the control that had it last in the window
// below: Txtcnp in the staff window, then TxtB in the main window.
TEST_F(Windows, EachModalWindowGivesTheFocusBackToTheControlThatHadItInTheWindowBelow)
{
    Window main = Window::define({.name = "Principal", .title = "Tarvelis.", .main = true});
    main.textBox("TxtA", {10, 10, 100, 20}, {});
    main.textBox("TxtB", {10, 40, 100, 20}, {});
    main.Show();
    QApplication::setActiveWindow(widget(main));
    widget(main.control("TxtB"))->setFocus();

    Window staff = Window::define({.name = "Frmcad", .title = "Cadre", .rect = {0, 0, 300, 200}});
    staff.textBox("Txtnume", {10, 10, 100, 20}, {});
    staff.textBox("Txtcnp", {10, 40, 100, 20}, {});
    staff.Show();
    QApplication::setActiveWindow(widget(staff));
    widget(staff.control("Txtcnp"))->setFocus();

    Window subjects = Window::define({.name = "frmTant", .title = "Discipline", .rect = {0, 0, 300, 200}});
    subjects.textBox("TXTCLASA", {10, 10, 100, 20}, {});
    subjects.Show();
    QApplication::setActiveWindow(widget(subjects));
    widget(subjects.control("TXTCLASA"))->setFocus();

    subjects.Release();
    // The test activates the window below itself, so the check is about which control gets the
    // focus, not which window becomes active.
    QApplication::setActiveWindow(widget(staff));
    EXPECT_EQ(QApplication::focusWidget(), widget(staff.control("Txtcnp")));
    staff.Release();
    QApplication::setActiveWindow(widget(main));
    EXPECT_EQ(QApplication::focusWidget(), widget(main.control("TxtB")));
}

}  // namespace
