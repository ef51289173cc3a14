// The staff window as declared: its controls, the form of the first teacher,
// the two modes, the keys, closing, and the tables it packs.
#include <QAbstractButton>
#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>

#include "file_bytes.h"
#include "layout_check.h"
#include "staff_fixture.h"
#include "toolkit/settings.h"

namespace {

using namespace stafftest;

// Adds nothing to StaffTest, so that these tests are reported under their own name.
class StaffWindow : public StaffTest {};

TEST_F(StaffWindow, EveryControlHasItsPlaceSizeAndFont)
{
    open();
    QWidget* top = widget(frmcad.window());
    EXPECT_EQ(top->windowTitle(), "Actualizarea cadrelor didactice.");
    // The frame size includes the window decorations, so this checks the outer size, not the
    // client area.
    EXPECT_EQ(top->frameGeometry().size(), QSize(640, 490));
    // The window is centred on the screen's available area to within two pixels, measured as the
    // sum of the x and y offsets.
    const QPoint offCentre = top->frameGeometry().center() - top->screen()->availableGeometry().center();
    EXPECT_LE(offCentre.manhattanLength(), 2);
    // The title bar is left without a system menu or buttons, so the window can only be left
    // through its own controls.
    EXPECT_FALSE(top->windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(top->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(top->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(top->windowFlags() & Qt::WindowMaximizeButtonHint);

    auto* tabs = static_cast<QTabWidget*>(widget(control("Pfrcad")));
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), "Pagina 1");
    EXPECT_EQ(tabs->tabText(1), "Pagina 2");

    windowtest::expectAsDeclared(frmcad.window());
    EXPECT_EQ(control("Lbvv").DisplayValue(), "Munca  Invatamant  Unitate");
    EXPECT_EQ(control("Frame_1").DisplayValue(), "Se completeaza pentru director");
    EXPECT_EQ(control("BtDis").DisplayValue(), "A&dauga Discipline");
    EXPECT_EQ(control("BtSave").DisplayValue(), "&Salveaza");
    EXPECT_EQ(control("BtCancel").DisplayValue(), "A&bandon");

    // Limits, and the two controls that are no tab stops.
    // (A longer text put in keeps as many characters as the box takes.)
    const auto limitOf = [this](const char* name) {
        auto* line = static_cast<QLineEdit*>(widget(control(name)));
        const toolkit::Datum kept = control(name).Value();
        line->selectAll();
        line->insert(QString(300, u'7'));
        const auto limit = line->text().size();
        control(name).SetValue(kept);
        return limit;
    };
    EXPECT_EQ(limitOf("Txtcnp"), 13);
    for (const char* name : {"Txtnume", "TxtNrinc", "TxtSpp", "TxtSpec", "Txtlimbi", "Txtlocnast", "TxtDom",
                             "Txttele", "TxtSot"})
        EXPECT_EQ(limitOf(name), 255) << name;
    // Chkdi and Cbodeg take no tab stop; ChkCas is checked as the contrast case that does.
    EXPECT_FALSE(widget(control("Chkdi"))->focusPolicy() & Qt::TabFocus);
    EXPECT_FALSE(widget(control("Cbodeg"))->focusPolicy() & Qt::TabFocus);
    EXPECT_TRUE(widget(control("ChkCas"))->focusPolicy() & Qt::TabFocus);

    auto* list = static_cast<QTableView*>(widget(control("brnume")));
    EXPECT_EQ(list->model()->headerData(0, Qt::Horizontal).toString(), "Numele si prenumele");
    EXPECT_EQ(list->model()->headerData(1, Qt::Horizontal).toString(), "Ore");
    // The hours column at least as declared, wide enough for its field's
    // widest value, and both columns within the list beside its scroll bar.
    const QHeaderView* header = list->horizontalHeader();
    // The heading's width is its text advance plus the header margin on each side; column 0 may
    // not be wider than this or 120, whichever is larger.
    const int heading = header->fontMetrics().horizontalAdvance("Numele si prenumele") +
                        2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    EXPECT_LE(list->columnWidth(0), std::max(120, heading));
    EXPECT_GE(list->columnWidth(1), 40);
    // The header's length must fit the viewport, which excludes the vertical scroll bar, so the
    // list needs no horizontal scrolling.
    EXPECT_LE(list->horizontalHeader()->length(), list->viewport()->width());
    EXPECT_EQ(list->toolTip(), "Dublu clic pe nume pentru adaugare discipline");
    // Row 2 in name order is POPESCU ION, whose 20 hours the list shows with two decimals and a
    // dot, unlike the comma on the printed sheet.
    EXPECT_EQ(list->model()->index(2, 1).data().toString(), "20.00");

    const char* const buttons[][2] = {{"btnew", "&Adaugare"},   {"Btedit", "&Modificare"}, {"Btsterge", "St&ergere"},
                                      {"Btcaut", "&Cautare"},   {"Btimprim", "&Tiparire"}, {"Btiesire", "&Iesire"}};
    // Starts at -1 so a first button at x 0 passes; each later button must lie further right, so
    // the array's order is the toolbar's order.
    int left = -1;
    for (const auto& [name, caption] : buttons) {
        auto* button = static_cast<QToolButton*>(widget(control(name)));
        EXPECT_EQ(button->text(), caption);
        EXPECT_FALSE(button->icon().isNull()) << name;
        EXPECT_EQ(button->iconSize(), QSize(18, 18));
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        EXPECT_GT(button->x(), left) << name;
        left = button->x();
    }

    // The two pages are saved as images in the test output folder for inspection; nothing is
    // asserted on them.
    const std::filesystem::path out(TARVELIS_TEST_OUTPUT_DIR);
    grab(frmcad.window(), out / "frmcad-page1.png");
    control("Pfrcad").SetValue(2);
    grab(frmcad.window(), out / "frmcad-page2.png");
}

TEST_F(StaffWindow, OpensOnTheFirstTeacherInNameOrderInBrowseMode)
{
    // Set beforehand so the test can see that opening the window clears it.
    state.ASTERS = true;
    open();
    // ALBU MARIA is record 2 in stored order but first in name order, so the window opens on
    // record 2.
    EXPECT_EQ(selected(), 2);
    EXPECT_EQ(*state.VRECNO, 2);
    EXPECT_EQ(*state.VCNP, kAlbuCnp);
    EXPECT_EQ(*state.VNUME, "ALBU MARIA");
    EXPECT_EQ(*state.VCODSC, 2414);
    EXPECT_FALSE(*state.ASTERS);
    EXPECT_EQ(text("Txtnume"), "ALBU MARIA");
    EXPECT_EQ(control("CboRetea").DisplayValue(), "SCOALA GIMNAZIALA NR. 1 VALDORA");
    EXPECT_EQ(control("CboPost").DisplayValue(), "INVATATOR");
    EXPECT_EQ(control("CboGrad").DisplayValue(), "DEFINITIVAT");
    EXPECT_FALSE(editing());
    EXPECT_EQ(ws.ALIAS(), "CADRE");
    EXPECT_EQ(ws.RECNO(), 2);
    // The state also gives the name through a lookup by name, with the same value as VNUME.
    EXPECT_EQ(state.lookup("vnume"), runtime::Value(std::string("ALBU MARIA")));
    // Enter moves between controls while this window is open.
    EXPECT_TRUE(toolkit::EnterNavigation());

    // The form follows the list.
    control("brnume").SetValue(1);
    EXPECT_EQ(text("Txtnume"), "POPESCU ION");
    EXPECT_EQ(text("Txtcnp"), kPopescuCnp);
    EXPECT_EQ(control("CboRetea").DisplayValue(), "LICEUL DE ARTE VALDORA");
    EXPECT_EQ(control("CboavizC").DisplayValue(), "ORTODOX");
    EXPECT_EQ(control("CboavizA").DisplayValue(), "WALDORF");
    EXPECT_EQ(control("Cbonat").DisplayValue(), "MAGHIARA");
    EXPECT_EQ(control("Cboinc").DisplayValue(), "SUPLINITOR CALIFICAT");
    EXPECT_EQ(control("Cbonivs").DisplayValue(), "MASTER");
    EXPECT_EQ(control("CboGrad").DisplayValue(), "GRADUL I");
    EXPECT_EQ(control("CboCalif").DisplayValue(), "BINE");
    EXPECT_EQ(control("Cbodeg").DisplayValue(), "DEGREVARE 1/2 NORMA");
    EXPECT_EQ(number("TxtVech"), 22.5);
    EXPECT_EQ(number("TxtVechu"), 10.25);
    EXPECT_EQ(number("Txtnorma"), 18);
    EXPECT_EQ(number("TxtAngr"), 2008);
    EXPECT_EQ(number("TxtCop"), 2);
    EXPECT_EQ(text("Txttele"), "0744 123 456");
    EXPECT_EQ(text("edObs"), "DETASAT");
    EXPECT_TRUE(checked("ChkCas"));
    EXPECT_TRUE(checked("Chkdi"));
    // In browse mode the spouse box and the relief list show their values and take no input.
    EXPECT_FALSE(control("TxtSot").Enabled());
    EXPECT_FALSE(control("Cbodeg").Enabled());
}

TEST_F(StaffWindow, EmptyRegisterOpensWithAnEmptyForm)
{
    // With no teachers, opening gives record 0, empty texts, zeros and unchecked boxes instead of
    // failing.
    records("cadre", {});
    open();
    EXPECT_EQ(selected(), 0);
    EXPECT_EQ(*state.VRECNO, 0);
    EXPECT_EQ(*state.VCNP, "");
    EXPECT_EQ(text("Txtnume"), "");
    EXPECT_EQ(number("Txtnorma"), 0);
    EXPECT_FALSE(checked("ChkCas"));
    EXPECT_FALSE(editing());
}

TEST_F(StaffWindow, ControlStatesInBothModes)
{
    open();
    // POPESCU ION has STAREACIV and DIRECTOR set, so both ChkCas and Chkdi start checked.
    control("brnume").SetValue(1);  // a married head teacher
    const std::vector<const char*> form = {
        "CboRetea", "CboavizC", "CboavizA", "Txtnume", "Cbonat", "Txtcnp", "Txtlocnast", "Cboinc",
        "CboPost", "Cbonivs", "TxtNrinc", "Txtnorma", "TxtVech", "TxtVechi", "TxtVechu", "CboGrad",
        "TxtAngr", "Txttele", "TxtSpec", "TxtAnspec", "TxtSpp", "TxtAnspp", "CboCalif", "Txtlimbi",
        "TxtDom", "ChkCas", "Chkdi", "TxtCop", "edObs"};
    // In edit mode only the form, Save and Cancel take input, while the toolbar, Adauga Discipline
    // and the list are off and closing is refused; browse mode is the reverse. The tab control
    // stays enabled in both modes so each page can be reached.
    auto expectMode = [&](bool edit) {
        EXPECT_EQ(toolkit::CloseAllowed(), !edit);
        EXPECT_EQ(control("Tolb").Enabled(), !edit);
        EXPECT_EQ(control("BtSave").Enabled(), edit);
        EXPECT_EQ(control("BtCancel").Enabled(), edit);
        EXPECT_EQ(control("BtDis").Enabled(), !edit);
        EXPECT_EQ(control("brnume").Enabled(), !edit);
        for (const char* name : form) EXPECT_EQ(control(name).Enabled(), edit) << name;
        EXPECT_TRUE(control("Pfrcad").Enabled());
    };

    frmcad.EDIT();
    expectMode(true);
    EXPECT_TRUE(checked("Chkdi"));
    // Chkdi starts checked, but EDIT leaves the relief list off. The first click clears the box
    // and the list stays off; the second click checks it again and only then is the list enabled.
    EXPECT_FALSE(control("Cbodeg").Enabled());  // until the box is changed
    EXPECT_FALSE(control("TxtSot").Enabled());
    QTest::mouseClick(widget(control("Chkdi")), Qt::LeftButton);
    EXPECT_FALSE(control("Cbodeg").Enabled());
    QTest::mouseClick(widget(control("Chkdi")), Qt::LeftButton);
    EXPECT_TRUE(control("Cbodeg").Enabled());
    control("Pfrcad").SetValue(2);
    // ChkCas starts checked, so this click clears it and the spouse box stays off.
    QTest::mouseClick(widget(control("ChkCas")), Qt::LeftButton);
    EXPECT_FALSE(control("TxtSot").Enabled());

    // CANCEL reloads the record, which puts every control back in its browse state.
    frmcad.CANCEL();
    expectMode(false);
    EXPECT_FALSE(control("Cbodeg").Enabled());  // reloaded in browse mode: shown, not enabled
    frmcad.EDIT();
    frmcad.SAVE();
    expectMode(false);
    EXPECT_FALSE(control("Cbodeg").Enabled());  // SAVE does not reload the form
    EXPECT_FALSE(control("TxtSot").Enabled());
}

TEST_F(StaffWindow, CloseIsRefusedInEditModeAndAllowedInBrowseMode)
{
    open();
    // NEW puts the window in edit mode, so an ordinary close request is refused with a MsgStop
    // message and the window stays shown.
    frmcad.NEW();
    widget(frmcad.window())->close();
    EXPECT_EQ(shown(), std::vector<std::string>{"MsgStop||Close not allowed"});
    EXPECT_TRUE(frmcad.window().visible());

    frmcad.CANCEL();
    widget(frmcad.window())->close();
    // After CANCEL the same close request destroys the window, and the workspace is left with no
    // table in use.
    EXPECT_FALSE(toolkit::windowExists("Frmcad"));
    EXPECT_FALSE(ws.used());
}

TEST_F(StaffWindow, AltKeysReachTheToolbarInBrowseModeAndTheButtonsInEditMode)
{
    open();
    QWidget* list = widget(control("brnume"));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_A, Qt::AltModifier);  // Adaugare
    EXPECT_TRUE(editing());
    // Alt+A in browse mode runs Adaugare, not Adauga Discipline, which is Alt+D, so the subjects
    // window is not opened.
    EXPECT_EQ(subjectsOpened, 0);
    EXPECT_EQ(text("Txtnume"), "");

    QWidget* name = widget(control("Txtnume"));
    name->setFocus();
    QTest::keyClick(name, Qt::Key_A, Qt::AltModifier);  // nothing: Adaugare's toolbar is off
    QTest::qWait(250);  // a mnemonic clicks after a short delay
    EXPECT_TRUE(editing());
    QTest::keyClick(name, Qt::Key_B, Qt::AltModifier);  // Abandon
    QTest::qWait(250);
    EXPECT_FALSE(editing());
    // Abandon after Adaugare leaves four records in cadre, the appended blank one marked deleted
    // rather than removed.
    EXPECT_EQ(openTable("cadre").size(), 4u);
    EXPECT_TRUE(openTable("cadre").back().deleted);

    list->setFocus();
    QTest::keyClick(list, Qt::Key_M, Qt::AltModifier);  // Modificare
    EXPECT_TRUE(editing());
    name->setFocus();
    QTest::keyClick(name, Qt::Key_S, Qt::AltModifier);  // Salveaza
    QTest::qWait(250);
    EXPECT_FALSE(editing());
    // Saving an unchanged record shows no message.
    EXPECT_TRUE(prompter->shown().empty());

    list->setFocus();
    QTest::keyClick(list, Qt::Key_S, Qt::AltModifier);  // nothing: Salveaza is off, Stergere is Alt+E
    QTest::qWait(250);
    EXPECT_TRUE(prompter->shown().empty());
    QTest::keyClick(list, Qt::Key_E, Qt::AltModifier);  // Stergere, answered No
    // The delete prompt is recorded once; the test's prompter answers No unless told otherwise.
    ASSERT_EQ(prompter->shown().size(), 1u);
    EXPECT_EQ(prompter->shown()[0].what, "MsgNoYes");
    QTest::keyClick(list, Qt::Key_D, Qt::AltModifier);  // Adauga Discipline
    QTest::qWait(250);
    EXPECT_EQ(subjectsOpened, 1);

    QTest::keyClick(list, Qt::Key_I, Qt::AltModifier);  // Iesire
    EXPECT_FALSE(toolkit::windowExists("Frmcad"));
}

TEST_F(StaffWindow, DeleteOnTheListAsksFirstAndEscapeLeavesInBrowseModeOnly)
{
    open();
    // Made active so that key clicks on the list reach the window's shortcuts.
    QApplication::setActiveWindow(widget(frmcad.window()));
    QWidget* list = widget(control("brnume"));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Delete);  // answered No
    // The question names the selected teacher by CNP and name, on lines split by CR LF.
    EXPECT_EQ(shown(), std::vector<std::string>{std::string("MsgNoYes||Stergeti inregistrarea ?\r\nCnp: ") + kAlbuCnp +
                                                "\r\nNume: ALBU MARIA"});
    // Index 1 is ALBU MARIA, the record the question named; answering No leaves it undeleted.
    EXPECT_FALSE(openTable("cadre")[1].deleted);

    frmcad.EDIT();
    QWidget* name = widget(control("Txtnume"));
    name->setFocus();
    QTest::keyClick(name, Qt::Key_Escape);  // what was typed would be lost
    EXPECT_TRUE(toolkit::windowExists("Frmcad"));
    EXPECT_TRUE(editing());
    frmcad.CANCEL();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_FALSE(toolkit::windowExists("Frmcad"));
}

TEST_F(StaffWindow, TheNoteOnARefusedCharacterCoversNoControlAndTheNextClickReachesItsBox)
{
    open();
    QApplication::setActiveWindow(widget(frmcad.window()));
    frmcad.NEW();
    // Each box of page 1 in turn, the name and the code (whose note sat on the next box) first.
    for (const char* name : {"Txtnume", "Txtcnp", "TxtNrinc", "Txtnorma", "TxtAngr", "TxtVechu"}) {
        SCOPED_TRACE(name);
        QWidget* box = widget(control(name));
        box->setFocus();
        windowtest::typeText(box, QString::fromUtf8("\xCE\xB1"));  // a Greek alpha, which the table cannot hold
        // Looked up by object name; the ASSERT lines stop this box's trace if no note was shown.
        auto* note = widget(frmcad.window())->findChild<QLabel*>("refusalNote");
        ASSERT_NE(note, nullptr);
        ASSERT_TRUE(note->isVisible());
        // The note must let clicks pass through, so a click on it reaches whatever lies under it.
        EXPECT_TRUE(note->testAttribute(Qt::WA_TransparentForMouseEvents));
        const QRect noteRect(note->mapToGlobal(QPoint(0, 0)), note->size());
        for (const toolkit::Control& other : frmcad.window().controls()) {
            QWidget* w = widget(other);
            // The box itself, hidden controls and containers such as the page and tab control that
            // enclose the box are skipped, since those always overlap the note.
            if (!w || w == box || !w->isVisible() || w->isAncestorOf(box)) continue;
            const QRect rect(w->mapToGlobal(QPoint(0, 0)), w->size());
            EXPECT_FALSE(rect.intersects(noteRect)) << other.name();
        }
    }

    // As the user who met it: a name with a Greek letter, then a click into
    // Cod numeric and the code typed there.
    type("Txtnume", "POPA ANA ");
    windowtest::typeText(widget(control("Txtnume")), QString::fromUtf8("\xCE\xB1"));
    QTest::mouseClick(widget(control("Txtcnp")), Qt::LeftButton);
    // The keys go to whatever has focus, so the code lands in Txtcnp only if the click really
    // moved the focus there.
    QTest::keyClicks(QApplication::focusWidget(), "2900101123459");
    // The refused alpha is dropped and the trailing space is kept.
    EXPECT_EQ(text("Txtnume"), "POPA ANA ");
    EXPECT_EQ(text("Txtcnp"), "2900101123459");
}

TEST_F(StaffWindow, EnterMovesOnThroughTheFormPassingOverTheDirectorsControls)
{
    open();
    frmcad.EDIT();
    const char* const walk[] = {"Txtnume", "Txtcnp", "Cbonat", "CboGrad", "TxtAngr", "Cbonivs", "Cboinc",
                                "TxtNrinc", "Txtnorma", "CboCalif", "TxtVech"};
    widget(control(walk[0]))->setFocus();
    for (std::size_t k = 1; k < std::size(walk); ++k) {
        // Return is sent to whichever widget has focus, so each step depends on the one before;
        // the first wrong stop fails every later check.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(widget(control(walk[k]))->hasFocus()) << walk[k];
    }
}

TEST_F(StaffWindow, DoubleClickEnterAndBtDisOpenTheSubjectsWindow)
{
    open();
    auto* list = static_cast<QTableView*>(widget(control("brnume")));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    QTest::keyClick(list, Qt::Key_Return);
    QTest::mouseClick(widget(control("BtDis")), Qt::LeftButton);
    // Double-click, Return on the list and the button each open the subjects window once, three in
    // all.
    EXPECT_EQ(subjectsOpened, 3);
}

TEST_F(StaffWindow, ClosingPacksBothTablesOnlyAfterADeletion)
{
    open();
    // Deletions made straight through the workspace, without the window's delete, are followed by
    // a close that removes nothing: cadre keeps 3 records and discipline 5.
    ws.in("discipline", [this] {
        ws.DBGOTO(4);
        ws.DBDELETE();
    });
    ws.in("cadre", [this] {
        ws.DBGOTO(3);
        ws.DBDELETE();
    });
    close();
    EXPECT_EQ(read("cadre").size(), 3u);
    EXPECT_EQ(read("discipline").size(), 5u);

    open();
    prompter->answerYesNo(true);
    // The window's delete of ALBU MARIA answered Yes sets ASTERS. The close then packs both
    // tables, removing her and the record deleted earlier: cadre goes from 3 to 1 and discipline
    // from 5 to 3.
    frmcad.DEL();  // ALBU MARIA and her subject
    close();
    EXPECT_EQ(read("cadre").size(), 1u);
    EXPECT_EQ(read("discipline").size(), 3u);
    EXPECT_TRUE(*state.ASTERS);
}

TEST_F(StaffWindow, ClosingRewritesOnlyTheTablesThatHoldDeletedRecords)
{
    struct Case {
        const char* what;
        std::function<void()> act;
        bool cadrePacked;
        bool disciplinePacked;
    };
    // Each case says which table's file is expected to be rewritten on close. Setting ASTERS
    // without deleting anything rewrites nothing, and Adaugare followed by Abandon rewrites cadre
    // because of its deleted blank record.
    const Case cases[] = {
        {"nothing done", [] {}, false, false},
        {"Stergere of a subject without a row, which changes nothing", [this] { state.ASTERS = true; }, false, false},
        {"Adaugare then Abandon",
         [this] {
             frmcad.NEW();
             frmcad.CANCEL();
         },
         true, false},
        {"a teacher without subjects deleted",
         [this] {
             control("brnume").SetValue(3);  // MARIN DAN
             prompter->answerYesNo(true);
             frmcad.DEL();
         },
         true, false},
        {"a subject deleted",
         [this] {
             ws.in("discipline", [this] {
                 ws.DBGOTO(2);
                 ws.DBDELETE();
             });
             state.ASTERS = true;
         },
         false, true},
        {"a teacher with his subjects deleted",
         [this] {
             control("brnume").SetValue(1);  // POPESCU ION
             prompter->answerYesNo(true);
             frmcad.DEL();
         },
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        records("cadre", threeTeachers());
        records("discipline", subjects());
        struct Kept {
            std::string bytes;
            std::filesystem::file_time_type written;
        };
        std::map<std::string, Kept> before;
        for (const char* table : {"cadre", "discipline"}) {
            const std::filesystem::path file = folder / (std::string(table) + ".dbf");
            // Well in the past, so that any write shows in the time.
            std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) - std::chrono::hours(48));
            // Keeps each file's bytes and its back-dated write time, to compare once the window
            // closes.
            before[table] = {testsupport::readFile(file), std::filesystem::last_write_time(file)};
        }
        open();
        c.act();
        close();
        for (const auto& [table, kept] : before) {
            const std::filesystem::path file = folder / (table + ".dbf");
            const bool packed = table == "cadre" ? c.cadrePacked : c.disciplinePacked;
            // A pack that removed a blank appended record may write the same bytes again.
            EXPECT_EQ(std::filesystem::last_write_time(file) != kept.written, packed) << table;
            // A table that was not packed must be the same file, byte for byte.
            if (!packed) EXPECT_EQ(testsupport::readFile(file), kept.bytes) << table;
            // Whether packed or not, no table may keep a deleted record after the close.
            for (const Stored& record : read(table)) EXPECT_FALSE(record.deleted) << table;
        }
    }
}

}  // namespace

namespace {

using StaffCommand = stafftest::StaffTest;

TEST_F(StaffCommand, ShowsTheWindowModallyAndReturnsWhenItIsClosed)
{
    toolkit::Window main = toolkit::Window::define({.name = "Principal", .title = "Tarvelis.", .main = true});
    main.Show();
    bool wasModal = false;
    // CADRE blocks until its window closes, so this check runs from the event loop it starts: it
    // sees the window shown with the main window disabled, then clicks Iesire to end the call.
    QTimer::singleShot(0, [&] {
        wasModal = toolkit::window("Frmcad").visible() && !main.enabled();
        QTest::mouseClick(widget(toolkit::control("Frmcad", "Btiesire")), Qt::LeftButton);
    });
    staff::CADRE(ws, state);
    EXPECT_TRUE(wasModal);
    EXPECT_FALSE(toolkit::windowExists("Frmcad"));
    EXPECT_TRUE(main.enabled());
    // Returning from CADRE leaves no table in use in the workspace.
    EXPECT_FALSE(ws.used());
    EXPECT_EQ(*state.VNUME, "ALBU MARIA");  // kept after the window closed
}

}  // namespace
