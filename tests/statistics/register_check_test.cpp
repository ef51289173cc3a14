// The register check's findings over a register held in memory: what each
// finding says, that no text contradicts itself, and their order.
#include <gtest/gtest.h>

#include <functional>

#include "runtime/cnp.h"
#include "runtime/cp1250.h"
#include "statistics/register_check.h"

namespace {

using statistics::Teacher;

// The check's date of today; every age below is worked out against 23/09/2026.
const runtime::Date kToday{2026, 9, 23};

// A valid code: sex and century digit, birth date YYMMDD, county 35, serial 004.
std::string code(char first, const std::string& birth)
{
    // Six birth digits plus "35004" give 12 digits; the control digit then makes the 13th.
    std::string cnp = std::string(1, first) + birth + "35004";
    return cnp + std::to_string(runtime::cnpControlDigit(cnp));
}

// A teacher with nothing wrong, born 1980, at school 2304 of the network.
Teacher clean(const std::string& name, const std::string& cnp = code('1', "800315"))
{
    // Born 1980, the teacher is 46 on kToday, and 46 - 16 = 30 leaves room for 10 years of
    // seniority. Total hours equal subject hours and the norm, so no finding arises.
    Teacher t;
    t.recno = 1;
    t.codsc = 2304;
    t.nume = runtime::cp1250FromUtf8(name);
    t.cnp = cnp;
    t.nroren = 18;
    t.totalore = t.subjectHours = 18;
    t.subjects = 4;
    t.vechime = t.vechimei = t.vechimeu = 10;
    return t;
}

statistics::Register withNetwork(std::vector<Teacher> teachers)
{
    statistics::Register reg;
    reg.network = {{2304, "COLEGIUL A"}, {2414, "SCOALA B"}};
    long recno = 0;
    // Record numbers are reset to 1, 2, ... in list order, replacing the 1 set in clean.
    for (Teacher& t : teachers) t.recno = ++recno;
    reg.teachers = std::move(teachers);
    return reg;
}

std::vector<std::string> textsOf(const std::vector<statistics::Problem>& problems)
{
    std::vector<std::string> texts;
    for (const auto& p : problems) texts.push_back(p.text);
    return texts;
}

TEST(RegisterCheck, EachFindingSaysWhatIsWrongWithoutContradictingItself)
{
    const struct {
        const char* what;
        std::function<void(Teacher&)> change;
        std::vector<std::string> texts;
    } cases[] = {
        {"clean", [](Teacher&) {}, {}},
        {"empty name", [](Teacher& t) { t.nume.clear(); }, {"Lipseste numele"}},
        {"under 16 by the code, no seniority",
         [](Teacher& t) {
             // A first digit of 5 gives 2012; born 01/01/2012, the teacher is 14 on 23/09/2026.
             t.cnp = code('5', "120101");
             t.vechime = t.vechimei = t.vechimeu = 0;
         },
         {"Dupa codul numeric personal are 14 ani, sub 16 ani (data nasterii 01/01/2012)"}},
        {"15 today, a day before 16",
         [](Teacher& t) {
             // Born 24/09/2010, the teacher turns 16 the day after today, so is still 15.
             t.cnp = code('6', "100924");
             t.vechime = t.vechimei = t.vechimeu = 0;
         },
         {"Dupa codul numeric personal are 15 ani, sub 16 ani (data nasterii 24/09/2010)"}},
        {"16 today, no seniority",
         [](Teacher& t) {
             // Exactly 16 today gives no finding: the age rule is strictly "under 16".
             t.cnp = code('6', "100923");
             t.vechime = t.vechimei = t.vechimeu = 0;
         },
         {}},
        {"seniority a cent above age less 16",
         [](Teacher& t) {
             // Born 23/09/2006, the teacher is 20 today, so 20 - 16 = 4 years is the most
             // seniority allowed; 4.01 exceeds it, while the other two stay at 4.
             t.cnp = code('5', "060923");  // 20 today
             t.vechime = 4.01;
             t.vechimei = t.vechimeu = 4;
         },
         {"Vechimea totala (4.01) este mai mare decat varsta minus 16 ani (4)"}},
        {"seniority equal to age less 16",
         [](Teacher& t) {
             t.cnp = code('5', "060923");
             t.vechime = t.vechimei = t.vechimeu = 4;
         },
         {}},
        {"total and subjects equal once shown to the cent",
         [](Teacher& t) { t.subjectHours = 4.1 + 4.1 + 4.1 + 5.7; },
         {}},
        {"no school code", [](Teacher& t) { t.codsc = 0; }, {"Lipseste codul unitatii"}},
        {"school outside the network", [](Teacher& t) { t.codsc = 9999; },
         {"Unitatea 9999 nu este in reteaua scolara"}},
        {"norm 0 with hours", [](Teacher& t) { t.nroren = 0; }, {"Norma 0 cu 18.00 ore predate"}},
    };
    for (const auto& c : cases) {
        Teacher t = clean("POPA ION");
        c.change(t);
        // Each case starts from a fresh clean teacher and uses a limit of 8 hours.
        EXPECT_EQ(textsOf(statistics::checkRegister(withNetwork({t}), {8, kToday})), c.texts) << c.what;
    }
}

TEST(RegisterCheck, TheLimitIsComparedAsShown)
{
    // 8.00 hours above the norm.
    Teacher t = clean("POPA ION");
    // 26 hours on a norm of 18 gives 8.00 above the norm.
    t.totalore = t.subjectHours = 26;
    const struct {
        double limit;
        std::vector<std::string> texts;
    } cases[] = {{8.004, {}}, {7.996, {}}, {7.99, {"8.00 ore peste norma, limita este 7.99"}}};
    for (const auto& c : cases)
        EXPECT_EQ(textsOf(statistics::checkRegister(withNetwork({t}), {c.limit, kToday})), c.texts) << c.limit;
}

TEST(RegisterCheck, AnEmptyNameAndASubjectOfAnotherSchoolAreNamedAsSuch)
{
    const std::string cnp = code('2', "790707");
    Teacher here = clean("ENE MARIA", cnp);
    Teacher there = clean("", cnp);
    there.codsc = 2414;
    statistics::Register reg = withNetwork({here, there});
    // A subject at school 2500 for a code that the register holds only at 2304 and 2414. Below it,
    // a subject with an empty name for a code that is in no cadre record.
    reg.orphans.push_back({7, 2500, "ENE MARIA", cnp, "FIZICA", "9A", 3});
    reg.orphans.push_back({8, 2304, "GHITA RADU", code('1', "851201"), "", "", 2});

    std::vector<std::string> got;
    for (const auto& p : statistics::checkRegister(reg, {8, kToday}))
        got.push_back(runtime::utf8FromCp1250(p.nume) + ": " + p.text);
    // Findings come by school, 2304, 2414 and then 2500, and by name within a school.
    EXPECT_EQ(got, (std::vector<std::string>{
                       "ENE MARIA: Acelasi cod numeric la unitatea 2414 fara nume",
                       "GHITA RADU: Disciplina necompletata, 2.00 ore: cadrul didactic nu este in registru",
                       ": Lipseste numele",
                       ": Acelasi cod numeric la unitatea 2304 cu numele ENE MARIA",
                       "ENE MARIA: Disciplina FIZICA, clasa 9A, 3.00 ore: cadrul didactic este doar la unitatile "
                       "2304, 2414",
                   }));
}

TEST(RegisterCheck, FindingsOfASchoolFollowTheRomanianOrderOfNames)
{
    std::vector<Teacher> teachers;
    // Every code is empty, so each teacher gets exactly one finding, which puts one name per
    // teacher in the list.
    for (const char* name : {"ZAHARIA ANA", "ŢEPEŞ DAN", "ŞERBAN IOAN", "TUDOR ION", "BĂLAN RADU", "SAVA ION",
                             "BOGDAN ION", "ÎNCEU ANA", "IONESCU ANA"})
        teachers.push_back(clean(name, ""));
    std::vector<std::string> names;
    for (const auto& p : statistics::checkRegister(withNetwork(teachers), {8, kToday}))
        names.push_back(runtime::utf8FromCp1250(p.nume));
    // Ă comes after A, Î after I, Ş after S and Ţ after T. Names go to CP1250 in clean and back to
    // UTF-8 here.
    EXPECT_EQ(names, (std::vector<std::string>{"BĂLAN RADU", "BOGDAN ION", "IONESCU ANA", "ÎNCEU ANA", "SAVA ION",
                                               "ŞERBAN IOAN", "TUDOR ION", "ŢEPEŞ DAN", "ZAHARIA ANA"}));
}

}  // namespace
