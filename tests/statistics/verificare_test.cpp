// The register check end to end: a small register holding one record of each
// problem and one clean teacher, checked, printed through the report engine
// and read back from the PDF.
#include <gtest/gtest.h>

#include <algorithm>

#include "check_fixture.h"
#include "statistics/verificare.h"

namespace {

namespace fs = std::filesystem;
using statstest::RegisterTest;

// The printed lines without the page headers: from "Pag." down to the
// header's group line, which is kept on the first page only (it opens the
// first group there and repeats the current one on later pages).
std::vector<std::string> bodyLines(const std::vector<std::string>& lines)
{
    std::vector<std::string> body;
    bool inHeader = false;
    int pages = 0;
    for (const std::string& line : lines) {
        // A line starting with "Pag." opens a page header; everything up to the group line is
        // skipped.
        if (line.rfind("Pag.", 0) == 0) {
            inHeader = true;
            ++pages;
            continue;
        }
        if (inHeader) {
            if (line.rfind("** Unitatea **", 0) != 0) continue;
            inHeader = false;
            // On later pages the group line repeats the current school, so only the first page's
            // copy is kept; otherwise a school would appear twice.
            if (pages > 1) continue;
        }
        body.push_back(line);
    }
    return body;
}

using VerificareTest = RegisterTest;

TEST_F(VerificareTest, PrintsEveryProblemBySchoolAndNameThenTheCountOfEachKind)
{
    smallRegister();
    // An empty answer takes the default limit of 8 hours.
    prompter->answerInput("");  // the default limit of 8 hours
    const fs::path pdf = folder / "verific.pdf";
    // The preview is set up to be saved before VERIFICARE prints.
    saveThePreview(pdf);
    statistics::VERIFICARE(ws, printer());

    EXPECT_EQ(shown().front(), "InputBox|Verificarea registrului|Ore peste norma admise (implicit 8):");
    // Area 0 for each table means none stays open after the check.
    EXPECT_EQ(ws.areaOf("verific"), 0);
    EXPECT_EQ(ws.areaOf("cadre"), 0);
    EXPECT_EQ(ws.areaOf("discipline"), 0);
    EXPECT_EQ(ws.areaOf("retea"), 0);

    const std::vector<std::string> lines = pdfLines(pdf);
    const std::vector<std::string> body = bodyLines(lines);
    // ZAHARIA STERS and ALBU ION's deleted subject are absent, and ALBU ION has no problem. The 13
    // lines listed under the schools match "Total: 13", with ENE MARIA's two records counted once
    // each.
    const std::vector<std::string> expected = {
        "** Unitatea ** 2304 COLEGIUL A",
        "BARBU ANA Lipseste codul numeric personal",
        "CAZAN DAN 1800202350031 Cod numeric personal invalid (cifra de control trebuie sa fie 0)",
        "DOBRE ION 1681111350041 Acelasi cod numeric la unitatea 2414 cu numele DOBRE IOAN",
        "FLOREA VLAD 2810404350068 Total ore 20.00, dar disciplinele insumeaza 18.00",
        "MUNTEANU ION 1690909350124 Anul gradului didactic (2030) este in viitor",
        "** Unitatea ** 2414 SCOALA B",
        "DOBRE IOAN 1681111350041 Acelasi cod numeric la unitatea 2304 cu numele DOBRE ION",
        "ENE MARIA 2790707350058 Codul numeric apare de 2 ori la aceeasi unitate",
        "ENE MARIA 2790707350058 Codul numeric apare de 2 ori la aceeasi unitate",
        "GHITA RADU 1851201350072 Disciplina FIZICA, clasa 9A, 3.00 ore: cadrul didactic nu este in registru",
        "IANCU TOMA 1900505350095 10.00 ore peste norma, limita este 8.00",
        "JITARU EMILIA 2830303350105 Norma 0 cu 4.00 ore predate",
        "LUCA PAUL 1771010350115 Vechimea la unitate (12.00) este mai mare decat vechimea in invatamant (10.00)",
        "** Unitatea ** 9999 SCOALA DESFIINTATA",
        "HAGI LIA 2760809350087 Unitatea 9999 nu este in reteaua scolara",
        "** Unitatea ** Numarul problemelor, pe tipuri",
        "Cod numeric personal lipsa: 1",
        "Cod numeric personal invalid: 1",
        "Acelasi cod numeric la alta unitate cu alt nume: 2",
        "Acelasi cod numeric de doua ori la aceeasi unitate: 2",
        "Total ore diferit de suma orelor disciplinelor: 1",
        "Discipline fara cadru didactic in registru: 1",
        "Unitate care nu este in reteaua scolara: 1",
        "Ore peste norma dincolo de limita: 1",
        "Norma 0 cu ore predate: 1",
        "Vechime imposibila: 1",
        "An de grad, curs sau diploma imposibil: 1",
        "Total: 13",
    };
    EXPECT_EQ(body, expected) << ::testing::PrintToString(lines);
    // The first line of the PDF carries the report heading.
    EXPECT_NE(lines.front().find("INSPECTORATUL SCOLAR AL JUDETULUI VALDORA"), std::string::npos) << lines.front();
}

TEST_F(VerificareTest, TheLimitDecidesWhichHoursAboveTheNormAreAProblem)
{
    smallRegister();
    const struct {
        const char* typed;
        bool reported;  // IANCU TOMA: 10 hours above the norm
    } cases[] = {{"10", false}, {"9,5", true}, {" 9.99 ", true}, {"0", true}};
    for (const auto& c : cases) {
        prompter->clear();
        prompter->answerInput(c.typed);
        // No printer is passed; the verific table is still filled and is read directly.
        statistics::VERIFICARE(ws, {});
        bool found = false;
        for (const windowtest::Stored& line : read("verific"))
            found = found || line.text("NUME") == "IANCU TOMA";
        EXPECT_EQ(found, c.reported) << c.typed;
    }
}

TEST_F(VerificareTest, ALimitThatIsNoNumberIsRefusedBeforeAnyTableOpens)
{
    smallRegister();
    // Words, units, a sign, an exponent and 1000 are all refused.
    for (const char* typed : {"opt", "8 ore", "-1", "1e3", "1000"}) {
        prompter->clear();
        prompter->answerInput(typed);
        statistics::VERIFICARE(ws, {});
        EXPECT_EQ(shown().back(), "MsgStop|Atentie !|Limita trebuie sa fie un numar de ore, de exemplu 8 sau 7.5.")
            << typed;
        // The refusal comes before cadre opens, and the verific table stays empty.
        EXPECT_EQ(ws.areaOf("cadre"), 0);
        EXPECT_TRUE(read("verific").empty()) << typed;
    }
}

TEST_F(VerificareTest, ARegisterWithoutProblemsIsToldInOneLineAndNothingPrints)
{
    records("retea", {{{"DENSC", "COLEGIUL A"}, {"CODSC", "2304"}}});
    // The only teacher has no subjects and no TOTALORE, so nothing is reported.
    records("cadre", {{{"NUME", "ALBU ION"}, {"CNP", "1700315350015"}, {"CODSC", "2304"}, {"NROREN", "18"}}});
    records("discipline", {});
    bool printed = false;
    // The callback only records whether a print was asked for.
    statistics::VERIFICARE(ws, [&](const std::string&) { printed = true; });
    EXPECT_FALSE(printed);
    EXPECT_EQ(shown().back(), "MsgInfo|Verificarea registrului|Verificarea registrului nu a gasit nicio problema.");
    EXPECT_EQ(ws.areaOf("cadre"), 0);
}

}  // namespace
