// The staff window on a register as imports and older versions leave it: a
// teacher whose school is not in the network, one without a personal code,
// remarks that begin with blanks, stored values with no place in their list;
// and what the form takes in each mode.
#include <QApplication>
#include <QTest>

#include "staff_fixture.h"

namespace {

using namespace stafftest;

// POPESCU ION (1), ALBU MARIA (2), MARIN DAN (3) as usual, then IONESCU VLAD (4)
// of school 9999, which is not in the network, with a denomination approval
// that is not in its list, and VASILE ANA (5) without a code.
std::vector<Record> registerWithStrays()
{
    std::vector<Record> teachers = threeTeachers();
    teachers.push_back({{"CODSC", "9999"}, {"DENS", "SCOALA DESFIINTATA"}, {"POSTUL", "PROFESOR"},
                        {"NUME", "IONESCU VLAD"}, {"CNP", "1650303123451"}, {"NATIONALIT", "ROMANA"},
                        {"NIVELSTUD", "MASTER"}, {"MODINCAD", "TITULAR"}, {"NRINCADR", "DEC. 9/1990"},
                        {"GRADDID", "GRADUL I"}, {"CALIFICATI", "BINE"}, {"DEGREVAT", "FARA DEGREVARE"},
                        {"NROREN", "18"}, {"ALTERNATIV", "FARA AVIZ"}, {"CULTE", "MOZAIC"},
                        {"OBS", "  DETASAT LA ISJ"}, {"TOTALORE", "6"}});
    teachers.push_back({{"CODSC", "2414"}, {"DENS", "SCOALA GIMNAZIALA NR. 1 VALDORA"}, {"POSTUL", "INVATATOR"},
                        {"NUME", "VASILE ANA"}, {"NATIONALIT", "ROMANA"}, {"NIVELSTUD", "MASTER"},
                        {"MODINCAD", "TITULAR"}, {"NRINCADR", "DEC. 1/1980"}, {"GRADDID", "DEFINITIVAT"},
                        {"CALIFICATI", "BINE"}, {"DEGREVAT", "FARA DEGREVARE"}, {"NROREN", "18"},
                        {"ALTERNATIV", "FARA AVIZ"}, {"CULTE", "FARA AVIZ"}});
    return teachers;
}

class Register : public StaffTest {
protected:
    void SetUp() override
    {
        StaffTest::SetUp();
        records("cadre", registerWithStrays());
        std::vector<Record> taught = subjects();
        taught.push_back({{"CNP", "1650303123451"}, {"NUME", "IONESCU VLAD"}, {"DISCIPLINA", "ISTORIE"},
                          {"NRORE", "6"}, {"CLASA", "8A"}, {"CODSC", "9999"}});
        records("discipline", taught);
    }
};

TEST_F(Register, AStoredValueWithNoPlaceShowsNoChoiceAndTheSchoolMustBeChosen)
{
    open();
    control("brnume").SetValue(1);  // POPESCU ION: LICEUL DE ARTE, ORTODOX
    control("brnume").SetValue(4);  // IONESCU VLAD
    EXPECT_EQ(control("CboRetea").DisplayValue(), "");
    EXPECT_EQ(control("CboRetea").Value(), toolkit::Datum(0));
    EXPECT_EQ(control("CboavizC").DisplayValue(), "");
    EXPECT_EQ(control("CboPost").DisplayValue(), "PROFESOR");

    // An unchanged save asks for the school, as for any list left unchosen.
    frmcad.EDIT();
    EXPECT_EQ(control("CboRetea").DisplayValue(), "");
    frmcad.SAVE();
    EXPECT_EQ(shown(), std::vector<std::string>{"MsgStop|Atentie|Lipseste: Unitatea de provenienta."});
    EXPECT_TRUE(editing());

    // Once a school is chosen, his subjects follow him there.
    control("CboRetea").SetValue(2);
    frmcad.SAVE();
    EXPECT_FALSE(editing());
    close();
    const Stored ionescu = read("cadre")[3];
    EXPECT_EQ(ionescu.number("CODSC"), 2379);
    EXPECT_EQ(ionescu.text("DENS"), "LICEUL DE ARTE VALDORA");
    EXPECT_EQ(ionescu.text("CULTE"), "MOZAIC");  // a list without a choice leaves its field as stored
    const Stored history = read("discipline")[5];
    EXPECT_EQ(history.text("CNP"), "1650303123451");
    EXPECT_EQ(history.number("CODSC"), 2379);
    // The other teachers' subjects stay where they were.
    EXPECT_EQ(read("discipline")[0].number("CODSC"), 2379);
    EXPECT_EQ(read("discipline")[3].number("CODSC"), 2414);
}

TEST_F(Register, AbandonKeepsAnExistingTeacherWithoutACode)
{
    open();
    control("brnume").SetValue(5);  // VASILE ANA, no code
    frmcad.EDIT();
    type("Txtnume", "VASILE ANA MARIA");
    frmcad.CANCEL();
    EXPECT_FALSE(editing());
    EXPECT_EQ(selected(), 5);
    EXPECT_EQ(text("Txtnume"), "VASILE ANA");
    EXPECT_FALSE(state.ASTERS.value_or(false));
    close();
    const auto teachers = read("cadre");
    ASSERT_EQ(teachers.size(), 5u);
    EXPECT_FALSE(teachers[4].deleted);
    EXPECT_EQ(teachers[4].text("NUME"), "VASILE ANA");

    // What NEW appended is still removed by Abandon, also after a teacher
    // without a code was selected before.
    open();
    control("brnume").SetValue(5);
    frmcad.NEW();
    frmcad.CANCEL();
    EXPECT_TRUE(*state.ASTERS);
    close();
    EXPECT_EQ(read("cadre").size(), 5u);
}

TEST_F(Register, RemarksKeepTheirLeadingBlanksOnAnUnchangedSave)
{
    open();
    control("brnume").SetValue(4);
    EXPECT_EQ(text("edObs"), "  DETASAT LA ISJ");
    frmcad.EDIT();
    control("CboRetea").SetValue(1);
    frmcad.SAVE();
    close();
    EXPECT_EQ(runtime::textOf(read("cadre")[3].fields.at("OBS")).substr(0, 16), "  DETASAT LA ISJ");
}

TEST_F(Register, SpouseBoxAndReliefListTakeInputOnlyInEditModeAfterTheirCheckBoxChanges)
{
    open();
    control("brnume").SetValue(1);  // POPESCU ION: married, director
    EXPECT_EQ(text("TxtSot"), "MEDIC");
    EXPECT_EQ(control("Cbodeg").DisplayValue(), "DEGREVARE 1/2 NORMA");
    EXPECT_FALSE(control("TxtSot").Enabled());
    EXPECT_FALSE(control("Cbodeg").Enabled());

    frmcad.EDIT();
    EXPECT_FALSE(control("TxtSot").Enabled());
    EXPECT_FALSE(control("Cbodeg").Enabled());
    control("Pfrcad").SetValue(2);
    for (int click = 0; click < 2; ++click) QTest::mouseClick(widget(control("ChkCas")), Qt::LeftButton);
    EXPECT_TRUE(control("TxtSot").Enabled());
    control("Chkdi").SetValue(true);
    EXPECT_TRUE(control("Cbodeg").Enabled());

    frmcad.CANCEL();  // reloads a married director in browse mode
    EXPECT_FALSE(control("TxtSot").Enabled());
    EXPECT_FALSE(control("Cbodeg").Enabled());
}

TEST_F(Register, EditModeBeginsWithTheSchoolListFocused)
{
    open();
    for (const char* start : {"NEW", "EDIT"}) {
        control("Pfrcad").SetValue(2);
        control("brnume").SetFocus();
        if (std::string_view(start) == "NEW")
            QTest::mouseClick(widget(control("btnew")), Qt::LeftButton);
        else
            QTest::keyClick(widget(frmcad.window()), Qt::Key_M, Qt::AltModifier);
        ASSERT_TRUE(editing()) << start;
        EXPECT_EQ(control("Pfrcad").Value(), toolkit::Datum(1)) << start;
        EXPECT_EQ(QApplication::focusWidget(), widget(control("CboRetea"))) << start;
        frmcad.CANCEL();
    }
}

}  // namespace
