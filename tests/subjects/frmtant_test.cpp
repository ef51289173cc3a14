// The subjects window through its controls, checked on the table files:
// opening on a teacher, the checks of an add, the totals against the norm,
// deleting, in-place editing, closing, printing.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <optional>

#include <functional>

#include "file_bytes.h"
#include "layout_check.h"
#include "store/file.h"
#include "subjects_fixture.h"

namespace {

using namespace subjectstest;
using stafftest::kAlbuCnp;
using stafftest::kMarinCnp;
using stafftest::kPopescuCnp;
using windowtest::Stored;

// Fixture over SubjectsTest with helpers that count subject records, find a teacher by code, read
// a held table through a copy and edit a list cell the way a user does.
class SubjectsWindow : public SubjectsTest {
protected:
    long subjectRecords()
    {
        // The count is taken with the discipline table's area selected through ws.in, whichever
        // area the window left current.
        return ws.in("discipline", [this] { return ws.LASTREC(); });
    }
    const Stored* teacher(const std::vector<Stored>& cadre, const char* cnp)
    {
        // Returns the first record with that CNP that is not marked deleted, or nullptr when none
        // matches.
        for (const Stored& record : cadre)
            if (record.text("CNP") == cnp && !record.deleted) return &record;
        return nullptr;
    }
    // A table as it is on the disk while the window holds it, read from a copy.
    // None on Windows, which opens no second reader on a table held exclusively.
    std::optional<std::vector<Stored>> onDisk(const std::string& table)
    {
#ifdef _WIN32
        (void)table;
        return std::nullopt;
#endif
        // The file is copied so the read does not open the table the window holds; read is given
        // the path without ".dbf", and the copy is removed afterwards.
        const std::filesystem::path copy = folder / ("ondisk_" + table + ".dbf");
        std::filesystem::copy_file(folder / (table + ".dbf"), copy, std::filesystem::copy_options::overwrite_existing);
        std::vector<Stored> rows = read((copy.parent_path() / copy.stem()).string());
        std::filesystem::remove(copy);
        return rows;
    }
    // Edits a cell of BRDIS as a person would: a double click, the text typed
    // over the old one, Enter (or Ctrl+W).
    void editCell(int row, int column, const char* typed, bool ctrlW = false)
    {
        // Processes pending deletions so an editor closed by an earlier edit is gone before
        // findChild looks for the new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // editors closed before
        auto* view = qobject_cast<QTableView*>(widget(sub("BRDIS")));
        // A double click at the centre of the cell opens its editor; selectAll then lets the typed
        // text replace the old value.
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {},
                           view->visualRect(view->model()->index(row, column)).center());
        auto* editor = view->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, typed);
        // Ctrl+W and Return both commit the edit.
        if (ctrlW)
            QTest::keyClick(editor, Qt::Key_W, Qt::ControlModifier);
        else
            QTest::keyClick(editor, Qt::Key_Return);
    }
};

using Rows = std::vector<std::vector<std::string>>;

TEST_F(SubjectsWindow, OpensOnTheSelectedTeacherWithHisTotalsAndOnlyHisSubjectsAtHisSchool)
{
    openOn(1);  // POPESCU ION at 2379; his INFORMATICA is recorded at 2414
    EXPECT_EQ(sub("TXTNUME").Value().text(), "POPESCU ION");
    for (const char* box : {"TXTNUME", "TXTTOTAL", "TXTPNORMA", "TXTNORMA"}) EXPECT_FALSE(sub(box).Enabled()) << box;
    EXPECT_TRUE(sub("TXTNRORE").Enabled());
    // 20.00 is 10 + 6 + 4 from the three rows below; TXTPNORMA is that total minus the 18.00 norm.
    EXPECT_EQ(shownText("TXTTOTAL"), "20.00");
    EXPECT_EQ(shownText("TXTNORMA"), "18.00");
    EXPECT_EQ(shownText("TXTPNORMA"), "2.00");
    EXPECT_EQ(*state.VTOT, 20);
    EXPECT_EQ(rows(), (Rows{{"MATEMATICA", "10.00", "9A", ""}, {"FIZICA", "6.00", "10A", ""},
                            {"ASTRONOMIE", "4.00", "12C", ""}}));
    // The list starts on record 1, the teacher's first subject.
    EXPECT_EQ(sub("BRDIS").Value(), toolkit::Datum(1));
    EXPECT_EQ(shownText("LbSc"), "LICEUL DE ARTE VALDORA");
    EXPECT_EQ(shownText("CBODIS"), "ACTIVITATI EXTRASCOLARE");
    EXPECT_EQ(shownText("CBOLBPRED"), "ROMANA");
    EXPECT_EQ(shownText("TXTNRORE"), "");
    EXPECT_EQ(shownText("TXTCLASA"), "");
    // The window leaves the subjects table current and the language table open.
    EXPECT_EQ(ws.ALIAS(), "DISCIPLINE");
    EXPECT_NE(ws.areaOf("LBPRED"), 0);
    EXPECT_EQ(frmtant.window().visible(), true);
}

TEST_F(SubjectsWindow, AddRefusesInOrderAndKeepsWhatWasTyped)
{
    // BIOLOGIE followed by an empty name, so subject 2 is a blank entry.
    records("specialit", {{{"DENSP", "BIOLOGIE"}}, {{"DENSP", ""}}});
    openOn(3);  // MARIN DAN
    struct Case {
        bool teacher;
        long subject;
        const char* hours;
        const char* clasa;
        const char* message;
    };
    // Each case fills every check that comes before its own, so exactly one message shows, and the
    // order of the rows is the order of the checks; 0.49 hours is refused like 0.
    const Case cases[] = {
        {false, 2, "", " ", "Completati datele cadrului didactic."},
        {true, 2, "", " ", "Completati: Disciplina."},
        {true, 1, "", "  ", "Completati: Clasa."},
        {true, 1, "", "5A", "Completati: Numar ore."},
        {true, 1, "0.49", "5A", "Completati: Numar ore."},
        {true, 1, "0", "5A", "Completati: Numar ore."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message + std::string(" / ") + c.hours);
        // A code of blanks counts as no teacher chosen.
        state.VCNP = c.teacher ? kMarinCnp : "  ";
        prompter->clear();
        add(c.subject, c.hours, c.clasa);
        EXPECT_EQ(shown(), std::vector<std::string>{std::string("MsgStop|Atentie !|") + c.message});
        EXPECT_EQ(shownText("TXTNRORE"), c.hours);
        EXPECT_EQ(shownText("TXTCLASA"), c.clasa);
        // After every refusal the table still holds its 5 records.
        EXPECT_EQ(subjectRecords(), 5);
    }
    state.VCNP = kMarinCnp;
    prompter->clear();
    // 0.5 hours is accepted where 0.49 was refused.
    add(1, "0.5", "5A");
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(subjectRecords(), 6);
    EXPECT_EQ(shownText("TXTTOTAL"), "0.50");
}

TEST_F(SubjectsWindow, AddStoresTheRecordAndResetsTheEntryButNotTheLists)
{
    openOn(3);  // MARIN DAN, norm 18, no subjects
    sub("CBODIS").SetValue(6);
    sub("CBOLBPRED").SetValue(2);
    typeInto("TXTNRORE", "3.5");
    typeInto("TXTCLASA", "10a");
    // The class is shown in capitals as it is typed.
    EXPECT_EQ(shownText("TXTCLASA"), "10A");
    QTest::mouseClick(widget(sub("BtSave")), Qt::LeftButton);

    EXPECT_TRUE(shown().empty());
    // After an add, hours and class are reset while both lists keep their choice.
    EXPECT_EQ(shownText("TXTNRORE"), "0.00");
    EXPECT_EQ(shownText("TXTCLASA"), "");
    EXPECT_EQ(shownText("CBODIS"), "BIOLOGIE");
    EXPECT_EQ(shownText("CBOLBPRED"), "MAGHIARA");
    EXPECT_EQ(rows(), (Rows{{"BIOLOGIE", "3.50", "10A", "MAGHIARA"}}));
    EXPECT_EQ(shownText("TXTTOTAL"), "3.50");
    EXPECT_EQ(shownText("TXTPNORMA"), "0.00");
    // Both windows are closed before the files are read from disk.
    closeSubjects();
    close();

    const auto stored = read("discipline");
    ASSERT_EQ(stored.size(), 6u);
    const Stored& added = stored.back();
    EXPECT_FALSE(added.deleted);
    EXPECT_EQ(added.text("CNP"), kMarinCnp);
    EXPECT_EQ(added.text("NUME"), "MARIN DAN");
    EXPECT_EQ(added.text("DISCIPLINA"), "BIOLOGIE");
    EXPECT_EQ(added.number("NRORE"), 3.5);
    EXPECT_EQ(added.text("CLASA"), "10A");
    EXPECT_EQ(added.text("SECTIA"), "MAGHIARA");
    EXPECT_EQ(added.number("CODSC"), 2612);
    EXPECT_EQ(added.date("DATAI"), windowtest::kToday);
    // The teacher's TOTALORE now holds the new total, 3.5.
    EXPECT_EQ(teacher(read("cadre"), kMarinCnp)->number("TOTALORE"), 3.5);
}

TEST_F(SubjectsWindow, HoursAboveTheNormAreTotalMinusNormAndNeverNegative)
{
    openOn(3);
    add(1, "10", "5A");
    add(2, "8.5", "6B");
    EXPECT_EQ(shownText("TXTTOTAL"), "18.50");
    EXPECT_EQ(*state.VTOT, 18.5);

    struct Case {
        double norm;
        const char* above;
    };
    // The total is 18.5: norm 18 leaves 0.50 above it, norms 18.5 and 20 give 0.00 rather than a
    // negative value, and norm 0 leaves the whole total.
    for (const Case c : {Case{18, "0.50"}, Case{18.5, "0.00"}, Case{20, "0.00"}, Case{0, "18.50"}}) {
        SCOPED_TRACE(c.norm);
        control("Txtnorma").SetValue(c.norm);  // the staff window's box, copied at each recomputation
        frmtant.UPDATEITEMS();
        EXPECT_EQ(shownText("TXTNORMA"), runtime::formatDecimal(c.norm, 2));
        EXPECT_EQ(shownText("TXTPNORMA"), c.above);
    }
}

TEST_F(SubjectsWindow, TheSameSubjectAddedTwiceGivesTwoRecordsAndDoubleHours)
{
    openOn(3);
    add(6, "3", "5A");
    add(6, "3", "5A");
    // No duplicate check: two equal records, and the total counts both, 3 + 3.
    EXPECT_EQ(rows(), (Rows{{"BIOLOGIE", "3.00", "5A", "ROMANA"}, {"BIOLOGIE", "3.00", "5A", "ROMANA"}}));
    EXPECT_EQ(shownText("TXTTOTAL"), "6.00");
}

TEST_F(SubjectsWindow, DeleteAsksThenMarksTheRecordRecomputesAndTheCloseOfTheStaffWindowPacks)
{
    openOn(1);
    sub("BRDIS").SetValue(3);  // FIZICA
    frmtant.DELETET();         // No
    // The prompter answers No unless told otherwise, so nothing is deleted and the flag stays
    // unset.
    EXPECT_EQ(shown(), std::vector<std::string>{"MsgNoYes||Stergeti disciplina ?\r\nDisciplina: FIZICA"});
    EXPECT_EQ(rows().size(), 3u);
    EXPECT_FALSE(state.ASTERS.value_or(false));

    prompter->answerYesNo(true);
    QTest::mouseClick(widget(sub("Btsterge")), Qt::LeftButton);
    EXPECT_EQ(rows(), (Rows{{"MATEMATICA", "10.00", "9A", ""}, {"ASTRONOMIE", "4.00", "12C", ""}}));
    // The selection moves to record 5, ASTRONOMIE, the subject after the deleted one, and the
    // total drops to 10 + 4.
    EXPECT_EQ(sub("BRDIS").Value(), toolkit::Datum(5));
    EXPECT_TRUE(widget(sub("BRDIS"))->hasFocus());
    EXPECT_EQ(shownText("TXTTOTAL"), "14.00");
    EXPECT_TRUE(*state.ASTERS);
    closeSubjects();
    close();

    std::vector<std::string> left;
    // After both windows close, the deleted FIZICA is gone from the file and the other four
    // records remain in order.
    for (const Stored& record : read("discipline")) left.push_back(record.text("DISCIPLINA"));
    EXPECT_EQ(left, (std::vector<std::string>{"MATEMATICA", "CITIRE", "INFORMATICA", "ASTRONOMIE"}));
    EXPECT_EQ(teacher(read("cadre"), kPopescuCnp)->number("TOTALORE"), 14);
}

TEST_F(SubjectsWindow, AfterADeleteTheSelectionStaysOnTheNextSubjectOrTheOneBeforeTheLast)
{
    openOn(1);  // MATEMATICA (record 1), FIZICA (3), ASTRONOMIE (5)
    const struct {
        long deleted, selected;  // 0: no row
        std::size_t left;
    } steps[] = {{1, 3, 2}, {5, 3, 1}, {3, 0, 0}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.deleted);
        sub("BRDIS").SetValue(step.deleted);
        prompter->answerYesNo(true);
        frmtant.DELETET();
        EXPECT_EQ(rows().size(), step.left);
        EXPECT_EQ(sub("BRDIS").Value().number(), step.selected);
        EXPECT_TRUE(widget(sub("BRDIS"))->hasFocus());
    }
}

TEST_F(SubjectsWindow, DeleteWithoutSubjectsStillAsksAndSetsTheFlagButChangesNoRecord)
{
    openOn(3);
    prompter->answerYesNo(true);
    frmtant.DELETET();
    // With no subjects the question still names an empty subject, and a Yes sets ASTERS although
    // no record changes.
    EXPECT_EQ(shown(), std::vector<std::string>{"MsgNoYes||Stergeti disciplina ?\r\nDisciplina: "});
    EXPECT_TRUE(*state.ASTERS);
    closeSubjects();
    close();
    EXPECT_EQ(live("discipline").size(), 5u);
}

TEST_F(SubjectsWindow, AnInPlaceEditOfTheHoursIsWrittenAtOnceWithTheTeachersTotal)
{
    openOn(1);  // 10 + 6 + 4 hours, norm 18
    editCell(0, 1, "12");
    EXPECT_EQ(rows()[0][1], "12.00");
    // The new hours and the teacher's total reach the disk before the window closes; onDisk gives
    // none on Windows, so those checks are skipped there.
    if (const auto disk = onDisk("discipline")) EXPECT_EQ((*disk)[0].number("NRORE"), 12);
    // 12 + 6 + 4 = 22, which is 4 above the norm of 18.
    EXPECT_EQ(shownText("TXTTOTAL"), "22.00");
    EXPECT_EQ(shownText("TXTPNORMA"), "4.00");
    EXPECT_EQ(*state.VTOT, 22);
    // On the disk before the window closes.
    if (const auto disk = onDisk("cadre")) EXPECT_EQ(teacher(*disk, kPopescuCnp)->number("TOTALORE"), 22);

    add(1, "1", "5A");
    // The added hour takes the total from 22 to 23, and it is written to the teacher's record at
    // once.
    EXPECT_EQ(shownText("TXTTOTAL"), "23.00");
    if (const auto disk = onDisk("cadre")) EXPECT_EQ(teacher(*disk, kPopescuCnp)->number("TOTALORE"), 23);

    // Another field leaves the total as it is.
    editCell(1, 2, "11b");
    // The class is stored in capitals and the total stays at 23.
    EXPECT_EQ(rows()[1][2], "11B");
    EXPECT_EQ(shownText("TXTTOTAL"), "23.00");
}

TEST_F(SubjectsWindow, ClosingRightAfterAnInPlaceEditStoresTheEditedTotal)
{
    openOn(1);
    editCell(1, 1, "1", true);  // FIZICA 6 -> 1, written with Ctrl+W
    closeSubjects();
    close();
    // FIZICA is the third record in the file, hence index 2; the total becomes 10 + 1 + 4 = 15.
    EXPECT_EQ(read("discipline")[2].number("NRORE"), 1);
    EXPECT_EQ(teacher(read("cadre"), kPopescuCnp)->number("TOTALORE"), 15);
}

TEST_F(SubjectsWindow, TextEditedInPlaceIsStoredInCapitalsAsTheEditorShowsIt)
{
    openOn(1);
    struct Case {
        int column;
        QString typed;
        const char* shown;   // as the list shows it, UTF-8
        const char* stored;  // Windows-1250
    };
    // All cases edit row 0 in turn; the shown text is UTF-8 and the stored bytes are compared raw,
    // letter for letter as the table's code page holds them.
    const Case cases[] = {
        {2, "x10b", "X10B", "X10B"},
        {0, "fizica aplicata", "FIZICA APLICATA", "FIZICA APLICATA"},
        {3, QString::fromUtf8("maghiară"), "MAGHIAR\xC4\x82", "MAGHIAR\xC3"},
        {0, QString::fromUtf8("ştiinţe"), "\xC5\x9ETIIN\xC5\xA2" "E", "\xAATIIN\xDE" "E"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* view = qobject_cast<QTableView*>(widget(sub("BRDIS")));
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {},
                           view->visualRect(view->model()->index(0, c.column)).center());
        auto* editor = view->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        // Each character goes in as a key event carrying its text, so the editor's capitals are
        // checked on letters outside ASCII as well.
        for (const QChar ch : c.typed) {  // typed key by key, letters outside ASCII too
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(editor, &press);
        }
        EXPECT_EQ(editor->text().toStdString(), c.shown);
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_EQ(rows()[0][static_cast<std::size_t>(c.column)], c.shown);
        // Column 0 is DISCIPLINA, 2 is CLASA and 3 is SECTIA.
        const char* field = c.column == 0 ? "DISCIPLINA" : c.column == 2 ? "CLASA" : "SECTIA";
        if (const auto disk = onDisk("discipline")) EXPECT_EQ((*disk)[0].text(field), c.stored);
    }
}

TEST_F(SubjectsWindow, AChangeThatWouldTakeTheTotalPastWhatTheTeachersRecordHoldsIsRefusedBeforeAnythingIsWritten)
{
    // 9 x 999.99 + 990.00 = 9989.91; TOTALORE holds at most 9999.99.
    std::vector<windowtest::Record> many;
    for (int k = 0; k < 9; ++k) many.push_back(subject(kMarinCnp, "MARIN DAN", "2612", "FIZICA", "999.99"));
    many.push_back(subject(kMarinCnp, "MARIN DAN", "2612", "CHIMIE", "990"));
    records("discipline", many);
    openOn(3);
    EXPECT_EQ(shownText("TXTTOTAL"), "9989.91");
    const std::string tooMuch = "MsgStop|Atentie !|Totalul orelor ar deveni 10000.01, mai mult decat incape in fisa "
                                "cadrului didactic (cel mult 9999.99).\r\n";

    // 9989.91 + 10.10 = 10000.01 is refused: no record is added and the hours stay in the box.
    add(1, "10.10", "5A");
    EXPECT_EQ(shown(), std::vector<std::string>{tooMuch + "Disciplina nu a fost adaugata."});
    EXPECT_EQ(subjectRecords(), 10);
    EXPECT_EQ(shownText("TXTNRORE"), "10.10");  // kept for a correction

    prompter->clear();
    // 9989.91 + 10.08 = 9999.99, the largest TOTALORE holds, is accepted.
    add(1, "10.08", "5A");  // exactly 9999.99
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(subjectRecords(), 11);

    // Row 9 is CHIMIE, after the nine FIZICA rows; 991 would make 9999.99 + 1 = 10000.99, so both
    // the list and the disk keep 990.
    editCell(9, 1, "991");  // CHIMIE 990 -> 991
    EXPECT_EQ(shown(), std::vector<std::string>{
                           "MsgStop|Atentie !|Totalul orelor ar deveni 10000.99, mai mult decat incape in fisa "
                           "cadrului didactic (cel mult 9999.99).\r\nNumarul de ore nu a fost schimbat."});
    EXPECT_EQ(rows()[9][1], "990.00");
    if (const auto disk = onDisk("discipline")) EXPECT_EQ((*disk)[9].number("NRORE"), 990);
    EXPECT_EQ(shownText("TXTTOTAL"), "9999.99");

    prompter->clear();
    editCell(9, 1, "980");  // going down is always allowed
    EXPECT_TRUE(shown().empty());
    // Lowered to 980: 9999.99 - 10 = 9989.99.
    EXPECT_EQ(shownText("TXTTOTAL"), "9989.99");
    closeSubjects();
    close();
    EXPECT_EQ(teacher(read("cadre"), kMarinCnp)->number("TOTALORE"), 9989.99);
}

TEST_F(SubjectsWindow, ATeacherWhoseCodeIsShorterThanItsFieldSeesCountsAndKeepsHisSubjects)
{
    auto teachers = stafftest::threeTeachers();
    teachers[2]["CNP"] = "12345";  // MARIN DAN, as an import may leave him
    teachers[2]["TOTALORE"] = "18.5";
    records("cadre", teachers);
    // Only the two records with code 12345 at school 2612 are the teacher's; the records under
    // 123456 and at school 2379 are not listed or counted.
    records("discipline", {subject("12345", "MARIN DAN", "2612", "FIZICA", "10"),
                           subject("12345", "MARIN DAN", "2612", "CHIMIE", "8.5"),
                           subject("123456", "ALTUL", "2612", "ISTORIE", "3"),  // another teacher's code
                           subject("12345", "MARIN DAN", "2379", "DESEN", "2")});  // at another school
    openOn(3);
    EXPECT_EQ(shownText("TXTTOTAL"), "18.50");
    add(6, "2", "5A");
    EXPECT_EQ(rows(), (Rows{{"FIZICA", "10.00", "5A", "ROMANA"}, {"CHIMIE", "8.50", "5A", "ROMANA"},
                            {"BIOLOGIE", "2.00", "5A", "ROMANA"}}));
    // 10 + 8.5 + 2 = 20.50, stored under the short code, and the added record carries it too.
    EXPECT_EQ(shownText("TXTTOTAL"), "20.50");
    closeSubjects();
    close();
    EXPECT_EQ(teacher(read("cadre"), "12345")->number("TOTALORE"), 20.5);
    EXPECT_EQ(read("discipline").back().text("CNP"), "12345");
}

TEST_F(SubjectsWindow, EveryCloseStoresTheTotalRemovesTheFilterAndTheStaffListShowsIt)
{
    auto teachers = stafftest::threeTeachers();
    teachers[0]["TOTALORE"] = "99";  // a stale total
    records("cadre", teachers);
    open();
    control("brnume").SetValue(1);
    EXPECT_EQ(staffListHours(), "99.00");

    // Opened as the staff window opens it: nothing changed, then closed.
    onSubjects = [this] {
        frmtant.build();
        frmtant.window().Show();
        closeSubjects();
    };
    QTest::mouseClick(widget(control("BtDis")), Qt::LeftButton);
    EXPECT_EQ(subjectsOpened, 1);
    // Even an unchanged close rewrites the stale 99 as the counted 20 and refreshes the staff
    // list.
    EXPECT_EQ(staffListHours(), "20.00");
    EXPECT_EQ(ws.ALIAS(), "CADRE");
    EXPECT_EQ(ws.areaOf("LBPRED"), 0);
    EXPECT_EQ(ws.in("discipline", [this] { return ws.DBFILTER(); }), "");

    // A double click on another teacher, a subject added.
    control("brnume").SetValue(3);
    subjects::Frmtant second(ws, state);
    onSubjects = [this, &second] {
        second.build();
        second.window().Show();
        second.window().control("CBODIS").SetValue(6);
        second.window().control("TXTNRORE").SetValue(7.25);
        second.window().control("TXTCLASA").SetValue("8C");
        second.SAVET();
        second.IESID();
    };
    auto* list = qobject_cast<QTableView*>(widget(control("brnume")));
    // The row selected by SetValue(3), MARIN DAN, is the one double-clicked.
    const QModelIndex marin = list->selectionModel()->selectedRows(0).first();
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(marin).center());
    EXPECT_EQ(subjectsOpened, 2);
    EXPECT_EQ(staffListHours(), "7.25");
    close();

    const auto cadre = read("cadre");
    EXPECT_EQ(teacher(cadre, kPopescuCnp)->number("TOTALORE"), 20);
    EXPECT_EQ(teacher(cadre, kMarinCnp)->number("TOTALORE"), 7.25);
    // ALBU MARIA's total is left at 4, as no subjects window was opened for her.
    EXPECT_EQ(teacher(cadre, kAlbuCnp)->number("TOTALORE"), 4);
}

TEST_F(SubjectsWindow, EachOpeningListsTheSubjectsAsTheStaffWindowLeftThem)
{
    // One staff window, the subjects window opened over it again and again:
    // what an earlier opening found is no guide once the subjects were rewritten.
    open();
    // Opens a fresh subjects window on the teacher at the given list position, collects column 0
    // of each row and closes it.
    const auto listed = [this](long teacher) {
        control("brnume").SetValue(teacher);
        subjects::Frmtant window(ws, state);
        window.build();
        window.window().Show();
        auto* view = qobject_cast<QTableView*>(widget(window.window().control("BRDIS")));
        std::vector<std::string> names;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            names.push_back(view->model()->index(row, 0).data().toString().toStdString());
        window.IESID();
        return names;
    };
    using Names = std::vector<std::string>;
    const Names popescu{"MATEMATICA", "FIZICA", "ASTRONOMIE"};
    EXPECT_EQ(listed(1), popescu);
    EXPECT_EQ(listed(2), Names{"CITIRE"});
    EXPECT_EQ(listed(3), Names{});

    // A new code for POPESCU ION: his subjects are rewritten under it.
    control("brnume").SetValue(1);
    frmcad.EDIT();
    type("Txtcnp", "1700101129991");
    frmcad.SAVE();
    ASSERT_FALSE(editing());
    // After the code change the teacher's subjects are still listed under his new code.
    EXPECT_EQ(listed(1), popescu);

    // ALBU MARIA goes with her subjects; a subject added for MARIN DAN.
    control("brnume").SetValue(2);
    prompter->answerYesNo(true);
    frmcad.DEL();
    EXPECT_EQ(listed(1), popescu);
    control("brnume").SetValue(3);
    {
        subjects::Frmtant window(ws, state);
        window.build();
        window.window().Show();
        window.window().control("CBODIS").SetValue(6);
        window.window().control("TXTNRORE").SetValue(3.0);
        window.window().control("TXTCLASA").SetValue("8C");
        window.SAVET();
        window.IESID();
    }
    // MARIN DAN now has the one added subject, and POPESCU ION's list is unchanged by either
    // change.
    EXPECT_EQ(listed(3).size(), 1u);
    EXPECT_EQ(listed(1), popescu);
}

TEST_F(SubjectsWindow, ATotalBeyondTheBoxesIsShownWholeAndOneBeyondTheRecordIsNotStored)
{
    std::vector<windowtest::Record> many;
    for (int k = 0; k < 11; ++k) many.push_back(subject(kMarinCnp, "MARIN DAN", "2612", "FIZICA", "999.99"));
    records("discipline", many);
    openOn(3);
    // 11 * 999.99 = 10999.89 is shown whole; the amount above the norm is 10999.89 - 18 =
    // 10981.89.
    EXPECT_EQ(shownText("TXTTOTAL"), "10999.89");
    EXPECT_EQ(shownText("TXTPNORMA"), "10981.89");
    closeSubjects();
    EXPECT_EQ(shown(), std::vector<std::string>{
                           "MsgStop|Atentie !|Totalul orelor, 10999.89, nu incape in fisa cadrului didactic; totalul "
                           "memorat ramane cel vechi.\r\nVerificati numarul de ore al disciplinelor."});
    close();
    // The total is too large for TOTALORE, so the stored value stays the old 0, and this counts as
    // a message, not a recorded failure.
    EXPECT_EQ(teacher(read("cadre"), kMarinCnp)->number("TOTALORE"), 0);
    EXPECT_TRUE(failures.empty());
}

TEST_F(SubjectsWindow, AnEmptySubjectTableRefusesTheAddAnEmptyLanguageTableStoresNoLanguage)
{
    records("specialit", {});
    records("lbpred", {});
    openOn(3);
    EXPECT_EQ(shownText("CBODIS"), "");
    add(1, "2", "5A");
    // With no subjects to choose from, the add stops at the subject check.
    EXPECT_EQ(shown(), std::vector<std::string>{"MsgStop|Atentie !|Completati: Disciplina."});
    closeSubjects();
    close();

    records("specialit", {{{"DENSP", "BIOLOGIE"}}});
    subjects::Frmtant again(ws, state);
    open();
    control("brnume").SetValue(3);
    again.build();
    again.window().Show();
    again.window().control("TXTNRORE").SetValue(2);
    again.window().control("TXTCLASA").SetValue("5A");
    again.SAVET();
    again.IESID();
    close();
    // No subject or language was chosen: the only subject was taken and SECTIA stays empty because
    // the language table is empty.
    const Stored added = read("discipline").back();
    EXPECT_EQ(added.text("DISCIPLINA"), "BIOLOGIE");
    EXPECT_EQ(added.text("SECTIA"), "");
}

TEST_F(SubjectsWindow, EnterMovesOnThroughTheEntryLine)
{
    openOn(1);
    struct Step {
        const char* from;
        const char* to;
    };
    // Enter moves the focus along the entry line and ends on the list.
    for (const Step step : {Step{"CBODIS", "TXTNRORE"}, Step{"TXTNRORE", "TXTCLASA"}, Step{"TXTCLASA", "CBOLBPRED"},
                            Step{"CBOLBPRED", "BRDIS"}}) {
        SCOPED_TRACE(step.from);
        widget(sub(step.from))->setFocus();
        QTest::keyClick(widget(sub(step.from)), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), widget(sub(step.to)));
    }
}

TEST_F(SubjectsWindow, EveryCommandHasAKeyTheDeleteKeyAsksFirstAndEscapeKeepsATypedSubject)
{
    openOn(1);
    // The window is made active so Alt shortcuts and Delete reach it.
    QApplication::setActiveWindow(widget(frmtant.window()));
    QWidget* list = widget(sub("BRDIS"));
    list->setFocus();
    sub("BRDIS").SetValue(3);  // FIZICA
    QTest::keyClick(list, Qt::Key_Delete);  // answered No
    EXPECT_EQ(shown(), std::vector<std::string>{"MsgNoYes||Stergeti disciplina ?\r\nDisciplina: FIZICA"});
    EXPECT_EQ(rows().size(), 3u);
    prompter->answerYesNo(true);
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(rows(), (Rows{{"MATEMATICA", "10.00", "9A", ""}, {"ASTRONOMIE", "4.00", "12C", ""}}));

    struct Key {
        Qt::Key letter;
        const char* command;
        std::function<bool()> done;
    };
    // Alt+E asks again, the third question shown; Alt+T prints "repore"; Alt+A is refused on the
    // class, which is blank.
    const Key keys[] = {
        {Qt::Key_E, "Stergere", [this] { return prompter->shown().size() == 3; }},
        {Qt::Key_T, "Tiparire", [this] { return printed == std::vector<std::string>{"repore"}; }},
        {Qt::Key_A, "Adaugare", [this] { return prompter->shown().back().text == "Completati: Clasa."; }},
    };
    for (const Key& key : keys) {
        QTest::keyClick(QApplication::focusWidget(), key.letter, Qt::AltModifier);
        EXPECT_TRUE(key.done()) << key.command;
    }

    // A class typed and not yet added stays on Escape; Iesire leaves.
    typeInto("TXTCLASA", "5b");
    QTest::keyClick(widget(sub("TXTCLASA")), Qt::Key_Escape);
    EXPECT_TRUE(frmtant.window().defined());
    QTest::keyClick(widget(sub("TXTCLASA")), Qt::Key_I, Qt::AltModifier);
    EXPECT_FALSE(frmtant.window().defined());
}

TEST_F(SubjectsWindow, EscapeClosesTheWindowAndACellEditedInPlaceFirst)
{
    openOn(1);
    QApplication::setActiveWindow(widget(frmtant.window()));
    auto* view = qobject_cast<QTableView*>(widget(sub("BRDIS")));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 1)).center());
    auto* editor = view->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "7");
    // The first Escape only closes the editor with the hours unchanged; the second closes the
    // window.
    QTest::keyClick(editor, Qt::Key_Escape);  // the editor closes, the hours as they were
    EXPECT_TRUE(frmtant.window().defined());
    EXPECT_EQ(rows()[0][1], "10.00");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(frmtant.window().defined());
}

TEST_F(SubjectsWindow, ClosingGivesTheKeyboardBackToTheStaffList)
{
    open();
    QWidget* list = widget(control("brnume"));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    frmtant.build();
    frmtant.window().Show();
    QApplication::setActiveWindow(widget(frmtant.window()));
    closeSubjects();
    QApplication::setActiveWindow(widget(frmcad.window()));
    // After the subjects window closes, the staff list has the keyboard again, and Down still
    // moves its selection.
    EXPECT_EQ(QApplication::focusWidget(), list);
    const toolkit::Datum before = control("brnume").Value();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_NE(control("brnume").Value(), before);
}

TEST_F(SubjectsWindow, PrintsTheTeachersSubjectsFromTheFirstWithTheFilterInForce)
{
    openOn(1);
    sub("BRDIS").SetValue(5);
    std::string alias;
    std::vector<long> walked;
    onPrint = [&](const std::string&) {
        alias = ws.ALIAS();
        // The print callback walks the current table from where printing leaves it.
        for (; !ws.EOF_(); ws.DBSKIP(1)) walked.push_back(ws.RECNO());
    };
    QTest::mouseClick(widget(sub("Btprint")), Qt::LeftButton);
    EXPECT_EQ(printed, std::vector<std::string>{"repore"});
    EXPECT_EQ(alias, "DISCIPLINE");
    // Printing starts from the first of the teacher's records although the selection was on record
    // 5, and it sees only his records at his school.
    EXPECT_EQ(walked, (std::vector<long>{1, 3, 5}));
    EXPECT_TRUE(widget(sub("CBODIS"))->hasFocus());
}

TEST_F(SubjectsWindow, EveryControlIsWhereItsDeclarationPutsItAndThePictureIsKept)
{
    openOn(1);
    // Compares the control positions with their declarations and saves a picture of the window to
    // the test output folder.
    windowtest::expectAsDeclared(frmtant.window());
    grab(frmtant.window(), std::filesystem::path(TARVELIS_TEST_OUTPUT_DIR) / "frmtant.png");
}

}  // namespace

namespace {

// A subject added, deleted or edited in place on a disk without room for it
// (none at all, or less than its change needs): a message, both tables on the
// disk as they were, the window showing them so, no failure handled as a fault.
TEST_F(SubjectsWindow, AFullDiskUndoesAnAddADeleteOrAnEditAndSaysSo)
{
    struct Case {
        const char* name;
        std::function<void()> run;
        const char* what;
    };
    const Case cases[] = {
        {"add", [this] { add(1, "2", "7B"); }, "adaugarea disciplinei"},
        {"delete",
         [this] {
             sub("BRDIS").SetValue(3);
             prompter->answerYesNo(true);
             frmtant.DELETET();
         },
         "stergerea disciplinei"},
        {"edit", [this] { editCell(0, 1, "12"); }, "modificarea disciplinei"},
    };
    for (const Case& c : cases) {
        // Each change runs with 0, 1 and 100 bytes free, none or less than the change needs.
        for (const std::uint64_t room : {0u, 1u, 100u}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(room) + " bytes free");
            openOn(1);
            const Rows before = rows();
            const std::string cadre = testsupport::readFile(folder / "cadre.dbf");
            const std::string subjects = testsupport::readFile(folder / "discipline.dbf");
            prompter->clear();
            // Free space is simulated only for the change and reset right after, so the checks and
            // the closes that follow write normally.
            store::fs::simulateFreeSpace(room);
            c.run();
            store::fs::simulateFreeSpace(std::nullopt);
            EXPECT_TRUE(failures.empty());
            ASSERT_FALSE(prompter->shown().empty());
            EXPECT_EQ(prompter->shown().back().what, "MsgStop");
            EXPECT_EQ(prompter->shown().back().text,
                      "Nu este spatiu pe disc pentru " + std::string(c.what) +
                          ": nu s-a schimbat nimic. Eliberati spatiu si repetati.");
            EXPECT_EQ(rows(), before);
            EXPECT_EQ(shownText("TXTTOTAL"), "20.00");
            // Both table files must be byte for byte as they were, and no file whose name starts
            // with a dot may be left in the folder.
            EXPECT_EQ(testsupport::readFile(folder / "cadre.dbf"), cadre);
            EXPECT_EQ(testsupport::readFile(folder / "discipline.dbf"), subjects);
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
            failures.clear();
            closeSubjects();
            close();
            // The delete case sets ASTERS, so it is reset before the next opening.
            state.ASTERS = false;
        }
    }
}

}  // namespace
