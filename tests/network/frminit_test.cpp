// The school selection window, driven through its controls and operations,
// checked on the table files afterwards.
#include <QAbstractButton>
#include <QApplication>
#include <QScreen>
#include <QLabel>
#include <QStatusBar>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "caption_check.h"
#include "layout_check.h"
#include "network/frminit.h"
#include "toolkit/control.h"
#include "workfolder.h"

namespace {

using windowtest::Record;

// Three schools in the master table scoli. Each test decides which of them are already in the
// network table retea.
const std::vector<Record> kSchools = {
    {{"DENSC", "SCOALA GIMNAZIALA NR. 1"}, {"CODSC", "2414"}, {"BUGET", "410011"}},
    {{"DENSC", "LICEUL DE ARTE"}, {"CODSC", "2379"}, {"BUGET", "410008"}},
    {{"DENSC", "PALATUL COPIILOR"}, {"CODSC", "2612"}, {"BUGET", "410027"}},
};

class SchoolSelection : public windowtest::WorkFolderTest {
protected:
    void SetUp() override
    {
        WorkFolderTest::SetUp();
        // Every test starts with the same master list. Only retea and cadre change from test to
        // test.
        records("scoli", kSchools);
    }

    // Opens the window as the main window's command does, without its event loop.
    void open()
    {
        // define builds the window and Show makes it visible. Making it the active window lets the
        // focus checks below see focus inside it.
        frminit.define();
        frminit.window().Show();
        QApplication::setActiveWindow(widget(frminit.window()));
    }

    // Release closes the window. As the tests below show, this also packs retea and closes the
    // work areas.
    void close() { frminit.window().Release(); }

    toolkit::Control list(const char* name) { return frminit.window().control(name); }
    // The value of a list, read as a whole number. For brales it counts like retea's record
    // numbers, and it is 0 when the list is empty.
    long selected(const char* name) { return static_cast<long>(list(name).Value().number()); }

    static int rowCount(const toolkit::Control& browse)
    {
        return static_cast<QTableView*>(widget(browse))->model()->rowCount();
    }

    std::vector<double> networkCodes()
    {
        std::vector<double> codes;
        for (const auto& record : live("retea")) codes.push_back(record.number("CODSC"));
        return codes;
    }

    // Fields of the derived class are built after the base fixture, so ws already exists here.
    network::Frminit frminit{ws};
};

TEST_F(SchoolSelection, WindowShowsBothListsWithTheirFirstRowsSelected)
{
    records("retea", {kSchools[2]});
    open();
    toolkit::Window w = frminit.window();
    QWidget* top = widget(w);
    EXPECT_EQ(top->windowTitle(), "Selectare unitati scolare");
    EXPECT_EQ(top->frameGeometry().size(), QSize(550, 400));
    // The frame's centre must lie within 2 pixels, counted as a Manhattan distance, of the centre
    // of the available screen area.
    const QPoint offCentre = top->frameGeometry().center() - top->screen()->availableGeometry().center();
    EXPECT_LE(offCentre.manhattanLength(), 2);
    EXPECT_TRUE(top->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(top->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(top->windowFlags() & Qt::WindowMaximizeButtonHint);

    windowtest::expectAsDeclared(w);

    auto* master = static_cast<QTableView*>(widget(list("brSCOLI")));
    EXPECT_EQ(master->model()->headerData(0, Qt::Horizontal).toString(), "Denumirea unitatii");
    EXPECT_EQ(master->model()->headerData(1, Qt::Horizontal).toString(), "Cod Sir.");
    EXPECT_EQ(master->model()->headerData(2, Qt::Horizontal).toString(), "Cod Unitate");
    // "Cod Unitate" is declared narrower than its heading and its numbers: it
    // takes what it needs from the names, and the columns stay within the list.
    EXPECT_LE(master->columnWidth(0), 315);
    EXPECT_EQ(master->columnWidth(1), 65);
    // The third column grows past its declared width, and the header as a whole still fits in the
    // viewport.
    EXPECT_GT(master->columnWidth(2), 40);
    EXPECT_LE(master->horizontalHeader()->length(), master->viewport()->width());
    // No text in the window may be cut off.
    EXPECT_EQ(windowtest::cutTexts(widget(w)), std::vector<std::string>{});
    EXPECT_FALSE(master->showGrid());
    EXPECT_EQ(master->model()->index(1, 0).data().toString(), "LICEUL DE ARTE");
    EXPECT_EQ(master->model()->index(1, 1).data().toString(), "2379");

    EXPECT_EQ(list("lbr").DisplayValue(), "Reteaua scolara");
    EXPECT_EQ(list("lba").DisplayValue(), "Unitati scolare selectate");
    EXPECT_EQ(widget(list("cmdales"))->toolTip(), "Adaugarea unitatii selectate");
    EXPECT_EQ(widget(list("cmdsterg"))->toolTip(), "Eliminarea unitatii selectate");
    EXPECT_FALSE(static_cast<QAbstractButton*>(widget(list("cmdales")))->icon().isNull());
    EXPECT_FALSE(static_cast<QAbstractButton*>(widget(list("cmdsterg")))->icon().isNull());
    EXPECT_EQ(list("StatusBar").DisplayValue(), "Dublu clic pe unitatea selectata pentru Adaugare/Stergere");

    // Both lists start on their first row.
    EXPECT_EQ(selected("brSCOLI"), 1);
    EXPECT_EQ(selected("brales"), 1);
    grab(w, std::filesystem::path(TARVELIS_TEST_OUTPUT_DIR) / "frminit.png");
}

TEST_F(SchoolSelection, AddingTheSameSchoolTwiceGivesTwoEntriesAndSelectsTheNewOne)
{
    open();
    // Row 2 of the master list is LICEUL DE ARTE, as the data check above shows.
    list("brSCOLI").SetValue(2);
    QTest::mouseClick(widget(list("cmdales")), Qt::LeftButton);
    EXPECT_EQ(selected("brales"), 1);
    // Pressing Return in the master list adds the same school a second time and moves both the
    // selection and the focus to the new entry.
    QTest::keyClick(widget(list("brSCOLI")), Qt::Key_Return);
    EXPECT_EQ(selected("brales"), 2);
    EXPECT_EQ(rowCount(list("brales")), 2);
    EXPECT_TRUE(widget(list("brales"))->hasFocus());
    close();

    const auto network = read("retea");
    ASSERT_EQ(network.size(), 2u);
    for (const auto& school : network) {
        EXPECT_EQ(school.text("DENSC"), "LICEUL DE ARTE");
        EXPECT_EQ(school.number("CODSC"), 2379);
        EXPECT_EQ(school.text("BUGET"), "410008");
    }
}

TEST_F(SchoolSelection, RemovalIsRefusedWhileALiveTeacherRefersToTheSchool)
{
    // retea holds 2414, 2379 and 2414. The only teacher at 2379 is deleted below, so only the 2414
    // entries are still in use.
    records("retea", {kSchools[0], kSchools[1], kSchools[0]});
    records("cadre", {{{"NUME", "POPESCU ION"}, {"CNP", "1700101123456"}, {"CODSC", "2414"}},
                      {{"NUME", "ALBU ANA"}, {"CNP", "2700101123456"}, {"CODSC", "2379"}}});
    ws.DBUSEAREA(true, "cadre");  // the teacher at the second school leaves
    ws.DBGOTO(2);
    ws.DBDELETE();
    ws.DBCLOSEALL();
    open();

    // A refused removal leaves the selection where it was, and each refusal shows one message.
    for (long entry : {1L, 3L}) {
        list("brales").SetValue(entry);
        frminit.STERGALES();
        EXPECT_EQ(selected("brales"), entry);
    }
    EXPECT_EQ(shown(), std::vector<std::string>(
                           2, "MsgStop|Atentie !|Unitatea scolara nu poate fi sters deoarece este utilizat de "
                              "baza de date cadre.dbf"));
    EXPECT_EQ(rowCount(list("brales")), 3);

    list("brales").SetValue(2);
    // Double-clicking row 2, the 2379 entry, removes it without a third message, because its only
    // teacher is deleted.
    QTest::mouseDClick(static_cast<QTableView*>(widget(list("brales")))->viewport(), Qt::LeftButton, {},
                       static_cast<QTableView*>(widget(list("brales")))->visualRect(
                           static_cast<QTableView*>(widget(list("brales")))->model()->index(1, 0)).center());
    EXPECT_EQ(rowCount(list("brales")), 2);
    EXPECT_EQ(prompter->shown().size(), 2u);
    close();
    // After packing, both 2414 entries remain.
    EXPECT_EQ(networkCodes(), (std::vector<double>{2414, 2414}));
}

TEST_F(SchoolSelection, AfterARemovalThePreviousEntryOrForTheFirstTheNextIsSelected)
{
    records("retea", kSchools);
    open();
    // Values here count as retea record numbers. Removing record 1 of 3 leaves records 2 and 3 in
    // the list and selects record 2.
    list("brales").SetValue(1);
    QTest::mouseClick(widget(list("cmdsterg")), Qt::LeftButton);
    EXPECT_EQ(selected("brales"), 2);
    EXPECT_EQ(rowCount(list("brales")), 2);

    // Removing record 3, the last one, selects the entry before it, record 2. After packing, only
    // 2379 is left.
    list("brales").SetValue(3);
    frminit.STERGALES();
    EXPECT_EQ(selected("brales"), 2);
    EXPECT_EQ(rowCount(list("brales")), 1);
    EXPECT_TRUE(widget(list("brales"))->hasFocus());
    close();

    const auto network = read("retea");  // packed on closing
    ASSERT_EQ(network.size(), 1u);
    EXPECT_FALSE(network[0].deleted);
    EXPECT_EQ(network[0].number("CODSC"), 2379);
}

TEST_F(SchoolSelection, RemovingTheLastEntryLeavesAnEmptyListAndAnEmptyTable)
{
    records("retea", {kSchools[1]});
    open();
    frminit.STERGALES();
    EXPECT_EQ(rowCount(list("brales")), 0);
    // With no rows left, the value is 0.
    EXPECT_EQ(selected("brales"), 0);
    close();
    EXPECT_TRUE(read("retea").empty());
}

TEST_F(SchoolSelection, ClosingPacksTheNetworkEvenWhenNothingWasRemoved)
{
    records("retea", kSchools);
    // The record is deleted before the window opens, so closing the window alone must pack the
    // table.
    ws.DBUSEAREA(true, "retea");
    ws.DBGOTO(2);
    ws.DBDELETE();
    ws.DBCLOSEALL();
    open();
    close();
    EXPECT_EQ(read("retea").size(), 2u);
    EXPECT_EQ(networkCodes(), (std::vector<double>{2414, 2612}));
    // On close, every area is closed and area 1 is current again.
    EXPECT_EQ(ws.currentArea(), 1);
    EXPECT_FALSE(ws.used());
}

TEST_F(SchoolSelection, EdgeCasesOfEmptySelections)
{
    // With no schools in the master table, ALEG appends a network record whose fields are all
    // empty, and it becomes record 3.
    records("scoli", {});
    records("retea", {kSchools[0], kSchools[1]});
    records("cadre", {{{"NUME", "FARA SCOALA"}, {"CNP", "1700101123456"}}});
    open();

    // An empty master list adds a network record with empty fields.
    frminit.ALEG();
    EXPECT_EQ(selected("brales"), 3);

    // No network row selected: a teacher with an empty school code makes it a refusal.
    static_cast<QTableView*>(widget(list("brales")))->selectionModel()->clear();
    // The only teacher has no school code. With no row selected, that empty code counts as in use,
    // so the removal is refused with one message.
    frminit.STERGALES();
    EXPECT_EQ(prompter->shown().size(), 1u);
    close();

    const auto network = read("retea");
    ASSERT_EQ(network.size(), 3u);
    EXPECT_EQ(network[2].text("DENSC"), "");
    EXPECT_EQ(network[2].number("CODSC"), 0);
}

TEST_F(SchoolSelection, NoRowSelectedAndNoTeacherWithoutSchoolSelectsTheLastEntry)
{
    records("retea", kSchools);
    open();
    static_cast<QTableView*>(widget(list("brales")))->selectionModel()->clear();
    // retea has no matching teacher here, so nothing is removed and no message is shown. The
    // selection moves to the last entry and all three rows remain.
    frminit.STERGALES();
    EXPECT_TRUE(prompter->shown().empty());
    EXPECT_EQ(selected("brales"), 3);
    EXPECT_EQ(rowCount(list("brales")), 3);
}

}  // namespace

namespace {

using SchoolCommand = windowtest::WorkFolderTest;

TEST_F(SchoolCommand, ShowsTheWindowModallyAndReturnsWhenItIsClosed)
{
    // A main window must exist, so that the modal window can be seen to disable it.
    toolkit::Window main = toolkit::Window::define({.name = "Principal", .title = "Tarvelis.", .main = true});
    main.Show();
    bool wasModal = false;
    // A zero-delay timer runs once INITIALIZARE has shown the window and is waiting in its own
    // event loop.
    QTimer::singleShot(0, [&] {
        // While the window is modal, it is visible and the main window is disabled.
        wasModal = toolkit::window("frminit").visible() && !main.enabled();
        toolkit::control("frminit", "brSCOLI").SetValue(2);
        QTest::mouseClick(widget(toolkit::control("frminit", "cmdales")), Qt::LeftButton);
        // Closing the window through its close box ends the modal wait.
        widget(toolkit::window("frminit"))->close();  // the close box
    });
    // Returns only after the window has been closed.
    network::INITIALIZARE(ws);
    EXPECT_TRUE(wasModal);
    EXPECT_FALSE(toolkit::windowExists("frminit"));
    EXPECT_FALSE(ws.used());
    ASSERT_EQ(read("retea").size(), 1u);
    // The one network record is the school from row 2 of the master list.
    EXPECT_EQ(read("retea")[0].text("DENSC"), "COLEGIUL NATIONAL PEDAGOGIC SPIRU HARET VALDORA");
}

}  // namespace
