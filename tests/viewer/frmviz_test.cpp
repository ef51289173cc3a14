// The viewer through its controls: the count of teachers, the subjects and
// total of the selected teacher, the search, printing, and that nothing but
// the index file is written.
#include <QApplication>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <fstream>
#include <iterator>

#include "runtime/cp1250.h"
#include "runtime/text.h"
#include "viewer/frmviz.h"
#include "layout_check.h"
#include "workfolder.h"

namespace {

using windowtest::Record;

const char* const kPopescu = "1700101123456";
const char* const kAlbu = "2750505123456";
const char* const kLiceu = "LICEUL DE ARTE VALDORA";
const char* const kScoala = "SCOALA GIMNAZIALA NR. 1 VALDORA";

// Stored order as listed; name order: ALBU MARIA (2), MARIN DAN (5), POPA DAN (4),
// POPESCU ION (1), POPESCU ION (3). POPA DAN has no code and MARIN DAN a code
// of two characters: both are listed, neither is counted.
std::vector<Record> teachers()
{
    return {
        {{"NUME", "POPESCU ION"}, {"CNP", kPopescu}, {"CODSC", "2379"}, {"DENS", kLiceu}},
        {{"NUME", "ALBU MARIA"}, {"CNP", kAlbu}, {"CODSC", "2414"}, {"DENS", kScoala}},
        {{"NUME", "POPESCU ION"}, {"CNP", kPopescu}, {"CODSC", "2414"}, {"DENS", kScoala}},
        {{"NUME", "POPA DAN"}, {"CNP", ""}, {"CODSC", "2612"}, {"DENS", "PALATUL COPIILOR VALDORA"}},
        {{"NUME", "MARIN DAN"}, {"CNP", " 12 "}, {"CODSC", "2612"}},
    };
}

Record subject(const char* cnp, const char* codsc, const char* disciplina, const char* hours)
{
    return {{"CNP", cnp}, {"CODSC", codsc}, {"DISCIPLINA", disciplina}, {"NRORE", hours}, {"CLASA", "5A"},
            {"SECTIA", "ROMANA"}};
}

std::vector<Record> subjects()
{
    return {subject(kPopescu, "2379", "MATEMATICA", "10"), subject(kAlbu, "2414", "CITIRE", "4"),
            subject(kPopescu, "2414", "INFORMATICA", "2"), subject(kPopescu, "2379", "FIZICA", "6.5")};
}

std::string bytesOf(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class Viewer : public windowtest::WorkFolderTest {
protected:
    void SetUp() override
    {
        WorkFolderTest::SetUp();
        records("cadre", teachers());
        records("discipline", subjects());
    }

    void open()
    {
        frmviz.build();
        frmviz.window().Show();
        QApplication::setActiveWindow(widget(frmviz.window()));
    }

    toolkit::Control control(const char* name) { return frmviz.window().control(name); }
    std::string label(const char* name) { return control(name).DisplayValue(); }
    long selected() { return static_cast<long>(control("BrCadre").Value().number()); }

    // The first column of a list, row by row.
    std::vector<std::string> column(const char* list)
    {
        auto* view = qobject_cast<QTableView*>(widget(control(list)));
        std::vector<std::string> cells;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            cells.push_back(view->model()->index(row, 0).data().toString().toStdString());
        return cells;
    }

    // The subjects the printout would list: discipline from its current record on.
    std::vector<std::string> printedSubjects;
    std::vector<std::string> printed;
    viewer::Frmviz frmviz{ws, [this](const std::string& definition) {
                              printed.push_back(definition);
                              for (; !ws.EOF_(); ws.DBSKIP(1))
                                  printedSubjects.emplace_back(runtime::trimmed(runtime::textOf(ws.FIELDGET("DISCIPLINA"))));
                          }};
};

using Texts = std::vector<std::string>;

TEST_F(Viewer, OpensOnTheFirstNameWithTheCountOfTeachersWithACode)
{
    frmviz.build();
    windowtest::expectAsDeclared(frmviz.window());  // before the labels take their values
    frmviz.window().Release();
    open();
    EXPECT_EQ(column("BrCadre"), (Texts{"ALBU MARIA", "MARIN DAN", "POPA DAN", "POPESCU ION", "POPESCU ION"}));
    EXPECT_EQ(label("Label_6"), "3");
    EXPECT_EQ(frmviz.MTOTCAD, 3);
    EXPECT_EQ(selected(), 2);  // ALBU MARIA, stored second
    EXPECT_EQ(column("BrDiscipline"), (Texts{"CITIRE"}));
    EXPECT_EQ(control("BrDiscipline").Value(), toolkit::Datum(2));
    EXPECT_EQ(label("Label_3"), "4.00");
    EXPECT_EQ(label("Label_7"), kScoala);
    EXPECT_EQ(label("Label_5"), "Total cadre :");
    EXPECT_TRUE(static_cast<QLabel*>(widget(control("Label_5")))->font().bold());
    EXPECT_EQ(static_cast<QLabel*>(widget(control("Label_7")))->palette().color(QPalette::WindowText),
              QColor(0, 128, 128));
    grab(frmviz.window(), std::filesystem::path(TARVELIS_TEST_OUTPUT_DIR) / "frmviz.png");
}

TEST_F(Viewer, TheSubjectsFollowTheSelectedTeacherAndHisSchool)
{
    open();
    struct Case {
        long recno;
        Texts subjects;
        const char* total;
        const char* school;
    };
    const Case cases[] = {
        {2, {"CITIRE"}, "4.00", kScoala},
        {3, {"INFORMATICA"}, "2.00", kScoala},  // the same code at another school
        {5, {}, "0", ""},
        {4, {}, "0", "PALATUL COPIILOR VALDORA"},
        {1, {"MATEMATICA", "FIZICA"}, "16.50", kLiceu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recno);
        control("BrCadre").SetValue(c.recno);
        EXPECT_EQ(column("BrDiscipline"), c.subjects);
        EXPECT_EQ(label("Label_3"), c.total);
        EXPECT_EQ(label("Label_7"), c.school);
    }

    // A click on a row, as the user selects.
    auto* view = qobject_cast<QTableView*>(widget(control("BrCadre")));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 0)).center());
    EXPECT_EQ(selected(), 2);
    EXPECT_EQ(column("BrDiscipline"), Texts{"CITIRE"});
    EXPECT_EQ(label("Label_3"), "4.00");
}

TEST_F(Viewer, SearchSelectsTheFirstNameInNameOrderThatBeginsWithTheTypedText)
{
    open();
    struct Case {
        const char* typed;
        long selected;
        bool notFound;
    };
    const Case cases[] = {
        {"pop", 4, false},                    // POPA DAN comes before POPESCU ION
        {"  popescu ", 1, false},             // trimmed and upper-cased
        {"POPESCU ION AUREL", 1, true},       // goes on beyond the stored name
        {"", 1, false},                       // Cancel: nothing at all
        {"alb", 2, false},
        {"Z", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        prompter->clear();
        prompter->answerInput(c.typed);
        QTest::mouseClick(widget(control("VBtcaut")), Qt::LeftButton);
        Texts expected{std::string("InputBox|Cautare dupa nume|Introduceti cat cunoasteti din nume:")};
        if (c.notFound) expected.push_back("MsgExclamation||Textul nu a fost gasit");
        EXPECT_EQ(shown(), expected);
        EXPECT_EQ(selected(), c.selected);
    }
    // After the unsuccessful search the printout still belongs to ALBU MARIA.
    QTest::mouseClick(widget(control("Btimpr")), Qt::LeftButton);
    EXPECT_EQ(printed, Texts{"repcd"});
    EXPECT_EQ(printedSubjects, Texts{"CITIRE"});
}

TEST_F(Viewer, AnEmptyRegisterOpensWithEmptyListsAndZeros)
{
    records("cadre", {});
    records("discipline", {});
    open();
    EXPECT_TRUE(column("BrCadre").empty());
    EXPECT_TRUE(column("BrDiscipline").empty());
    EXPECT_EQ(label("Label_6"), "0");
    EXPECT_EQ(label("Label_3"), "0");
    EXPECT_EQ(label("Label_7"), "");
    EXPECT_EQ(selected(), 0);
}

TEST_F(Viewer, NothingIsWrittenButTheIndexAndEveryTableIsClosed)
{
    const std::string cadre = bytesOf(folder / "cadre.dbf");
    const std::string discipline = bytesOf(folder / "discipline.dbf");
    open();
    control("BrCadre").SetValue(3);
    prompter->answerInput("alb");
    frmviz.VCAUTA();
    frmviz.TIPA();
    QTest::mouseClick(widget(control("VBtiesire")), Qt::LeftButton);
    EXPECT_FALSE(toolkit::windowExists("frmViz"));
    EXPECT_EQ(ws.areaOf("cadre"), 0);
    EXPECT_EQ(ws.areaOf("discipline"), 0);
    EXPECT_EQ(ws.currentArea(), 1);
    EXPECT_EQ(bytesOf(folder / "cadre.dbf"), cadre);
    EXPECT_EQ(bytesOf(folder / "discipline.dbf"), discipline);
    EXPECT_TRUE(std::filesystem::exists(folder / "idnume.ntx"));
}

}  // namespace

namespace {

TEST_F(Viewer, NamesAreListedInRomanianAlphabeticalOrderAndTheSearchFindsThemWhereTheListShowsThem)
{
    // Windows-1250 as stored: Ş 0xAA, ş 0xBA, Ţ 0xDE, ţ 0xFE, Ă 0xC3, ă 0xE3, Î 0xCE, î 0xEE.
    const char* const stored[] = {"ZAMFIR ION", "\xAA" "TEFAN ANA", "STAN DAN", "\xDE" "UGUI ANA", "TOMA ION",
                                  "\xCE" "NCU MARIA", "IONESCU ANA", "\xC3" "LDEA DAN", "ANTON DAN", "S\xC3" "NDU ION"};
    std::vector<Record> rows;
    for (const char* name : stored) rows.push_back({{"NUME", name}, {"CNP", kPopescu}, {"CODSC", "2379"}});
    records("cadre", rows);
    open();
    Texts listed;
    for (const char* name : {"ANTON DAN", "\xC3" "LDEA DAN", "IONESCU ANA", "\xCE" "NCU MARIA", "S\xC3" "NDU ION",
                             "STAN DAN", "\xAA" "TEFAN ANA", "TOMA ION", "\xDE" "UGUI ANA", "ZAMFIR ION"})
        listed.push_back(runtime::utf8FromCp1250(name));
    EXPECT_EQ(column("BrCadre"), listed);

    struct Case {
        const char* typed;  // as the input box gives it, in 1250
        long selected;
    };
    const Case cases[] = {
        {"\xBA" "tef", 2},  // ştef
        {"\xAA" "TEF", 2},
        {"st", 3},
        {"s", 10},          // SANDU ION with its A-breve, the first S in the list
        {"s\xE3", 10},      // să
        {"\xFE", 5},        // ţ: T with or without its mark, TOMA ION first
        {"t", 5},
        {"tu", 4},
        {"\xEE" "n", 6},    // în
        {"inc", 6},
        {"\xE3", 9},        // ă: A with or without its mark, ANTON DAN first
        {"ald", 8},
        {"stef", 2},        // letters without their marks, in any case
        {"STEFAN", 2},
        {"sand", 10},
        {"ste", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        prompter->clear();
        prompter->answerInput(c.typed);
        frmviz.VCAUTA();
        EXPECT_EQ(shown(), Texts{"InputBox|Cautare dupa nume|Introduceti cat cunoasteti din nume:"});
        EXPECT_EQ(selected(), c.selected);
    }
}

}  // namespace
