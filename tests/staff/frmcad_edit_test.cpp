// The edit cycle through the real window: adding, the checks of SAVE,
// abandoning, editing with the subjects following, deleting.
#include <QApplication>
#include <QTableView>
#include <QTest>

#include "staff_fixture.h"

namespace {

using namespace stafftest;

class EditCycle : public StaffTest {};

// Walks a new teacher through both pages of the form, saves through the Save button, then closes
// the window so that `read` sees the stored file.
TEST_F(EditCycle, NewTeacherIsSavedFieldByFieldAsTyped)
{
    open();
    // Starting on page 2 shows that New brings the page frame back to page 1, as checked on the
    // next lines.
    control("Pfrcad").SetValue(2);
    QTest::mouseClick(widget(control("btnew")), Qt::LeftButton);
    EXPECT_TRUE(editing());
    EXPECT_EQ(control("Pfrcad").Value(), toolkit::Datum(1));
    // The register holds three teachers, so New appends record 4; both the list selection and
    // VRECNO already point at it before anything is typed.
    EXPECT_EQ(selected(), 4);
    EXPECT_EQ(*state.VRECNO, 4);
    EXPECT_EQ(control("CboRetea").DisplayValue(), "SCOALA GIMNAZIALA NR. 1 VALDORA");
    EXPECT_EQ(control("CboGrad").DisplayValue(), "DEBUTANT");
    EXPECT_EQ(control("CboPost").DisplayValue(), "PROFESOR");
    EXPECT_EQ(control("Cbodeg").DisplayValue(), "FARA DEGREVARE");
    EXPECT_EQ(text("Txtnume"), "");
    EXPECT_EQ(control("Txtnorma").DisplayValue(), "0.00");
    // A new record shows its year boxes blank while their numeric value is 0.
    for (const char* year : {"TxtAngr", "TxtAnspec", "TxtAnspp"}) {
        EXPECT_EQ(control(year).DisplayValue(), "") << year;
        EXPECT_EQ(number(year), 0) << year;
    }
    EXPECT_FALSE(checked("Chkdi"));
    // The relief list stays disabled while Chkdi is unchecked, and the spouse box stays disabled
    // until ChkCas changes.
    EXPECT_FALSE(control("Cbodeg").Enabled());
    EXPECT_FALSE(control("TxtSot").Enabled());

    // The text is typed in lower case; the assertion after the typing shows the name box holds it
    // in upper case.
    type("Txtnume", "popescu ana");
    type("Txtcnp", "2800101123452");
    control("CboRetea").SetValue(3);
    control("Cbonat").SetValue(2);
    control("CboPost").SetValue(4);
    type("TxtNrinc", "dec. 5/2020");
    type("Txtnorma", "18.5");
    type("TxtVech", "3.5");
    type("TxtVechi", "3");
    type("TxtVechu", "1.25");
    type("TxtAngr", "2022");
    // Clicking Chkdi is what enables Cbodeg, so the relief value can only be chosen after it.
    QTest::mouseClick(widget(control("Chkdi")), Qt::LeftButton);
    EXPECT_TRUE(control("Cbodeg").Enabled());
    control("Cbodeg").SetValue(2);
    control("Pfrcad").SetValue(2);
    type("TxtSpp", "romana");
    type("TxtAnspp", "2015");
    type("TxtSpec", "it");
    type("TxtAnspec", "2020");
    type("Txtlimbi", "engleza");
    type("Txtlocnast", "valdora");
    type("TxtDom", "str. mica 2");
    type("Txttele", "0744 abc");
    QTest::mouseClick(widget(control("ChkCas")), Qt::LeftButton);
    type("TxtSot", "profesor");
    type("TxtCop", "1");
    type("edObs", "detasare");
    // Return inside the remarks box starts a new line; the stored OBS expects it as "\r\n" between
    // the two typed parts, with their case kept.
    QTest::keyClick(widget(control("edObs")), Qt::Key_Return);
    QTest::keyClicks(widget(control("edObs")), "ok");
    EXPECT_EQ(text("Txtnume"), "POPESCU ANA");

    QTest::mouseClick(widget(control("BtSave")), Qt::LeftButton);
    // An empty prompt list means every check passed and the typed code needed no confirmation.
    EXPECT_TRUE(prompter->shown().empty());
    EXPECT_FALSE(editing());
    EXPECT_EQ(selected(), 4);
    EXPECT_TRUE(widget(control("brnume"))->hasFocus());
    // VCNP stays blank and TxtSot stays disabled, which shows the list's change operation did not
    // run and the form was not reloaded.
    EXPECT_EQ(*state.VCNP, "");  // the list's change operation did not run
    EXPECT_FALSE(control("TxtSot").Enabled());  // browse mode, the form not reloaded
    close();

    const auto teachers = read("cadre");
    ASSERT_EQ(teachers.size(), 4u);
    const Stored& t = teachers[3];
    EXPECT_FALSE(t.deleted);
    // List places are stored as their texts: school 3 is PALATUL COPIILOR VALDORA, post 4 is
    // INVATATOR, nationality 2 is MAGHIARA; TELEFON and OBS keep their case while the other typed
    // fields are upper-cased.
    const std::pair<const char*, const char*> texts[] = {
        {"DENS", "PALATUL COPIILOR VALDORA"}, {"POSTUL", "INVATATOR"}, {"NUME", "POPESCU ANA"},
        {"CNP", "2800101123452"}, {"NATIONALIT", "MAGHIARA"}, {"LOCULNAST", "VALDORA"},
        {"NIVELSTUD", "SUPERIOARE LUNGA DURATA"}, {"MODINCAD", "TITULAR"}, {"NRINCADR", "DEC. 5/2020"},
        {"GRADDID", "DEBUTANT"}, {"TELEFON", "0744 abc"}, {"SPECCURS", "IT"}, {"SPECDIP", "ROMANA"},
        {"CALIFICATI", "FARA CALIFICATIV"}, {"DEGREVAT", "DEGREVARE 1/4 NORMA"}, {"LIMBISTR", "ENGLEZA"},
        {"ADRESA", "STR. MICA 2"}, {"LOCSOT", "PROFESOR"}, {"ALTERNATIV", "FARA AVIZ"}, {"CULTE", "FARA AVIZ"},
        {"OBS", "detasare\r\nok"}};
    for (const auto& [field, value] : texts) EXPECT_EQ(t.text(field), value) << field;
    // CODSC comes from the chosen school; TOTALORE and NROREPN are never typed, so a new teacher
    // stores 0 for both.
    const std::pair<const char*, double> numbers[] = {
        {"CODSC", 2612}, {"VECHIME", 3.5}, {"VECHIMEI", 3},   {"VECHIMEU", 1.25}, {"ANGRAD", 2022},
        {"ANCURS", 2020}, {"ANDIP", 2015}, {"NRCOPII", 1},    {"NROREN", 18.5},   {"TOTALORE", 0},
        {"NROREPN", 0}};
    for (const auto& [field, value] : numbers) EXPECT_EQ(t.number(field), value) << field;
    // STAREACIV follows the ChkCas click and DIRECTOR follows the Chkdi click.
    EXPECT_TRUE(t.logical("STAREACIV"));
    EXPECT_TRUE(t.logical("DIRECTOR"));
    EXPECT_EQ(t.date("INTRODUS"), windowtest::kToday);
    // NUME is 40 wide, so "POPESCU ANA" (11 characters) is stored with 29 trailing blanks.
    EXPECT_EQ(runtime::textOf(t.fields.at("NUME")).size(), 40u);  // padded by the field
}

// Each case breaks one rule of SAVE and expects exactly one stop message, edit mode kept, the
// typed texts unchanged and nothing written.
TEST_F(EditCycle, EachCheckRefusesWithItsMessageAndKeepsTheForm)
{
    // The second post is blank, so choosing place 2 leaves the post missing.
    records("profil", {{{"POST", "PROFESOR"}}, {{"POST", ""}}, {{"POST", "INVATATOR"}}});
    struct Case {
        const char* name;
        const char* code;
        const char* document;
        int post;
        const char* message;
    };
    // The rows follow the order of the checks. A blank-only name or code counts as missing, and "
    // 28001011234 " fails on length, so the check measures the code without its outer blanks: 11
    // characters, not 13.
    const Case cases[] = {
        {"   ", "2800101123452", "DEC. 1", 1, "Lipseste: Numele cadrului didactic."},
        {"", "", "", 2, "Lipseste: Numele cadrului didactic."},  // the first failure wins
        {"ION", " ", "DEC. 1", 1, "Lipseste: Codul numeric."},
        {"ION", "280010112345", "DEC. 1", 1, "Codul numeric trebuie sa aiba 13 caractere."},
        {"ION", " 28001011234 ", "DEC. 1", 1, "Codul numeric trebuie sa aiba 13 caractere."},
        {"ION", "2800101123452", "  ", 1, "Lipseste: Actul de incadrare."},
        {"ION", "2800101123452", "DEC. 1", 2, "Lipseste: Denumire postului."},
    };
    open();
    // NEW then CANCEL in each round gives every case a freshly appended record; the last record's
    // blank NUME proves the refused save wrote nothing.
    for (const Case& c : cases) {
        prompter->clear();
        frmcad.NEW();
        type("Txtnume", c.name);
        type("Txtcnp", c.code);
        type("TxtNrinc", c.document);
        control("CboPost").SetValue(c.post);
        frmcad.SAVE();
        // shown() gives each prompt as "kind|title|text"; only one prompt is expected, so the
        // checks stop at their first failure.
        EXPECT_EQ(shown(), std::vector<std::string>{std::string("MsgStop|Atentie|") + c.message}) << c.message;
        EXPECT_TRUE(editing()) << c.message;
        EXPECT_EQ(text("Txtnume"), c.name);
        EXPECT_EQ(text("Txtcnp"), c.code);
        EXPECT_EQ(text("TxtNrinc"), c.document);
        EXPECT_EQ(openTable("cadre").back().text("NUME"), "") << c.message;
        frmcad.CANCEL();
    }

    // A 12-character code corrected and saved again.
    prompter->clear();
    // A refused record can be corrected in place: only the first, length message is shown, and the
    // second SAVE passes.
    frmcad.NEW();
    type("Txtnume", "ION");
    type("Txtcnp", "280010112345");
    type("TxtNrinc", "DEC. 1");
    frmcad.SAVE();
    EXPECT_TRUE(editing());
    type("Txtcnp", "2800101123452");
    frmcad.SAVE();
    EXPECT_FALSE(editing());
    EXPECT_EQ(prompter->shown().size(), 1u);
    close();
    const auto saved = live("cadre");
    // The rounds of the loop above left deleted records, so the live count is the three teachers
    // plus this one.
    ASSERT_EQ(saved.size(), 4u);
    EXPECT_EQ(saved.back().text("CNP"), "2800101123452");
}

// After the six checks, a code that is not a valid personal numeric code is
// saved only when the user answers Yes; No (the default) leaves the window in
// edit mode with nothing written, the teacher's subjects included.
TEST_F(EditCycle, AnInvalidPersonalCodeIsSavedOnlyWhenTheUserKeepsIt)
{
    const std::string question =
        "MsgNoYes|Atentie|Codul numeric personal 1700101123455 nu este valid "
        "(cifra de control trebuie sa fie 4). Salvati totusi?";
    // The prompter answers No until told otherwise, so the first SAVE stops at the question.
    open();
    control("brnume").SetValue(1);  // POPESCU ION, three subjects at his school
    frmcad.EDIT();
    type("Txtcnp", "1700101123455");
    prompter->clear();
    frmcad.SAVE();
    EXPECT_EQ(shown(), std::vector<std::string>{question});
    EXPECT_TRUE(editing());
    // After the No, neither the subjects nor the teacher carry the new code.
    for (const Stored& subject : openTable("discipline")) EXPECT_NE(subject.text("CNP"), "1700101123455");
    EXPECT_EQ(openTable("cadre")[0].text("CNP"), kPopescuCnp);

    prompter->clear();
    // With Yes the same question is asked again and this time the save goes through.
    prompter->answerYesNo(true);
    frmcad.SAVE();
    EXPECT_EQ(shown(), std::vector<std::string>{question});
    EXPECT_FALSE(editing());
    close();
    EXPECT_EQ(read("cadre")[0].text("CNP"), "1700101123455");
    long moved = 0;
    // Adding the bool comparison to a long counts the subjects that now hold the new code; three
    // belong to POPESCU ION at his school.
    for (const Stored& subject : read("discipline")) moved += subject.text("CNP") == "1700101123455";
    EXPECT_EQ(moved, 3);
}

TEST_F(EditCycle, NoSchoolToChooseIsTheFirstCheck)
{
    // With no school to choose, the school check fires first, before the blank name is even looked
    // at.
    records("retea", {});
    open();
    frmcad.NEW();
    frmcad.SAVE();
    EXPECT_EQ(shown(), std::vector<std::string>{"MsgStop|Atentie|Lipseste: Unitatea de provenienta."});
}

TEST_F(EditCycle, AListWithAnEmptyTableStoresBlankText)
{
    // With an empty nationality table the list has no choice, yet the save is not refused and
    // NATIONALIT is written as 15 blanks, its full width.
    records("nat", {});
    open();
    frmcad.NEW();
    type("Txtnume", "ION");
    type("Txtcnp", "2800101123452");
    type("TxtNrinc", "DEC. 1");
    frmcad.SAVE();
    EXPECT_FALSE(editing());
    close();
    const auto saved = read("cadre");
    EXPECT_EQ(saved.back().text("NUME"), "ION");
    EXPECT_EQ(runtime::textOf(saved.back().fields.at("NATIONALIT")), std::string(15, ' '));
}

TEST_F(EditCycle, NewThenCancelGoesBackToTheTeacherTheUserWasOnAndLeavesDeletedRecordsThatClosingPacksAway)
{
    open();
    // Name order: ALBU MARIA (2), MARIN DAN (3), POPESCU ION (1).
    for (const long before : {2L, 3L, 1L}) {
        SCOPED_TRACE(before);
        control("brnume").SetValue(before);
        const std::string name = text("Txtnume");
        frmcad.NEW();
        type("Txtnume", "DE ABANDONAT");
        QTest::mouseClick(widget(control("BtCancel")), Qt::LeftButton);
        EXPECT_FALSE(editing());
        EXPECT_EQ(selected(), before);
        EXPECT_EQ(*state.VRECNO, before);
        EXPECT_EQ(text("Txtnume"), name);
    }
    // Each abandoned New leaves its appended record marked deleted and blank and sets ASTERS;
    // closing the window packs those three away.
    EXPECT_TRUE(*state.ASTERS);
    const auto before = openTable("cadre");
    ASSERT_EQ(before.size(), 6u);
    for (std::size_t k = 3; k < 6; ++k) {
        EXPECT_TRUE(before[k].deleted) << k;
        EXPECT_EQ(before[k].text("NUME"), "") << k;
    }
    close();
    const auto after = read("cadre");
    ASSERT_EQ(after.size(), 3u);
    for (const auto& t : after) EXPECT_FALSE(t.deleted);
}

TEST_F(EditCycle, AfterADeletionTheListGoesOnToTheNextTeacherOrToTheOneBeforeTheLast)
{
    open();
    struct Case {
        long deleted;
        long selected;  // 0: the list is empty
    };
    // Name order: ALBU MARIA (2), MARIN DAN (3), POPESCU ION (1).
    const Case cases[] = {{3, 1}, {1, 2}, {2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deleted);
        control("brnume").SetValue(c.deleted);
        // The Yes is set again before every delete so that each confirmation is accepted.
        prompter->answerYesNo(true);
        frmcad.DEL();
        EXPECT_EQ(selected(), c.selected);
        EXPECT_EQ(*state.VRECNO, c.selected);
    }
}

// What becomes of POPESCU ION's subjects when his record is edited.
struct SubjectsCase {
    const char* change;
    // The change made to the form between EDIT and SAVE.
    std::function<void(StaffTest&)> edit;
    // The expected code, school and name in both the teacher and his subjects after the save.
    const char* code;
    double school;
    const char* name;
};

TEST_F(EditCycle, ChangedCodeSchoolOrNameIsRewrittenInTheTeachersSubjects)
{
    const SubjectsCase cases[] = {
        {"code", [](StaffTest& t) { t.type("Txtcnp", "1700101129991"); }, "1700101129991", 2379, "POPESCU ION"},
        {"school", [](StaffTest& t) { t.control("CboRetea").SetValue(3); }, kPopescuCnp, 2612, "POPESCU ION"},
        {"name", [](StaffTest& t) { t.type("Txtnume", "POPESCU"); }, kPopescuCnp, 2379, "POPESCU"},
        {"nothing", [](StaffTest&) {}, kPopescuCnp, 2379, "POPESCU ION"},
    };
    for (const SubjectsCase& c : cases) {
        // Both tables are seeded again and the window reopened in every round, because the
        // previous case's save rewrote them.
        records("cadre", threeTeachers());
        records("discipline", subjects());
        open();
        control("brnume").SetValue(1);
        const auto original = openTable("discipline");
        frmcad.EDIT();
        c.edit(*this);

        // A refused save touches no subject.
        type("TxtNrinc", "");
        frmcad.SAVE();
        EXPECT_TRUE(editing()) << c.change;
        const auto refused = openTable("discipline");
        ASSERT_EQ(refused.size(), original.size());
        for (std::size_t k = 0; k < refused.size(); ++k)
            for (const char* field : {"CNP", "CODSC", "NUME"})
                EXPECT_EQ(refused[k].fields.at(field), original[k].fields.at(field)) << c.change << k << field;

        type("TxtNrinc", "DEC. 12/2001");
        frmcad.SAVE();
        EXPECT_FALSE(editing()) << c.change;
        close();

        const auto subjectsNow = read("discipline");
        ASSERT_EQ(subjectsNow.size(), 5u);
        // Subjects 0, 2 and 4 are POPESCU ION's at school 2379; subject 3 has his code at school
        // 2414, so a subject follows only when both code and school match.
        for (std::size_t k : {0u, 2u, 4u}) {
            EXPECT_EQ(subjectsNow[k].text("CNP"), c.code) << c.change << k;
            EXPECT_EQ(subjectsNow[k].number("CODSC"), c.school) << c.change << k;
            EXPECT_EQ(subjectsNow[k].text("NUME"), c.name) << c.change << k;
        }
        EXPECT_EQ(subjectsNow[3].text("CNP"), kPopescuCnp) << c.change;  // the same code at another school
        EXPECT_EQ(subjectsNow[3].number("CODSC"), 2414) << c.change;
        EXPECT_EQ(subjectsNow[1].text("CNP"), kAlbuCnp) << c.change;

        const Stored teacher = read("cadre")[0];
        EXPECT_EQ(teacher.text("CNP"), c.code) << c.change;
        EXPECT_EQ(teacher.number("CODSC"), c.school) << c.change;
        EXPECT_EQ(teacher.text("NUME"), c.name) << c.change;
        EXPECT_EQ(teacher.number("TOTALORE"), 20) << c.change;  // untouched
        EXPECT_EQ(teacher.number("NROREPN"), 2) << c.change;
        EXPECT_EQ(teacher.date("INTRODUS"), windowtest::kToday) << c.change;
        EXPECT_EQ(teacher.text("GRADDID"), "GRADUL I") << c.change;
        EXPECT_EQ(teacher.text("MODINCAD"), "SUPLINITOR CALIFICAT") << c.change;
    }
    // The prompter is never cleared in the loop, so it holds one refusal per case.
    EXPECT_EQ(prompter->shown().size(), 4u);  // the four refusals
}

TEST_F(EditCycle, DeleteAsksAndOnYesTakesTheTeacherWithHisSubjects)
{
    open();
    control("brnume").SetValue(1);
    // No answer was set, so the confirmation gets the default No and nothing is deleted.
    frmcad.DEL();  // answered No
    EXPECT_EQ(shown(), std::vector<std::string>{
                           "MsgNoYes||Stergeti inregistrarea ?\r\nCnp: 1700101123454\r\nNume: POPESCU ION"});
    EXPECT_EQ(selected(), 1);
    EXPECT_FALSE(*state.ASTERS);
    for (const Stored& s : openTable("discipline")) EXPECT_FALSE(s.deleted);

    prompter->answerYesNo(true);
    QTest::mouseClick(widget(control("Btsterge")), Qt::LeftButton);
    // POPESCU ION is last in name order, so the list steps back to MARIN DAN and the form loads
    // him.
    EXPECT_EQ(selected(), 3);  // MARIN DAN: POPESCU ION was the last in name order
    EXPECT_EQ(*state.VNUME, "MARIN DAN");
    EXPECT_TRUE(*state.ASTERS);
    EXPECT_TRUE(widget(control("brnume"))->hasFocus());
    const auto teachers = openTable("cadre");
    EXPECT_TRUE(teachers[0].deleted);
    const auto subjectsNow = openTable("discipline");
    // Only the subjects matching both his code and his school are deleted; subject 3, with the
    // same code at 2414, stays.
    const bool deleted[] = {true, false, true, false, true};
    for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(subjectsNow[k].deleted, deleted[k]) << k;
}

TEST_F(EditCycle, DeletingTheOnlyTeacherEmptiesListAndForm)
{
    // Only ALBU MARIA is registered; deleting her also removes her one subject, which leaves four
    // in discipline.
    records("cadre", {threeTeachers()[1]});
    open();
    prompter->answerYesNo(true);
    frmcad.DEL();
    EXPECT_EQ(selected(), 0);
    EXPECT_EQ(*state.VRECNO, 0);
    EXPECT_EQ(*state.VCNP, "");
    EXPECT_EQ(text("Txtnume"), "");
    EXPECT_EQ(text("Txtcnp"), "");
    EXPECT_EQ(number("Txtnorma"), 0);

    // With the list empty there is nothing to edit or delete.
    prompter->clear();
    // On an empty list EDIT does not enter edit mode and DEL asks nothing.
    frmcad.EDIT();
    EXPECT_FALSE(editing());
    frmcad.DEL();
    EXPECT_TRUE(prompter->shown().empty());
    close();
    EXPECT_TRUE(read("cadre").empty());
    EXPECT_EQ(read("discipline").size(), 4u);
}

}  // namespace

namespace {

using DemoRegister = stafftest::StaffTest;

TEST_F(DemoRegister, EveryTeacherOfTheDemoRegisterIsListedAndEditable)
{
    useDemoRegister();
    // The live record count of the demo register must equal the rows the list shows.
    const std::size_t teachers = live("cadre").size();
    open();
    auto* list = static_cast<QTableView*>(widget(control("brnume")));
    EXPECT_EQ(static_cast<std::size_t>(list->model()->rowCount()), teachers);
    const std::string first = list->model()->index(0, 0).data().toString().toStdString();
    EXPECT_EQ(text("Txtnume"), first);

    // Saving a teacher unchanged keeps every field he had: every stored
    // value is found again in its list. The one code the demo register holds
    // wrong on purpose is kept when asked.
    prompter->answerYesNo(true);
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        list->selectRow(row);
        const long recno = selected();
        // Indexing by recno - 1 takes the record's position in the table from its record number.
        const Stored before = openTable("cadre")[static_cast<std::size_t>(recno - 1)];
        frmcad.EDIT();
        frmcad.SAVE();
        const Stored after = openTable("cadre")[static_cast<std::size_t>(recno - 1)];
        for (const auto& [field, value] : before.fields) {
            // INTRODUS is skipped because SAVE stamps it with today's date, as the tests above
            // check.
            if (field != "INTRODUS") {
                EXPECT_EQ(after.fields.at(field), value) << field << " of record " << recno;
            }
        }
    }
    // Over the whole register only one question appears: the demo register's single invalid code,
    // kept by the Yes set before the loop.
    EXPECT_EQ(shown(), std::vector<std::string>{"MsgNoYes|Atentie|Codul numeric personal 6020814352892 "
                                                "nu este valid (cifra de control trebuie sa fie 1). Salvati totusi?"});
    close();
}

}  // namespace
