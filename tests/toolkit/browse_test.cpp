// Data browses over a work area: rows, value, synchronisation, refresh,
// double-click and Enter, in-place editing.
#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QToolTip>

#include <QHeaderView>

#include "caption_check.h"
#include "fixture.h"
#include "store/file.h"
#include "toolkit/browse_view.h"
#include "toolkit/settings.h"

namespace {

using namespace toolkit;
using toolkittest::Col;
using toolkittest::Row;

// dBASE-style fields: NUME, 20 characters; TOTALORE, numeric, width 6 with 2 decimals; CNP, 13
// characters.
const std::vector<Col> CADRE = {{"NUME", 'C', 20}, {"TOTALORE", 'N', 6, 2}, {"CNP", 'C', 13}};

class Browse : public toolkittest::ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        // The third record, CIOBANU, is marked deleted. The index orders the area by name, so the
        // rows show ALBU 2, DUMITRU 5, MARIN 4 and POPESCU 1.
        open("cadre", CADRE,
             {{{"POPESCU", "18.5", "1"}},
              {{"ALBU", "12", "2"}},
              {{"CIOBANU", "3", "3"}, true},
              {{"MARIN", "0", "4"}},
              {{"DUMITRU", "20.25", "5"}}});
        ws.DBCREATEINDEX("idnume", "NUME");
    }

    // Uses the cadre area and two columns unless the test gives its own, so each test sets only
    // what it checks.
    Window staffWindow(BrowseDef def)
    {
        Window w = Window::define({.name = "Frmcad", .title = "T", .rect = {0, 0, 640, 490}, .workspace = &ws});
        if (def.workArea.empty()) def.workArea = "Cadre";
        if (def.columns.empty()) def.columns = {{"Numele si prenumele", 120, "NUME"}, {"Ore", 40, "TOTALORE"}};
        w.browse("brnume", {445, 40, 180, 380}, def);
        return w;
    }

    static QTableView* view(const Control& browse) { return static_cast<QTableView*>(widget(browse)); }

    // Returns the record numbers of the rows the model holds now, from top to bottom.
    static std::vector<long> rows(const Control& browse)
    {
        auto* v = static_cast<detail::BrowseView*>(widget(browse));
        std::vector<long> recnos;
        for (int row = 0; row < v->records().rowCount(); ++row) recnos.push_back(v->records().recnoAt(row));
        return recnos;
    }

    static QString cell(const Control& browse, int row, int column)
    {
        return view(browse)->model()->index(row, column).data().toString();
    }

    // Clicks at the centre of the row's first cell inside the viewport, where the view receives
    // its mouse events.
    static void clickRow(const Control& browse, int row, bool twice = false)
    {
        QTableView* v = view(browse);
        const QPoint at = v->visualRect(v->model()->index(row, 0)).center();
        if (twice)
            QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, at);
    }
};

TEST_F(Browse, LettersTypedGoToTheFirstNameFromTheSelectedOneThatBeginsWithThemWithOrWithoutMarks)
{
    open("nume", CADRE, {{{"\xAA" "TEFAN", "1", "1"}}, {{"STAN", "2", "2"}}, {{"ALBU", "3", "3"}}, {{"\xDE" "UGUI", "4", "4"}}});
    // A new area and index, so the cadre area opened by SetUp is left as it is.
    ws.DBCREATEINDEX("idnume2", "NUME");  // ALBU, STAN, ŞTEFAN, ŢUGUI
    Window w = staffWindow({.workArea = "nume"});
    w.Show();
    Control list = w.control("brnume");
    struct Case {
        const char* typed;
        long selected;  // record number, from ALBU
    };
    // Cases are checked in order from ALBU. For example, "s" reaches STAN, record 2, and "z"
    // matches no name, so the selection stays on record 3.
    const Case cases[] = {
        {"s", 2}, {"ste", 1}, {"STEF", 1}, {"tu", 4}, {"t", 4}, {"ss", 1}, {"z", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case starts again from ALBU, record 3.
        list.SetValue(3);
        windowtest::typeText(view(list), QString::fromUtf8(c.typed));
        EXPECT_EQ(list.Value(), Datum(static_cast<double>(c.selected)));
        QTest::qWait(QApplication::keyboardInputInterval() + 100);  // the next text starts afresh
    }
}

TEST_F(Browse, RowsAreTheVisibleRecordsInTheAreasOrderAndFilter)
{
    Window w = staffWindow({});
    Control list = w.control("brnume");
    w.Show();
    // Record 3 is marked deleted and has no row; the rest come in name order.
    EXPECT_EQ(rows(list), (std::vector<long>{2, 5, 4, 1}));
    EXPECT_EQ(cell(list, 0, 0), "ALBU");
    // Numbers show with their field's two decimals, so 12 becomes "12.00".
    EXPECT_EQ(cell(list, 0, 1), "12.00");
    EXPECT_EQ(cell(list, 1, 1), "20.25");
    EXPECT_EQ(view(list)->model()->headerData(0, Qt::Horizontal).toString(), "Numele si prenumele");
    // As declared, unless its heading needs more (a pixel more in some fonts).
    const QHeaderView* header = view(list)->horizontalHeader();
    // The heading's text width plus the header margin on both sides.
    const int heading = header->fontMetrics().horizontalAdvance("Numele si prenumele") +
                        2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    EXPECT_EQ(view(list)->columnWidth(0), std::max(120, heading));

    // The filter drops MARIN, whose TOTALORE is 0; Refresh makes the list read the area again.
    ws.DBSETFILTER([this] { return runtime::numberOf(ws.FIELDGET("TOTALORE")) > 1; }, "TOTALORE > 1");
    list.Refresh();
    EXPECT_EQ(rows(list), (std::vector<long>{2, 5, 1}));
}

TEST_F(Browse, ActivationSelectsTheTablesCurrentRecordWithoutTheChangeOperation)
{
    int changes = 0;
    Window w = staffWindow({.onChange = [&] { ++changes; }});
    // The table is positioned before Show, so the list opens on record 4 with no call to onChange.
    ws.DBGOTO(4);
    w.Show();
    EXPECT_EQ(w.control("brnume").Value(), Datum(4));
    EXPECT_EQ(changes, 0);
}

TEST_F(Browse, ValueIsZeroWhenNothingIsSelected)
{
    // An empty table gives no rows, so there is no record to select.
    open("discipline", {{"DISCIPLINA", 'C', 30}}, {});
    Window w = Window::define({.name = "frmTant", .title = "T", .workspace = &ws});
    Control subjects = w.browse("BRDIS", {18, 163, 604, 260},
                                {.workArea = "discipline", .columns = {{"Denumirea disciplinei", 400, "DISCIPLINA"}}});
    w.Show();
    EXPECT_EQ(subjects.Value(), Datum(0));
    EXPECT_EQ(subjects.DisplayValue(), "");
}

TEST_F(Browse, SettingTheValueSelectsSynchronisesAndRunsTheChangeOperation)
{
    std::vector<long> seen;  // the table's current record as the change operation finds it
    Window w = staffWindow({.onChange = [&] { seen.push_back(ws.in("cadre", [&] { return ws.RECNO(); })); }});
    Control list = w.control("brnume");
    w.Show();

    ws.DBGOTO(1);
    // With sync on, the table moves to record 4 before onChange runs, so the handler reads 4.
    list.SetValue(4);
    EXPECT_EQ(list.Value(), Datum(4));
    EXPECT_EQ(seen, (std::vector<long>{4}));

    // With sync off the list still selects record 5, but the table stays on record 1, and that is
    // what the handler reads.
    SetBrowseSync(false);
    ws.DBGOTO(1);
    list.SetValue(5);
    EXPECT_EQ(list.Value(), Datum(5));
    EXPECT_EQ(seen, (std::vector<long>{4, 1}));  // still ran, the table stayed

    SetBrowseSync(true);
    list.SetValue(5);  // the same value again still runs it
    EXPECT_EQ(seen, (std::vector<long>{4, 1, 5}));

    // Record 3 has no row, so the value falls to 0. The change operation still runs once more,
    // giving four entries.
    list.SetValue(3);  // marked deleted: no row
    EXPECT_EQ(list.Value(), Datum(0));
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(Browse, SettingTheValueReadsTheTableAfresh)
{
    // Closes the fixture's area, so the table is opened only by the window's onInit during Show.
    ws.DBCLOSEALL();
    std::vector<long> seen;  // the value as the change operation finds it
    Window w = Window::define({.name = "Frmcad", .title = "T", .onInit = [this] {
                                   ws.DBUSEAREA(true, "cadre", "cadre");
                                   ws.DBCREATEINDEX("idnume", "NUME");
                                   control("Frmcad", "brnume").SetValue(ws.RECNO());
                               }, .workspace = &ws});
    Control list = w.browse("brnume", {445, 40, 180, 380},
                            {.workArea = "Cadre", .columns = {{"Numele si prenumele", 120, "NUME"}},
                             .onChange = [&] { seen.push_back(static_cast<long>(control("Frmcad", "brnume").Value().number())); }});
    w.Show();  // the table opens only now
    // onInit's SetValue(ws.RECNO()) gave 2, and onChange ran once and read that value back from
    // the list.
    EXPECT_EQ(seen, (std::vector<long>{2}));
    EXPECT_EQ(list.Value(), Datum(2));

    // A record appended since is found without a refresh.
    ws.DBAPPEND();
    ws.FIELDPUT("NUME", runtime::Value(std::string("AAA")));
    // The appended record is number 6, after the five opened records. Selecting it works straight
    // away, with no Refresh first.
    list.SetValue(6);
    EXPECT_EQ(list.Value(), Datum(6));
    EXPECT_EQ(list.DisplayValue(), "AAA");
}

TEST_F(Browse, UserSelectionSynchronisesBeforeTheChangeOperation)
{
    std::vector<long> seen;
    Window w = staffWindow({.onChange = [&] { seen.push_back(ws.RECNO()); }});
    Control list = w.control("brnume");
    w.Show();
    // Moves the table away first, so the result shows onChange sees the clicked record and not the
    // old position.
    ws.DBGOTO(2);
    clickRow(list, 3);  // POPESCU, record 1
    EXPECT_EQ(list.Value(), Datum(1));
    EXPECT_EQ(seen, (std::vector<long>{1}));

    // Up from POPESCU, row 3, reaches MARIN, record 4, the row above it.
    QTest::keyClick(view(list), Qt::Key_Up);
    EXPECT_EQ(list.Value(), Datum(4));
    EXPECT_EQ(seen, (std::vector<long>{1, 4}));
}

TEST_F(Browse, SelectedRecordIsPutMidPageAndKeepsItsScreenRowOnRefresh)
{
    ws.DBCLOSEALL();
    std::vector<Row> many;
    // Names N000, N002 and so on up to N398, in record order, so record 101 (k = 100) is N200 and
    // sits on row 100.
    for (int k = 0; k < 200; ++k) {
        char name[16];
        std::snprintf(name, sizeof name, "N%03d", 2 * k);
        many.push_back({{name, "1", ""}});
    }
    open("cadre", CADRE, many);
    ws.DBCREATEINDEX("idnume", "NUME");
    Window w = staffWindow({});
    Control list = w.control("brnume");
    w.Show();

    list.SetValue(101);  // "N200", row 100
    QTableView* v = view(list);
    const int top = v->verticalScrollBar()->value();
    // Counts the rows that fit in the viewport, taking them as one height. The selected row must
    // lie within two rows of the middle.
    const int pageRows = v->viewport()->height() / v->rowHeight(0);
    EXPECT_GT(100 - top, pageRows / 2 - 2);
    EXPECT_LT(100 - top, pageRows / 2 + 2);
    const int y = v->visualRect(v->model()->index(100, 0)).top();

    // Three names that sort before it arrive; its screen row stays.
    for (const char* name : {"A1", "A2", "A3"}) {
        ws.DBAPPEND();
        ws.FIELDPUT("NUME", runtime::Value(std::string(name)));
    }
    list.Refresh();
    EXPECT_EQ(list.Value(), Datum(101));
    // Three rows were inserted above it, so record 101 is now row 103 but is drawn at the same y.
    EXPECT_EQ(v->visualRect(v->model()->index(103, 0)).top(), y);
}

TEST_F(Browse, MissingFieldIsOneFailureThroughTheHandler)
{
    // TOTALOR is not a field of the table. The refresh reports it once through the handler, not
    // once per row, and the NUME column still fills.
    Window w = staffWindow({.columns = {{"Nume", 120, "NUME"}, {"Ore", 40, "TOTALOR"}}});
    w.Show();
    w.control("brnume").Refresh();
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_EQ(cell(w.control("brnume"), 0, 0), "ALBU");
    // Clears the expected failure so TearDown does not turn it into a test failure.
    failures.clear();
}

TEST_F(Browse, DoubleClickAndEnterRunTheDoubleClickOperation)
{
    int opened = 0;
    Window w = staffWindow({.onDblClick = [&] { ++opened; }});
    Control list = w.control("brnume");
    w.Show();
    clickRow(list, 1, true);
    EXPECT_EQ(opened, 1);
    // Return and keypad Enter both run the operation, bringing the count from the double-click to
    // three.
    QTest::keyClick(view(list), Qt::Key_Return);
    QTest::keyClick(view(list), Qt::Key_Enter);
    EXPECT_EQ(opened, 3);
}

class InPlace : public toolkittest::ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        // Two records whose fields have small widths: DISCIPLINA is 10 characters, NRORE is
        // numeric 6.2, and CLASA is 4 characters.
        open("discipline", {{"DISCIPLINA", 'C', 10}, {"NRORE", 'N', 6, 2}, {"CLASA", 'C', 4}},
             {{{"MATEMATICA", "4", "5A"}}, {{"FIZICA", "2.5", "6B"}}});
        Window w = Window::define({.name = "frmTant", .title = "T", .rect = {0, 0, 640, 490}, .workspace = &ws});
        subjects = w.browse("BRDIS", {18, 163, 604, 260},
                            {.workArea = "discipline",
                             .columns = {{"Denumirea disciplinei", 300, "DISCIPLINA"},
                                         {"Nr. ore", 50, "NRORE"},
                                         {"Clasa", 40, "CLASA"}},
                             .inPlaceEdit = true});
        w.Show();
        QApplication::setActiveWindow(widget(w));
    }

    // Returns the visible line editor inside the list, or nullptr when no cell is being edited;
    // hidden editors are skipped.
    QLineEdit* editor()
    {
        for (QLineEdit* line : widget(subjects)->findChildren<QLineEdit*>())
            if (line->isVisible()) return line;
        return nullptr;
    }

    // Moves the area's record pointer to the given record before reading the field.
    runtime::Value field(long recno, const char* name)
    {
        ws.DBGOTO(recno);
        return ws.FIELDGET(name);
    }

    // Replaces the editor's whole text and then presses the finishing key. If no editor is open,
    // the test fails and nothing is typed.
    void type(const QString& text, Qt::Key finish)
    {
        QLineEdit* line = editor();
        ASSERT_NE(line, nullptr);
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, finish);
    }

    Control subjects;
};

TEST_F(InPlace, DoubleClickEditsACellAndEnterWritesItAtOnce)
{
    QTableView* v = static_cast<QTableView*>(widget(subjects));
    // Row 1, column 1 is FIZICA's hours, which the editor shows as 2.50.
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(1, 1)).center());
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), "2.50");
    // The written value is 3.75, so the trailing x did not reach the field.
    type("3.75x", Qt::Key_Return);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(runtime::numberOf(field(2, "NRORE")), 3.75);
    EXPECT_EQ(v->model()->index(1, 1).data().toString(), "3.75");

    // A text is limited to its field's width; Escape changes nothing.
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(0, 2)).center());
    // Escape leaves CLASA as it was stored, padded to its four characters.
    type("10ABCDEF", Qt::Key_Escape);
    EXPECT_EQ(runtime::textOf(field(1, "CLASA")), "5A  ");
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(0, 2)).center());
    ASSERT_NE(editor(), nullptr);
    editor()->selectAll();
    QTest::keyClicks(editor(), "10ABCDEF");
    // Ctrl+W also ends the edit and writes it; of the eight characters typed, only CLASA's four
    // are kept.
    QTest::keyClick(editor(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(runtime::textOf(field(1, "CLASA")), "10AB");
}

// A cell written is on the disk, as a save is, before the list goes on.
TEST_F(InPlace, ACellWrittenIsSyncedAtOnce)
{
    QTableView* v = static_cast<QTableView*>(widget(subjects));
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(1, 1)).center());
    int writes = 0, syncsAfterWrite = 0;
    // Counts storage steps while the cell is written. A sync counts only once a write has been
    // seen, so the check is that a sync follows the write.
    store::fs::watchSteps([&](store::fs::Step step) {
        writes += step == store::fs::Step::Write;
        syncsAfterWrite += step == store::fs::Step::Sync && writes > 0;
        return true;
    });
    type("4", Qt::Key_Return);
    // An empty callback stops the watch before the checks, so later file activity is not counted.
    store::fs::watchSteps({});
    EXPECT_GT(writes, 0);
    EXPECT_GT(syncsAfterWrite, 0);
}

TEST_F(InPlace, EnterWalksTheRowsCellsAndResumesWhereEscapeStopped)
{
    QTableView* v = static_cast<QTableView*>(widget(subjects));
    // Selects record 1, MATEMATICA, which is row 0.
    subjects.SetValue(1);
    // Return on the list, with no editor open, starts editing the selected row at its first
    // column.
    QTest::keyClick(v, Qt::Key_Return);
    type("ISTORIE", Qt::Key_Return);    // column 1 written, editor moves on
    type("5", Qt::Key_Escape);          // column 2 left alone, walk stops
    EXPECT_EQ(editor(), nullptr);
    // The text is stored padded to DISCIPLINA's ten characters.
    EXPECT_EQ(runtime::textOf(field(1, "DISCIPLINA")), "ISTORIE   ");
    EXPECT_EQ(runtime::numberOf(field(1, "NRORE")), 4);

    // The walk resumes at the column Escape left, not at the start of the row.
    QTest::keyClick(v, Qt::Key_Return);  // resumes at column 2
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), "4.00");
    type("6", Qt::Key_Return);
    type("7C", Qt::Key_Return);          // last column: the walk ends
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(runtime::numberOf(field(1, "NRORE")), 6);
    EXPECT_EQ(runtime::textOf(field(1, "CLASA")), "7C  ");

    // After the last column is written, the next walk begins at the first column again.
    QTest::keyClick(v, Qt::Key_Return);  // starts again at the first column
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), "ISTORIE");
    QTest::keyClick(editor(), Qt::Key_Escape);
}

}  // namespace

namespace {

using namespace toolkit;

class LargeBrowse : public toolkittest::ToolkitTest {
protected:
    // 3,000 records in name order, the last but one marked deleted; a filter
    // that lets every record through makes the list walk its rows.
    Control bigList(Window& w, bool filtered, Action onChange = {})
    {
        std::vector<toolkittest::Row> many;
        // Names 100000 to 102999 in record order, so record n holds 100000 + n − 1. Entry k = 2998
        // is record 2999, which is marked deleted.
        for (int k = 0; k < 3000; ++k) many.push_back({{std::to_string(100000 + k)}, k == 2998});
        open("big", {{"NUME", 'C', 10}}, many);
        ws.DBCREATEINDEX("idbig", "NUME");
        if (filtered) ws.DBSETFILTER([] { return true; }, ".T.");
        // Starts at the top, so the list opens on record 1.
        ws.DBGOTOP();
        Control list = w.browse("brBig", {0, 0, 200, 300}, {.workArea = "big", .columns = {{"Nume", 150, "NUME"}}, .onChange = std::move(onChange)});
        w.Show();
        return list;
    }
};

TEST_F(LargeBrowse, ReadsOnlyTheRowsItNeedsAndStillFindsAnyRecord)
{
    for (const bool filtered : {false, true}) {
        SCOPED_TRACE(filtered ? "walked rows" : "rows known by place");
        Window w = Window::define({.name = "frmBig", .title = "T", .workspace = &ws});
        Control list = bigList(w, filtered);
        auto* view = static_cast<detail::BrowseView*>(widget(list));
        // Without a filter every row is known at once; with one, only those walked.
        if (filtered)
            EXPECT_LT(view->records().rowCount(), 1000);
        else
            EXPECT_EQ(view->records().rowCount(), 2999);
        EXPECT_EQ(list.Value(), Datum(1));

        list.SetValue(3000);
        EXPECT_EQ(list.Value(), Datum(3000));
        // Record 3000 holds 100000 + 2999.
        EXPECT_EQ(list.DisplayValue(), "102999");
        list.SetValue(2999);  // marked deleted
        EXPECT_EQ(list.Value(), Datum(0));

        // Scrolling to the end fetches the rest.
        list.SetValue(1);
        view->scrollToBottom();
        while (view->records().canFetchMore({})) view->records().fetchMore({});
        EXPECT_EQ(view->records().rowCount(), 2999);
        // Each pass releases its window and closes the area, so the next pass can open big afresh.
        w.Release();
        ws.DBCLOSEALL();
    }
}

TEST_F(LargeBrowse, EndAndHomeReachTheTrueLastAndFirstRecords)
{
    struct Case {
        bool filtered;
        Qt::KeyboardModifiers modifiers;
    };
    for (const Case c : {Case{false, Qt::NoModifier}, Case{false, Qt::ControlModifier}, Case{true, Qt::NoModifier},
                         Case{true, Qt::ControlModifier}}) {
        SCOPED_TRACE(::testing::Message() << "filtered " << c.filtered << ", ctrl " << (c.modifiers != Qt::NoModifier));
        Window w = Window::define({.name = "frmBig", .title = "T", .workspace = &ws});
        int changes = 0;
        Control list = bigList(w, c.filtered, [&] { ++changes; });
        auto* view = static_cast<detail::BrowseView*>(widget(list));
        // Counting restarts at zero here, so only the changes caused by End and Home are measured.
        changes = 0;

        QTest::keyClick(view, Qt::Key_End, c.modifiers);
        EXPECT_EQ(list.Value(), Datum(3000));
        EXPECT_EQ(list.DisplayValue(), "102999");
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(ws.in("big", [&] { return ws.RECNO(); }), 3000);  // synchronised
        // The scroll bar stands at the end: the thumb shows where the record is.
        EXPECT_EQ(view->verticalScrollBar()->value(), view->verticalScrollBar()->maximum());
        // A maximum above 2900 shows that the bar's range covers nearly all 2999 rows, even when
        // only some have been walked.
        EXPECT_GT(view->verticalScrollBar()->maximum(), 2900);

        QTest::keyClick(view, Qt::Key_Home, c.modifiers);
        EXPECT_EQ(list.Value(), Datum(1));
        EXPECT_EQ(view->verticalScrollBar()->value(), 0);
        EXPECT_EQ(changes, 2);
        w.Release();
        ws.DBCLOSEALL();
    }
}

TEST_F(LargeBrowse, ARowKeepsItsRecordUntilTheListIsReadAgain)
{
    Window w = Window::define({.name = "frmBig", .title = "T", .workspace = &ws});
    Control list = bigList(w, false);
    list.SetValue(1500);
    EXPECT_EQ(list.Value(), Datum(1500));
    // A record that sorts first, written behind the list's back, shifts every
    // place by one: the selected row still stands for its record.
    ws.in("big", [&] {
        ws.DBAPPEND();
        ws.FIELDPUT("NUME", std::string("000000"));
        ws.DBCOMMIT();
    });
    // Before a refresh, the selected row still maps to record 1500 although every place in the
    // order has moved.
    EXPECT_EQ(list.Value(), Datum(1500));
    list.Refresh();
    EXPECT_EQ(list.Value(), Datum(1500));
    // Record 1500 holds 100000 + 1499.
    EXPECT_EQ(list.DisplayValue(), "101499");
    auto* view = static_cast<detail::BrowseView*>(widget(list));
    EXPECT_EQ(view->records().rowCount(), 3000);
    // The appended record is 3001 and sorts first, so it takes row 0; 3000 rows are the 3001
    // records less the deleted one.
    EXPECT_EQ(view->records().recnoAt(0), 3001);
}

}  // namespace

namespace {

// Lists whose declared columns fill the whole control, as the program's forms
// declare them, with few rows and with rows enough for a vertical scroll bar:
// the columns fit beside the bar, each shows its heading whole, a number
// column is as wide as its field's widest value, and no horizontal scroll bar
// appears.
TEST_F(Browse, ColumnsFitTheirListBesideTheScrollBarAndShowTheirHeadingsAndNumbersWhole)
{
    struct Case {
        const char* what;
        int listWidth;
        std::vector<Column> columns;
        int rows;
    };
    // Cases with 10 rows or fewer are expected to need no vertical bar, and more rows to need one.
    const Case cases[] = {
        {"one column as wide as the list", 150, {{"Numele si Prenumele", 150, "NUME"}}, 40},
        {"columns summing to the list's width, few rows", 460,
         {{"Denumirea disciplinelor", 300, "NUME"}, {"Ore", 40, "TOTALORE"}, {"Cod", 40, "CNP"}, {"Sectia", 80, "NUME"}},
         3},
        {"columns summing to the list's width, many rows", 460,
         {{"Denumirea disciplinelor", 300, "NUME"}, {"Ore", 40, "TOTALORE"}, {"Cod", 40, "CNP"}, {"Sectia", 80, "NUME"}},
         40},
        {"a number column narrower than its heading and its field", 450,
         {{"Denumirea unitatii", 315, "NUME"}, {"Cod Sir.", 65, "CNP"}, {"Cod Unitate total ore", 40, "TOTALORE"}}, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Row> records;
        for (int k = 0; k < c.rows; ++k)
            records.push_back({{"POPESCU ION " + std::to_string(k), "9999.99", std::to_string(k)}});
        table("lista", CADRE, records);
        // Opened by hand here and closed with DBCLOSEAREA at the end of each pass, so every case
        // rewrites and reopens lista.
        ASSERT_TRUE(ws.DBUSEAREA(true, "lista", "lista"));
        Window w = Window::define({.name = "frmViz", .title = "T", .rect = {0, 0, 640, 480}, .workspace = &ws});
        w.browse("BrLista", {10, 10, c.listWidth, 350}, {.workArea = "lista", .columns = c.columns, .font = arial(8)});
        w.Show();
        QApplication::processEvents();
        QTableView* v = view(w.control("BrLista"));
        EXPECT_FALSE(v->horizontalScrollBar()->isVisible());
        EXPECT_EQ(v->verticalScrollBar()->isVisible(), c.rows > 10);
        // The columns together take no more than the viewport, which is the width left beside any
        // vertical bar.
        EXPECT_LE(v->horizontalHeader()->length(), v->viewport()->width());
        // Expects no text in the window to be reported as cut short.
        EXPECT_EQ(windowtest::cutTexts(widget(w)), std::vector<std::string>{});
        const int numbers = v->fontMetrics().horizontalAdvance("9999.99");
        for (int k = 0; k < static_cast<int>(c.columns.size()); ++k)
            if (c.columns[static_cast<std::size_t>(k)].field == "TOTALORE") EXPECT_GT(v->columnWidth(k), numbers);
        w.Release();
        ws.DBCLOSEAREA();
    }
}

}  // namespace

namespace {

// A name longer than its column shows whole in a tip under the mouse; a name
// that fits leaves the list's own tip.
TEST_F(Browse, ANameItsColumnCutsShowsWholeInATipUnderTheMouse)
{
    table("lista", CADRE, {{{"POPESCU-ALEXANDRU I.", "1", "1"}}, {{"ALBU", "2", "2"}}});
    ASSERT_TRUE(ws.DBUSEAREA(true, "lista", "lista"));
    Window w = Window::define({.name = "frmViz", .title = "T", .rect = {0, 0, 640, 480}, .workspace = &ws});
    // A 98-pixel column in an 8-point font is meant to cut the first name but not ALBU.
    w.browse("BrLista", {10, 10, 100, 200},
             {.workArea = "lista", .columns = {{"Nume", 98, "NUME"}}, .font = arial(8), .tooltip = "Dublu clic"});
    w.Show();
    QApplication::processEvents();
    QTableView* v = view(w.control("BrLista"));
    struct Case {
        int row;
        const char* tip;
    };
    for (const Case c : {Case{0, "POPESCU-ALEXANDRU I."}, Case{1, "Dublu clic"}}) {
        // Hides any tip left from the previous case, so QToolTip::text reflects only this event.
        QToolTip::hideText();
        const QPoint at = v->visualRect(v->model()->index(c.row, 0)).center();
        // Sends a ToolTip help event to the viewport at the cell's centre, as hovering there
        // would, without waiting for the tip delay.
        QHelpEvent help(QEvent::ToolTip, at, v->viewport()->mapToGlobal(at));
        QApplication::sendEvent(v->viewport(), &help);
        EXPECT_EQ(QToolTip::text().toStdString(), c.tip) << c.row;
    }
    QToolTip::hideText();
    // Releases the window at the end, since this test opens its own area and window.
    w.Release();
}

}  // namespace
