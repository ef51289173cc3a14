// The main window as declared: menu, toolbar and status bar.
#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <algorithm>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QTest>

#include <vector>

#include "principal_test_support.h"
#include "shell/principal.h"
#include "toolkit/control.h"
#include "toolkit/settings.h"

namespace principal_test {
namespace {

using shell::MainCommands;
using shell::Principal;

// One line per menu entry: "-" is a separator.
struct MenuEntry {
    // Top-level caption, including its '&' shortcut marker.
    std::string menu;
    // Items in display order, with "-" standing for each separator.
    std::vector<std::string> items;
};

// The whole expected menu bar: four menus, compared by text and position.
const std::vector<MenuEntry> kMenu = {
    {"&Program",
     {"&Initializare", "-", "&Actualizare", "&Vizualizare", "-", "Importare &Cadre", "Importare &Discipline", "-",
      "&Exportare Excel", "&Restaurare copie", "Ar&hivare istoric", "-", "Ver&siunea", "-", "E&xit"}},
    {"&Listare",
     {"Lista cadrelor si a &disciplinelor predate", "-", "Lista cadrelor si a &numarului de ore", "-",
      "&Verificarea registrului", "Istoric &modificari", "Istoric modificari in &Excel", "&Statistici"}},
    {"&Inspectorat", {"&Creare fisier pentru inspectorat", "&Preluare fisiere de la scoli"}},
    {"&Utilitare", {"&Calculator", "&Explorer"}},
};

// The number of top-level menus is asserted first so that indexing menus[m] stays in range.
// Separators are mapped to "-" so they compare with the table.
TEST_F(PrincipalFixture, MenuHoldsEveryItemInOrderWithItsSeparatorsAndShortcutLetters)
{
    Principal principal(ws, {}, {});
    principal.window().Show();
    QWidget* widget = mainWidget();
    ASSERT_NE(widget, nullptr);
    auto* bar = widget->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);

    const QList<QAction*> menus = bar->actions();
    ASSERT_EQ(menus.size(), static_cast<qsizetype>(kMenu.size()));
    for (std::size_t m = 0; m < kMenu.size(); ++m) {
        SCOPED_TRACE(kMenu[m].menu);
        EXPECT_EQ(menus[m]->text().toStdString(), kMenu[m].menu);
        ASSERT_NE(menus[m]->menu(), nullptr);
        std::vector<std::string> items;
        for (QAction* item : menus[m]->menu()->actions())
            items.push_back(item->isSeparator() ? "-" : item->text().toStdString());
        EXPECT_EQ(items, kMenu[m].items);
    }
}

// The commands of the later windows are wired through MainCommands; each
// menu item and tool button reaches the one it names.
TEST_F(PrincipalFixture, MenuItemsAndToolButtonsStartTheirCommands)
{
    std::vector<std::string> ran;
    // `record` takes the name by value, so each returned command keeps its own copy while all of
    // them append to the same `ran`.
    auto record = [&ran](std::string name) { return [&ran, name] { ran.push_back(name); }; };
    // Thirteen commands in aggregate order, and each one reports which field a menu item reached.
    MainCommands commands{record("INITIALIZARE"), record("CADRE"),  record("VIZUALIZARE"),
                          record("IMPCAD"),       record("IMPDIS"), record("EXPORT"),
                          record("RAPCD"),        record("RAPORT"), record("FISIER"),
                          record("RESTAURARE"), record("PRELUARE"), record("VERIFICARE"),
                          record("STATISTICI")};
    Principal principal(ws, commands, {});
    principal.window().Show();
    auto* bar = mainWidget()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);

    for (QAction* menu : bar->actions())
        for (QAction* item : menu->menu()->actions()) {
            const QString text = item->text();
            // Version, Exit, Calculator and Explorer are skipped: they are handled by the window
            // itself and would show prompts, open programs or close the window.
            if (!item->isSeparator() && text != "Ver&siunea" && text != "E&xit" &&
                text != "&Calculator" && text != "&Explorer")
                item->trigger();
        }
    for (const char* caption : {"Initializare", "Actualizare", "Vizualizare"}) {
        QToolButton* tool = toolButton(caption);
        ASSERT_NE(tool, nullptr) << caption;
        QTest::mouseClick(tool, Qt::LeftButton);
    }
    // Trace: "Arhivare istoric" and both "Istoric modificari" items are triggered but record
    // nothing, so RESTAURARE is followed directly by RAPCD, and VERIFICARE by STATISTICI. The
    // toolbar's "Actualizare" reaches CADRE, as the menu item does.
    EXPECT_EQ(ran, (std::vector<std::string>{"INITIALIZARE", "CADRE", "VIZUALIZARE", "IMPCAD", "IMPDIS",
                                             "EXPORT", "RESTAURARE", "RAPCD", "RAPORT", "VERIFICARE",
                                             "STATISTICI", "FISIER", "PRELUARE", "INITIALIZARE", "CADRE",
                                             "VIZUALIZARE"}));
}

// With default-constructed commands, triggering these items shows no prompt and leaves the main
// window open.
TEST_F(PrincipalFixture, CommandsOfLaterWindowsDoNothingYet)
{
    Principal principal(ws, {}, {});
    principal.window().Show();
    for (QAction* menu : mainWidget()->findChild<QMenuBar*>()->actions())
        for (QAction* item : menu->menu()->actions())
            if (item->text() == "&Actualizare" || item->text() == "Importare &Cadre")
                item->trigger();
    EXPECT_TRUE(prompter->shown().empty());
    EXPECT_TRUE(toolkit::windowExists("Principal"));
}

// The window is activated first so Alt+U reaches the menu bar. Once the Utilitare menu is open, a
// plain E picks Explorer by its mnemonic.
TEST_F(PrincipalFixture, AltShortcutsOpenAMenuAndChooseItsItem)
{
    Principal principal(ws, {}, {});
    principal.window().Show();
    QWidget* widget = mainWidget();
    QApplication::setActiveWindow(widget);
    ASSERT_TRUE(QTest::qWaitForWindowActive(widget));

    QTest::keyClick(widget, Qt::Key_U, Qt::AltModifier);  // &Utilitare
    QMenu* utilities = nullptr;
    for (QAction* menu : widget->findChild<QMenuBar*>()->actions())
        if (menu->text() == "&Utilitare")
            utilities = menu->menu();
    ASSERT_NE(utilities, nullptr);
    ASSERT_TRUE(utilities->isVisible());
    QTest::keyClick(utilities, Qt::Key_E);  // &Explorer

    ASSERT_EQ(prompter->shown().size(), 1u);
    EXPECT_EQ(prompter->shown()[0].what, "ShellOpen");
}

struct ToolButtonCase {
    const char* name;
    const char* caption;
};

// The toolbar is found by its declared control name, and each button by "Button_n". The Value of
// each button is its caption.
TEST_F(PrincipalFixture, ToolbarShowsFiveButtonsWithCaptionsAndPictures)
{
    Principal principal(ws, {}, {});
    principal.window().Show();
    const ToolButtonCase buttons[] = {{"Button_0", "Initializare"}, {"Button_1", "Actualizare"},
                                      {"Button_2", "Vizualizare"},  {"Button_3", "Manual"},
                                      {"Button_4", "Iesire"}};
    EXPECT_EQ(toolkit::control("Principal", "ToolBar_1").kind(), toolkit::Kind::Toolbar);
    // Starting at -1 lets a first button at x = 0 pass; each later button must lie strictly to the
    // right of the one before.
    int previousX = -1;
    for (const ToolButtonCase& expected : buttons) {
        SCOPED_TRACE(expected.name);
        toolkit::Control control = toolkit::control("Principal", expected.name);
        EXPECT_EQ(control.kind(), toolkit::Kind::ToolButton);
        EXPECT_EQ(control.Value().text(), expected.caption);

        // The lookup uses the bare caption because tool captions carry no '&' marker.
        QToolButton* button = toolButton(expected.caption);  // no "&": no shortcut
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->icon().isNull());
        EXPECT_EQ(button->iconSize(), QSize(35, 35));
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        EXPECT_GT(button->x(), previousX);  // left to right in table order
        previousX = button->x();
    }
}

struct StatusCase {
    const char* dateFormat;
    const char* shown;
    int width;
};

// The window is rebuilt for each date format. Exactly two labels are expected: the inspectorate
// text, then today's date in that format, in a part 90 wide when the year has four digits and 70
// wide otherwise.
TEST_F(PrincipalFixture, StatusBarShowsTheInspectorateAndTodayInAPartSizedForTheYear)
{
    const StatusCase cases[] = {{"dd/mm/yyyy", "01/10/2009", 90},
                                {"yyyy.mm.dd", "2009.10.01", 90},
                                {"dd/mm/yy", "01/10/09", 70}};
    for (const StatusCase& expected : cases) {
        SCOPED_TRACE(expected.dateFormat);
        ws.SET(store::setting::DATEFORMAT, std::string(expected.dateFormat));
        Principal principal(ws, {}, {});
        principal.window().Show();
        auto* status = mainWidget()->findChild<QStatusBar*>();
        ASSERT_NE(status, nullptr);
        QList<QLabel*> parts = status->findChildren<QLabel*>();
        ASSERT_EQ(parts.size(), 2);
        // findChildren gives no layout order, so the labels are sorted by x to get them left to
        // right.
        std::sort(parts.begin(), parts.end(), [](QLabel* a, QLabel* b) { return a->x() < b->x(); });
        EXPECT_EQ(parts[0]->text().toStdString(), shell::kStatusInspectorate);
        EXPECT_EQ(parts[1]->text().toStdString(), expected.shown);
        EXPECT_EQ(parts[1]->width(), expected.width);
        // The window is released and dropped before the next case builds its own.
        principal.window().Release();
        dropReleasedWidgets();
    }
}

// Icons are compared as 32-pixel images. First the icon comes from kIconFile; after that file is
// removed, Windows gives a null icon, and elsewhere there must be a fallback that differs from
// both the file's image and the standard desktop icon.
TEST_F(PrincipalFixture, WindowIconComesFromTheIconFileOrTheSystemDefault)
{
    const QImage fromFile = QIcon(QString::fromStdString(shell::kIconFile)).pixmap(32).toImage();
    {
        Principal principal(ws, {}, {});
        EXPECT_EQ(mainWidget()->windowIcon().pixmap(32).toImage(), fromFile);
        principal.window().Release();
        dropReleasedWidgets();
    }
    fs::remove(folder / shell::kIconFile);
    Principal principal(ws, {}, {});
    const QIcon icon = mainWidget()->windowIcon();
#ifdef Q_OS_WIN
    // None of the window's own: Windows draws the program's icon.
    EXPECT_TRUE(icon.isNull());
    // Ends the test on Windows, so the fallback checks below run only on other platforms.
    return;
#endif
    EXPECT_FALSE(icon.isNull());
    EXPECT_NE(icon.pixmap(32).toImage(), fromFile);
    // An application's icon, not a picture of the desktop.
    EXPECT_NE(icon.pixmap(32).toImage(),
              QApplication::style()->standardIcon(QStyle::SP_DesktopIcon).pixmap(32).toImage());
}

// A four-digit year at the start or end of the format gives 90, in either letter case:
// "YYYY/MM/DD" gives 90. A four-digit year in the middle, as in "mm/yyyy/dd", gives 70, as do
// two-digit years and the empty format.
TEST(StatusDateWidth, FourDigitYearAtEitherEndGivesNinetyElseSeventy)
{
    const std::pair<const char*, int> cases[] = {
        {"dd/mm/yyyy", 90}, {"yyyy.mm.dd", 90}, {"YYYY/MM/DD", 90}, {"dd/mm/yy", 70},
        {"mm/yyyy/dd", 70}, {"yy/mm/dd", 70},   {"", 70}};
    for (const auto& [format, width] : cases)
        EXPECT_EQ(shell::statusDateWidth(format), width) << format;
}

// applyRunSettings turns mm/dd/yy into dd/mm/yyyy, hides deleted records and turns browse sync on.
// It reports four-digit years in the returned settings.
TEST_F(PrincipalFixture, RunSettingsAreFourDigitYearsHiddenDeletedRecordsAndBrowseSync)
{
    ws.SET(store::setting::DATEFORMAT, std::string("mm/dd/yy"));
    ws.SET(store::setting::DELETED, false);
    const shell::RunSettings settings = shell::applyRunSettings(ws);
    EXPECT_TRUE(settings.fourDigitYears);
    EXPECT_EQ(ws.dateFormat(), "dd/mm/yyyy");
    EXPECT_TRUE(ws.deletedHidden());
    EXPECT_TRUE(toolkit::BrowseSync());
    // With false, dateFormatFor gives the two-digit form dd/mm/yy.
    EXPECT_EQ(shell::dateFormatFor(false), "dd/mm/yy");
}

}  // namespace
}  // namespace principal_test
