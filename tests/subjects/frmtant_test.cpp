// The subjects window through its controls, checked on the table files:
// opening on a teacher, the checks of an add, the totals against the norm,
// deleting, in-place editing, closing, printing.
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "layout_check.h"
#include "subjects_fixture.h"

namespace {

using namespace subjectstest;
using stafftest::kAlbuCnp;
using stafftest::kMarinCnp;
using stafftest::kPopescuCnp;
using windowtest::Stored;

class SubjectsWindow : public SubjectsTest {
protected:
    long subjectRecords()
    {
        return ws.in("discipline", [this] { return ws.LASTREC(); });
    }
    const Stored* teacher(const std::vector<Stored>& cadre, const char* cnp)
    {
        for (const Stored& record : cadre)
            if (record.text("CNP") == cnp && !record.deleted) return &record;
        return nullptr;
    }
};

using Rows = std::vector<std::vector<std::string>>;

TEST_F(SubjectsWindow, OpensOnTheSelectedTeacherWithHisTotalsAndOnlyHisSubjectsAtHisSchool)
{
    openOn(1);  // POPESCU ION at 2379; his INFORMATICA is recorded at 2414
    EXPECT_EQ(sub("TXTNUME").Value().text(), "POPESCU ION");
    for (const char* box : {"TXTNUME", "TXTTOTAL", "TXTPNORMA", "TXTNORMA"}) EXPECT_FALSE(sub(box).Enabled()) << box;
    EXPECT_TRUE(sub("TXTNRORE").Enabled());
    EXPECT_EQ(shownText("TXTTOTAL"), "20.00");
    EXPECT_EQ(shownText("TXTNORMA"), "18.00");
    EXPECT_EQ(shownText("TXTPNORMA"), "2.00");
    EXPECT_EQ(*state.VTOT, 20);
    EXPECT_EQ(rows(), (Rows{{"MATEMATICA", "10.00", "9A", ""}, {"FIZICA", "6.00", "10A", ""},
                            {"ASTRONOMIE", "4.00", "12C", ""}}));
    EXPECT_EQ(sub("BRDIS").Value(), toolkit::Datum(1));
    EXPECT_EQ(shownText("LbSc"), "LICEUL DE ARTE VALDORA");
    EXPECT_EQ(shownText("CBODIS"), "ACTIVITATI EXTRASCOLARE");
    EXPECT_EQ(shownText("CBOLBPRED"), "ROMANA");
    EXPECT_EQ(shownText("TXTNRORE"), "");
    EXPECT_EQ(shownText("TXTCLASA"), "");
    EXPECT_EQ(ws.ALIAS(), "DISCIPLINE");
    EXPECT_NE(ws.areaOf("LBPRED"), 0);
    EXPECT_EQ(frmtant.window().visible(), true);
}

TEST_F(SubjectsWindow, AddRefusesInOrderAndKeepsWhatWasTyped)
{
    records("specialit", {{{"DENSP", "BIOLOGIE"}}, {{"DENSP", ""}}});
    openOn(3);  // MARIN DAN
    struct Case {
        bool teacher;
        long subject;
        const char* hours;
        const char* clasa;
        const char* message;
    };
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
        state.VCNP = c.teacher ? kMarinCnp : "  ";
        prompter->clear();
        add(c.subject, c.hours, c.clasa);
        EXPECT_EQ(shown(), std::vector<std::string>{std::string("MsgStop|Atentie !|") + c.message});
        EXPECT_EQ(shownText("TXTNRORE"), c.hours);
        EXPECT_EQ(shownText("TXTCLASA"), c.clasa);
        EXPECT_EQ(subjectRecords(), 5);
    }
    state.VCNP = kMarinCnp;
    prompter->clear();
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
    EXPECT_EQ(shownText("TXTCLASA"), "10A");
    QTest::mouseClick(widget(sub("BtSave")), Qt::LeftButton);

    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(shownText("TXTNRORE"), "0.00");
    EXPECT_EQ(shownText("TXTCLASA"), "");
    EXPECT_EQ(shownText("CBODIS"), "BIOLOGIE");
    EXPECT_EQ(shownText("CBOLBPRED"), "MAGHIARA");
    EXPECT_EQ(rows(), (Rows{{"BIOLOGIE", "3.50", "10A", "MAGHIARA"}}));
    EXPECT_EQ(shownText("TXTTOTAL"), "3.50");
    EXPECT_EQ(shownText("TXTPNORMA"), "0.00");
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
    EXPECT_EQ(rows(), (Rows{{"BIOLOGIE", "3.00", "5A", "ROMANA"}, {"BIOLOGIE", "3.00", "5A", "ROMANA"}}));
    EXPECT_EQ(shownText("TXTTOTAL"), "6.00");
}

TEST_F(SubjectsWindow, DeleteAsksThenMarksTheRecordRecomputesAndTheCloseOfTheStaffWindowPacks)
{
    openOn(1);
    sub("BRDIS").SetValue(3);  // FIZICA
    frmtant.DELETET();         // No
    EXPECT_EQ(shown(), std::vector<std::string>{"MsgYesNo||Stergeti disciplina ?\r\nDisciplina: FIZICA"});
    EXPECT_EQ(rows().size(), 3u);
    EXPECT_FALSE(state.ASTERS.value_or(false));

    prompter->answerYesNo(true);
    QTest::mouseClick(widget(sub("Btsterge")), Qt::LeftButton);
    EXPECT_EQ(rows(), (Rows{{"MATEMATICA", "10.00", "9A", ""}, {"ASTRONOMIE", "4.00", "12C", ""}}));
    EXPECT_EQ(sub("BRDIS").Value(), toolkit::Datum(5));
    EXPECT_TRUE(widget(sub("BRDIS"))->hasFocus());
    EXPECT_EQ(shownText("TXTTOTAL"), "14.00");
    EXPECT_TRUE(*state.ASTERS);
    closeSubjects();
    close();

    std::vector<std::string> left;
    for (const Stored& record : read("discipline")) left.push_back(record.text("DISCIPLINA"));
    EXPECT_EQ(left, (std::vector<std::string>{"MATEMATICA", "CITIRE", "INFORMATICA", "ASTRONOMIE"}));
    EXPECT_EQ(teacher(read("cadre"), kPopescuCnp)->number("TOTALORE"), 14);
}

TEST_F(SubjectsWindow, DeleteWithoutSubjectsStillAsksAndSetsTheFlagButChangesNoRecord)
{
    openOn(3);
    prompter->answerYesNo(true);
    frmtant.DELETET();
    EXPECT_EQ(shown(), std::vector<std::string>{"MsgYesNo||Stergeti disciplina ?\r\nDisciplina: "});
    EXPECT_TRUE(*state.ASTERS);
    closeSubjects();
    close();
    EXPECT_EQ(live("discipline").size(), 5u);
}

TEST_F(SubjectsWindow, AnInPlaceEditIsWrittenAtOnceButTheTotalWaitsForTheNextAdd)
{
    openOn(1);
    auto* view = qobject_cast<QTableView*>(widget(sub("BRDIS")));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 1)).center());
    auto* editor = view->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "12");
    QTest::keyClick(editor, Qt::Key_Return);

    EXPECT_EQ(rows()[0][1], "12.00");
    EXPECT_EQ(ws.in("discipline", [this] {
        ws.DBGOTO(1);
        return runtime::numberOf(ws.FIELDGET("NRORE"));
    }),
              12);
    EXPECT_EQ(shownText("TXTTOTAL"), "20.00");
    EXPECT_EQ(*state.VTOT, 20);

    add(1, "1", "5A");
    EXPECT_EQ(shownText("TXTTOTAL"), "23.00");
}

TEST_F(SubjectsWindow, ClosingRightAfterAnInPlaceEditStoresTheTotalAsLastComputed)
{
    openOn(1);
    auto* view = qobject_cast<QTableView*>(widget(sub("BRDIS")));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, 1)).center());
    auto* editor = view->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "1");
    QTest::keyClick(editor, Qt::Key_W, Qt::ControlModifier);
    closeSubjects();
    close();
    EXPECT_EQ(read("discipline")[2].number("NRORE"), 1);
    EXPECT_EQ(teacher(read("cadre"), kPopescuCnp)->number("TOTALORE"), 20);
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
    const QModelIndex marin = list->selectionModel()->selectedRows(0).first();
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(marin).center());
    EXPECT_EQ(subjectsOpened, 2);
    EXPECT_EQ(staffListHours(), "7.25");
    close();

    const auto cadre = read("cadre");
    EXPECT_EQ(teacher(cadre, kPopescuCnp)->number("TOTALORE"), 20);
    EXPECT_EQ(teacher(cadre, kMarinCnp)->number("TOTALORE"), 7.25);
    EXPECT_EQ(teacher(cadre, kAlbuCnp)->number("TOTALORE"), 4);
}

TEST_F(SubjectsWindow, ATotalBeyondTheBoxesIsShownWholeAndOneBeyondTheRecordIsNotStored)
{
    std::vector<windowtest::Record> many;
    for (int k = 0; k < 11; ++k) many.push_back(subject(kMarinCnp, "MARIN DAN", "2612", "FIZICA", "999.99"));
    records("discipline", many);
    openOn(3);
    EXPECT_EQ(shownText("TXTTOTAL"), "10999.89");
    EXPECT_EQ(shownText("TXTPNORMA"), "10981.89");
    closeSubjects();
    EXPECT_EQ(shown(), std::vector<std::string>{
                           "MsgStop|Atentie !|Totalul orelor, 10999.89, nu incape in fisa cadrului didactic; totalul "
                           "memorat ramane cel vechi.\r\nVerificati numarul de ore al disciplinelor."});
    close();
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
    for (const Step step : {Step{"CBODIS", "TXTNRORE"}, Step{"TXTNRORE", "TXTCLASA"}, Step{"TXTCLASA", "CBOLBPRED"},
                            Step{"CBOLBPRED", "BRDIS"}}) {
        SCOPED_TRACE(step.from);
        widget(sub(step.from))->setFocus();
        QTest::keyClick(widget(sub(step.from)), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), widget(sub(step.to)));
    }
}

TEST_F(SubjectsWindow, PrintsTheTeachersSubjectsFromTheFirstWithTheFilterInForce)
{
    openOn(1);
    sub("BRDIS").SetValue(5);
    std::string alias;
    std::vector<long> walked;
    onPrint = [&](const std::string&) {
        alias = ws.ALIAS();
        for (; !ws.EOF_(); ws.DBSKIP(1)) walked.push_back(ws.RECNO());
    };
    QTest::mouseClick(widget(sub("Btprint")), Qt::LeftButton);
    EXPECT_EQ(printed, std::vector<std::string>{"repore"});
    EXPECT_EQ(alias, "DISCIPLINE");
    EXPECT_EQ(walked, (std::vector<long>{1, 3, 5}));
    EXPECT_TRUE(widget(sub("CBODIS"))->hasFocus());
}

TEST_F(SubjectsWindow, EveryControlIsWhereItsDeclarationPutsItAndThePictureIsKept)
{
    openOn(1);
    windowtest::expectAsDeclared(frmtant.window());
    grab(frmtant.window(), std::filesystem::path(TARVELIS_TEST_OUTPUT_DIR) / "frmtant.png");
}

}  // namespace
