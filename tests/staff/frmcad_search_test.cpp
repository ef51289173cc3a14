// The duplicate check of the code, the search by name, and how stored values
// find their places in the drop-down lists.
#include <QApplication>
#include <QComboBox>
#include <QTest>

#include "staff_fixture.h"

namespace {

using namespace stafftest;

class Searches : public StaffTest {
protected:
    // Leaves the code box for the name box, as the user would.
    void leaveCode()
    {
        widget(control("Txtcnp"))->setFocus();
        widget(control("Txtnume"))->setFocus();
    }

    std::string warning(const std::string& school, const std::string& code, const std::string& storedName)
    {
        return "MsgExclamation|Codnumeric existent !|La unitatea " + school + "\n\rCodul numeric " + code +
               " este trecut la " + storedName +
               "\n\rAbandonati introducerea datelor prin stergerea cnp-ului si verificati corectitudinea "
               "datelor.\n\rUn cadru didactic la aceeasi unitate se poate introduce o singura data.";
    }

    static std::string padded(std::string name) { return name + std::string(40 - name.size(), ' '); }
};

TEST_F(Searches, DuplicateCodeWarnsOnlyAtTheSameSchool)
{
    open();
    frmcad.NEW();
    control("CboRetea").SetValue(2);  // LICEUL DE ARTE, POPESCU ION's school
    widget(control("Txtcnp"))->setFocus();
    QTest::keyClicks(widget(control("Txtcnp")), kPopescuCnp);
    widget(control("Txtnume"))->setFocus();
    EXPECT_EQ(shown(), std::vector<std::string>{warning("LICEUL DE ARTE VALDORA", kPopescuCnp, padded("POPESCU ION"))});
    EXPECT_TRUE(widget(control("Txtcnp"))->hasFocus());
    EXPECT_EQ(ws.RECNO(), 4);  // back on the new record

    // Leaving the school list checks the pair as well.
    frmcad.CANCEL();
    frmcad.NEW();
    control("CboRetea").SetValue(2);
    control("Txtcnp").SetValue(kPopescuCnp);
    prompter->clear();
    widget(control("CboRetea"))->setFocus();
    widget(control("Txtnume"))->setFocus();
    EXPECT_EQ(prompter->shown().size(), 1u);
    EXPECT_TRUE(widget(control("Txtcnp"))->hasFocus());

    prompter->clear();
    control("CboRetea").SetValue(1);
    leaveCode();
    widget(control("CboRetea"))->setFocus();
    widget(control("Txtnume"))->setFocus();
    EXPECT_TRUE(prompter->shown().empty());
}

TEST_F(Searches, OnlyTheFirstMatchInNameOrderIsLookedAt)
{
    std::vector<Record> teachers = threeTeachers();
    teachers[2]["CNP"] = kAlbuCnp;  // MARIN DAN: ALBU MARIA's code at her school
    teachers[2]["CODSC"] = "2414";
    records("cadre", teachers);
    open();

    frmcad.EDIT();  // ALBU MARIA, the first match herself
    leaveCode();
    EXPECT_TRUE(prompter->shown().empty());
    frmcad.CANCEL();

    control("brnume").SetValue(3);
    frmcad.EDIT();
    // Edit mode begins in the school list: leaving it warns, and so does
    // leaving the code box afterwards.
    leaveCode();
    const std::string twice = warning("SCOALA GIMNAZIALA NR. 1 VALDORA", kAlbuCnp, padded("ALBU MARIA"));
    EXPECT_EQ(shown(), (std::vector<std::string>{twice, twice}));
    EXPECT_EQ(ws.RECNO(), 3);
}

TEST_F(Searches, TheCodeCheckFollowsCodesChangedAndTeachersDeletedWhileTheWindowIsOpen)
{
    open();
    // ALBU MARIA takes MARIN DAN's code, which is hers alone at her school.
    control("brnume").SetValue(2);
    frmcad.EDIT();
    type("Txtcnp", kMarinCnp);
    frmcad.SAVE();
    ASSERT_FALSE(editing());
    prompter->clear();

    const auto check = [this](const char* code) {
        prompter->clear();
        control("CboRetea").SetValue(1);  // SCOALA GIMNAZIALA NR. 1, ALBU MARIA's school
        control("Txtcnp").SetValue(code);
        leaveCode();
        return shown();
    };
    frmcad.NEW();
    EXPECT_EQ(check(kAlbuCnp), std::vector<std::string>{});  // her old code is free
    EXPECT_EQ(check(kMarinCnp),
              std::vector<std::string>{warning("SCOALA GIMNAZIALA NR. 1 VALDORA", kMarinCnp, padded("ALBU MARIA"))});
    frmcad.CANCEL();

    control("brnume").SetValue(2);
    prompter->answerYesNo(true);
    frmcad.DEL();
    frmcad.NEW();
    EXPECT_EQ(check(kMarinCnp), std::vector<std::string>{});  // she is deleted
    frmcad.CANCEL();
}

TEST_F(Searches, SearchByTheBeginningOfTheName)
{
    records("cadre", {threeTeachers()[0], threeTeachers()[1], threeTeachers()[2],
                      {{"NUME", "\xAA" "ERBAN ANA"}, {"CNP", "2900101123459"}, {"CODSC", "2414"}},
                      {{"NUME", "\xBA" "ERBAN ION"}, {"CNP", "1900101123457"}, {"CODSC", "2414"}},
                      {{"NUME", "POP ANA"}, {"CNP", "2910101123457"}, {"CODSC", "2414"}},
                      {{"NUME", "  STAN VLAD"}, {"CNP", "1920101123457"}, {"CODSC", "2414"}}});
    struct Case {
        const char* typed;
        long found;  // 0: not found
    };
    const Case cases[] = {
        {"  pop ", 6},       // POP ANA comes before POPESCU ION
        {"popescu", 1},
        {"m", 3},
        {"\xBA" "er", 4},   // letters in any case, with or without their marks
        {"\xAA" "er", 4},
        {"serb", 4},
        {"SERBAN I", 5},
        {"stan", 7},         // the name's leading blanks passed over
        {"st", 7},
        {"POPESCU IONEL", 0},
        {"zz", 0},
    };
    open();
    for (const Case& c : cases) {
        control("brnume").SetValue(2);
        prompter->clear();
        prompter->answerInput(c.typed);
        QTest::mouseClick(widget(control("Btcaut")), Qt::LeftButton);
        if (c.found) {
            EXPECT_EQ(selected(), c.found) << c.typed;
            EXPECT_EQ(*state.VRECNO, c.found) << c.typed;
            EXPECT_EQ(shown(), std::vector<std::string>{"InputBox|Cautare dupa nume|Introduceti cat cunoasteti din nume:"});
        } else {
            EXPECT_EQ(selected(), 2) << c.typed;
            EXPECT_EQ(ws.RECNO(), 2) << c.typed;
            ASSERT_EQ(prompter->shown().size(), 2u) << c.typed;
            EXPECT_EQ(shown()[1], "MsgExclamation||Textul nu a fost gasit");
        }
    }

    prompter->clear();
    frmcad.CAUTA();  // Cancel: nothing happens
    EXPECT_EQ(prompter->shown().size(), 1u);
    EXPECT_EQ(selected(), 2);
}

TEST_F(Searches, StoredValuesMapToListPlacesByExactComparison)
{
    // 170 posts: the 165th is listed but never mapped back. Three denomination
    // approvals for ten places: a blank value matches place 4, which no record has.
    std::vector<Record> posts;
    for (int k = 1; k <= 170; ++k) posts.push_back({{"POST", "POST " + std::to_string(k)}});
    records("profil", posts);
    records("avculte", {{{"TIPCULT", "FARA AVIZ"}}, {{"TIPCULT", "ORTODOX"}}, {{"TIPCULT", "BAPTIST"}}});
    std::vector<Record> teachers = threeTeachers();
    teachers[0]["POSTUL"] = "POST 165";
    teachers[0]["CULTE"] = "";
    teachers[1]["POSTUL"] = "POST 7";
    teachers[2]["POSTUL"] = "POST 7 ";  // trailing blanks count only up to the width: the same text
    teachers[2]["CULTE"] = "ortodox";
    records("cadre", teachers);
    open();

    EXPECT_EQ(frmcad.APOST.size(), 160u);
    EXPECT_EQ(frmcad.AAVCULTE.find(runtime::Value(std::string(20, ' '))), 4u);
    EXPECT_EQ(control("CboPost").DisplayValue(), "POST 7");  // ALBU MARIA
    EXPECT_EQ(control("CboavizC").DisplayValue(), "FARA AVIZ");
    control("brnume").SetValue(3);  // MARIN DAN: "ortodox" is not ORTODOX, so no choice
    EXPECT_EQ(control("CboPost").DisplayValue(), "POST 7");
    EXPECT_EQ(control("CboavizC").DisplayValue(), "");
    control("brnume").SetValue(1);  // POPESCU ION
    EXPECT_EQ(static_cast<QComboBox*>(widget(control("CboPost")))->count(), 170);
    EXPECT_EQ(control("CboPost").DisplayValue(), "");  // POST 165 has no place
    EXPECT_EQ(control("CboavizC").DisplayValue(), "BAPTIST");  // place 4: the last item

    frmcad.EDIT();
    frmcad.SAVE();  // a post must be chosen
    EXPECT_EQ(shown(), std::vector<std::string>{"MsgStop|Atentie|Lipseste: Denumire postului."});
    control("CboPost").SetValue(165);
    frmcad.SAVE();  // stores what the lists show
    control("brnume").SetValue(3);
    frmcad.EDIT();
    frmcad.SAVE();  // a list without a choice leaves its field as stored
    close();
    const Stored popescu = read("cadre")[0];
    EXPECT_EQ(popescu.text("POSTUL"), "POST 165");
    EXPECT_EQ(popescu.text("CULTE"), "BAPTIST");
    EXPECT_EQ(read("cadre")[2].text("CULTE"), "ortodox");
}

TEST_F(Searches, MoreThanFourHundredSchoolsAreAllInTheSchoolList)
{
    std::vector<Record> schools;
    for (int k = 1; k <= 401; ++k)
        schools.push_back({{"DENSC", "SCOALA " + std::to_string(k)}, {"CODSC", std::to_string(5000 + k)}});
    records("retea", schools);
    std::vector<Record> teachers = threeTeachers();
    teachers[1]["CODSC"] = "5401";
    records("cadre", teachers);
    open();
    EXPECT_EQ(frmcad.ARETEA.size(), 401u);
    EXPECT_EQ(control("CboRetea").DisplayValue(), "SCOALA 401");
    EXPECT_EQ(control("CboRetea").Value(), toolkit::Datum(5401));
}

}  // namespace
