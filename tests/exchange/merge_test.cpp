// The county merge over small registers written by the tests: what the
// comparison reports for each school, the conflicts, the file sets it refuses,
// and the register checked record by record after each apply.
#include "merge_fixture.h"

#include "dbf_bytes.h"
#include "file_bytes.h"
#include "temp_folder.h"

#include "exchange/merge_apply.h"
#include "exchange/merge_plan.h"
#include "exchange/merge_read.h"
#include "exchange/merge_report.h"
#include "exchange/merge_summary.h"
#include "store/replace_together.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <random>
#include <set>

namespace fs = std::filesystem;
using namespace exchange::merge;
using namespace mergetest;

namespace {

// The register before every merge: three network schools; POPESCU ANA teaches
// at two of them under the same name.
const std::vector<Teacher> kRegister = {
    {2304, "1111111111111", "POPESCU ANA"}, {2304, "2222222222222", "IONESCU DAN"},
    {2304, "3333333333333", "STAN ION"},    {2414, "4444444444444", "RADU MARIA"},
    {2414, "1111111111111", "POPESCU ANA"}, {2379, "5555555555555", "DOBRE VLAD"},
};
// One subject per register teacher, six in all; POPESCU ANA's subject at 2414 is in class 5B, so
// her two MATEMATICA records differ by school and class.
const std::vector<Subject> kRegisterSubjects = {
    {2304, "1111111111111", "MATEMATICA"}, {2304, "2222222222222", "FIZICA"}, {2304, "3333333333333", "CHIMIE"},
    {2414, "4444444444444", "ISTORIE"},    {2414, "1111111111111", "MATEMATICA", "5B"},
    {2379, "5555555555555", "DESEN"},
};
// The network holds the register's three schools; the master list adds 2524, which lets tests add
// a school to the network from the master list, while 9999 (used below) is in neither.
const std::vector<School> kNetwork = {{2304, "COLEGIUL NATIONAL"}, {2414, "SCOALA NR. 1"}, {2379, "LICEUL DE ARTE"}};
const std::vector<School> kMaster = {{2304, "COLEGIUL NATIONAL"}, {2414, "SCOALA NR. 1"},
                                     {2379, "LICEUL DE ARTE"},    {2524, "GRADINITA NR. 1"}};

// School 2304 as it sends its file set: STAN ION left, MARIN ELENA came, and
// IONESCU DAN's norm changed.
const std::vector<Teacher> k2304 = {{2304, "1111111111111", "POPESCU ANA"},
                                    {2304, "2222222222222", "IONESCU DAN", "20.00"},
                                    {2304, "6666666666666", "MARIN ELENA"}};
// Against the register, FIZICA's hours go from 4.00 to 5.00, STAN ION's CHIMIE disappears and
// MARIN ELENA's CHIMIE is new, so 2304 keeps three subjects before and after.
const std::vector<Subject> k2304Subjects = {{2304, "1111111111111", "MATEMATICA"},
                                            {2304, "2222222222222", "FIZICA", "9A", "5.00"},
                                            {2304, "6666666666666", "CHIMIE"}};

// Takes the vector by value so the caller's copy keeps its order; uses the member-wise operator<
// above, the order the expected vectors need to match the sorted records the fixture's readers
// return.
template <class T>
std::vector<T> sorted(std::vector<T> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

// Drops every record of one school and keeps the others in their order; used to build the expected
// register once that school's records are replaced.
template <class T>
std::vector<T> without(const std::vector<T>& v, long school)
{
    std::vector<T> out;
    for (const T& x : v)
        if (x.school != school)
            out.push_back(x);
    return out;
}

// Appends without removing duplicates, then sorts, so the result can be compared directly with a
// sorted read of the working tables.
template <class T>
std::vector<T> joined(std::vector<T> a, const std::vector<T>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return sorted(a);
}

// Each test starts from the register, network and master list written into the working folder.
// compare fills layout_, sets_, view_, choices_ and plan_ in that order, and apply uses what the
// last compare left, so an apply must follow a compare over the same folders.
class Merge : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Written before every test, so a test that has already applied a merge calls writeTables
        // again to restore the register before its next round.
        writeTables(work(), kRegister, kRegisterSubjects);
        writeSchools(work(), kNetwork, kMaster);
    }

    // The working folder that holds the register; file set folders sit beside it under root_,
    // which lets a test hand the working folder itself in as a file set.
    fs::path work() const { return root_ / "lucru"; }
    // A file set folder with its two tables.
    fs::path fileSet(const std::string& name, const std::vector<Teacher>& teachers,
                     const std::vector<Subject>& subjects)
    {
        // The folder is made when missing; a second call with the same name writes its tables
        // again, which the tests use to alter a file set after it was compared.
        writeTables(root_ / name, teachers, subjects);
        return root_ / name;
    }
    // Moves both tables' modification times back, e.g. 48 hours, so that set reads as the older of
    // two sets that send the same school.
    void age(const fs::path& folder, int hours)
    {
        for (const char* file : {"cadre.dbf", "discipline.dbf"})
            fs::last_write_time(folder / file, fs::last_write_time(folder / file) - std::chrono::hours(hours));
    }

    // Reads and compares; the plan follows `choices` when given.
    void compare(const std::vector<fs::path>& folders, const Choices* choices = nullptr)
    {
        // A failed ASSERT in this void helper leaves only the helper, so the test continues with
        // whatever state was already set.
        std::string reason;
        // The layout is read from the working folder first because readFileSets takes it and
        // judges each set against it.
        ASSERT_TRUE(readLayout(work(), layout_, reason)) << reason;
        sets_ = readFileSets(folders, work(), layout_);
        // Cleared so a second compare in the same test does not build on the previous register
        // view.
        view_ = {};
        ASSERT_TRUE(readRegister(work(), sets_, view_, reason)) << reason;
        // The choices actually used are stored so a test can copy them, change one entry, and pass
        // them back to a later compare.
        choices_ = choices ? *choices : defaultChoices(view_, sets_);
        plan_ = makePlan(view_, sets_, choices_);
    }
    void apply()
    {
        std::string reason;
        // Takes the view, sets and plan of the last compare; a refusal prints its reason as the
        // failure message.
        ASSERT_TRUE(applyMerge(work(), view_, sets_, plan_, reason)) << reason;
    }
    // Texts of the plan's conflicts of one kind, in the plan's order, so tests can count them or
    // look for phrases in them.
    std::vector<std::string> conflicts(Conflict::Kind kind) const
    {
        std::vector<std::string> out;
        for (const Conflict& c : plan_.conflicts)
            if (c.kind == kind)
                out.push_back(c.text);
        return out;
    }
    const SchoolPlan& school(long code) const
    {
        // A null result records a failure but does not stop the test; the shared, default-built
        // static is returned instead, so the caller reads empty fields rather than dereferencing
        // null.
        const SchoolPlan* s = plan_.school(code);
        EXPECT_NE(s, nullptr) << code;
        static const SchoolPlan none;
        return s ? *s : none;
    }

    testsupport::TempFolder root_{"merge"};
    RegisterLayout layout_;
    std::vector<FileSet> sets_;
    RegisterView view_;
    Choices choices_;
    Plan plan_;
};

// Two sets: 2304 changes its own records, and 2524, on the master list but not in the network,
// arrives with one teacher.
TEST_F(Merge, EachSchoolOfTheFileSetsReplacesOnlyItsOwnRecords)
{
    const fs::path s2304 = fileSet("s2304", k2304, k2304Subjects);
    const fs::path s2524 = fileSet("s2524", {{2524, "7777777777777", "ENE RADU"}}, {{2524, "7777777777777", "JOC"}});
    compare({s2304, s2524});

    ASSERT_EQ(plan_.schools.size(), 2u);
    const SchoolPlan& a = school(2304);
    EXPECT_EQ(a.name, "COLEGIUL NATIONAL");
    // Read in order as: teachers now 3 (POPESCU, IONESCU, STAN), in 3, added MARIN, removed STAN,
    // changed IONESCU, subjects now 3 and in 3.
    EXPECT_EQ(std::vector<long>({a.teachersNow, a.teachersIn, a.added, a.removed, a.changed, a.subjectsNow,
                                 a.subjectsIn}),
              std::vector<long>({3, 3, 1, 1, 1, 3, 3}));
    // Keyed by teacher name, which is unique in this school, so each change can be looked up by
    // who it concerns.
    std::map<std::string, std::pair<TeacherChange::Kind, std::vector<FieldChange>>> changes;
    for (const TeacherChange& c : a.changes)
        changes[c.name] = {c.kind, c.fields};
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes["MARIN ELENA"].first, TeacherChange::Kind::Added);
    EXPECT_EQ(changes["STAN ION"].first, TeacherChange::Kind::Removed);
    ASSERT_EQ(changes["IONESCU DAN"].second.size(), 1u);
    // The norm change 18.00 to 20.00 is reported as a single field, NROREN, and no other field of
    // IONESCU DAN differs.
    EXPECT_EQ(changes["IONESCU DAN"].second[0].field, "NROREN");
    EXPECT_EQ(changes["IONESCU DAN"].second[0].before, "18.00");
    EXPECT_EQ(changes["IONESCU DAN"].second[0].after, "20.00");

    const SchoolPlan& b = school(2524);
    EXPECT_EQ(std::vector<long>({b.teachersNow, b.teachersIn, b.added, b.removed, b.changed}),
              std::vector<long>({0, 1, 1, 0, 0}));
    EXPECT_TRUE(b.addToNetwork);
    // Being outside the network but on the master list, 2524 gives one OutsideNetwork conflict and
    // is added by default.
    EXPECT_EQ(conflicts(Conflict::Kind::OutsideNetwork).size(), 1u);
    // Teachers after: 6 in the register, minus 2304's 3, plus its 3 sent, plus 2524's 1 gives 7;
    // the subjects come to 7 the same way.
    EXPECT_EQ(plan_.teachersAfter, 7);
    EXPECT_EQ(plan_.subjectsAfter, 7);
    EXPECT_FALSE(plan_.nothingToChange());

    apply();
    const std::vector<Teacher> merged = {{2524, "7777777777777", "ENE RADU"}};
    // The register afterwards is the other schools' records untouched plus exactly what each set
    // sent.
    EXPECT_EQ(readTeachers(work()), joined(joined(without(kRegister, 2304), k2304), merged));
    EXPECT_EQ(readSubjects(work()),
              joined(joined(without(kRegisterSubjects, 2304), k2304Subjects), {{2524, "7777777777777", "JOC"}}));
    EXPECT_EQ(sorted(readNetwork(work())), std::vector<long>({2304, 2379, 2414, 2524}));
    // Nothing of the replacement is left beside the tables.
    for (const auto& entry : fs::directory_iterator(work()))
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
}

// Sending 2379 exactly as the register holds it yields a plan with nothing to do, and both the
// question and the summary's last line say so.
TEST_F(Merge, AFileSetEqualToTheRegisterChangesNothing)
{
    // Dropping 2304 and 2414 leaves only DOBRE VLAD and his DESEN, identical to the register.
    compare({fileSet("s2379", without(without(kRegister, 2304), 2414), without(without(kRegisterSubjects, 2304), 2414))});
    EXPECT_TRUE(plan_.nothingToChange());
    EXPECT_EQ(applyQuestion(plan_), "Nu este nimic de schimbat.");
    EXPECT_EQ(summaryLines(plan_, sets_).back(), "Nu este nimic de schimbat.");

    // One subject's hours differ: the counts agree, the subjects do not.
    std::vector<Subject> subjects = {{2379, "5555555555555", "DESEN", "9A", "3.00"}};
    // Only the hours of DESEN differ (4.00 against 3.00); with one teacher and one subject on both
    // sides, subjectsDiffer is what marks the school as changed.
    compare({fileSet("s2379b", {{2379, "5555555555555", "DOBRE VLAD"}}, subjects)});
    EXPECT_FALSE(plan_.nothingToChange());
    EXPECT_TRUE(school(2379).subjectsDiffer);
}

// Each subject added, removed or changed is shown with its teacher, subject
// and class, a change with each field before and after, and counted in the
// school's row, the command's lines and the printout.
TEST_F(Merge, SubjectChangesAreShownOneByOne)
{
    // 2304's teachers are sent unchanged, so every difference below is in the subjects.
    const std::vector<Teacher> teachers = {kRegister[0], kRegister[1], kRegister[2]};
    // Same teacher and subject in another class, and other hours, are changes; STAN ION's BIOLOGIE
    // in place of CHIMIE is a different subject, hence one added and one removed.
    const std::vector<Subject> sent = {
        {2304, "1111111111111", "MATEMATICA", "XIIZ"},
        {2304, "2222222222222", "FIZICA", "9A", "5.00"},
        {2304, "3333333333333", "BIOLOGIE", "10B"},
    };
    compare({fileSet("s2304", teachers, sent)});
    const SchoolPlan& s = school(2304);
    EXPECT_EQ(std::vector<long>({s.added, s.removed, s.changed, s.subjectsAdded, s.subjectsRemoved, s.subjectsChanged}),
              std::vector<long>({0, 0, 0, 1, 1, 2}));
    std::vector<std::string> shown;
    for (const SubjectChange& c : s.subjectChanges)
        shown.push_back(changeText(c));
    // The expected texts list the two changes first, then the addition, then the removal.
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "Disciplina modificata: IONESCU DAN (2222222222222), FIZICA, clasa 9A: NRORE 4.00 -> 5.00",
                         "Disciplina modificata: POPESCU ANA (1111111111111), MATEMATICA, clasa XIIZ: CLASA 9A -> XIIZ",
                         "Disciplina adaugata: STAN ION (3333333333333), BIOLOGIE, clasa 10B",
                         "Disciplina eliminata: STAN ION (3333333333333), CHIMIE, clasa 9A",
                     }));
    const auto lines = summaryLines(plan_, sets_);
    // The school's summary row begins with its code and shows 1, 1 and 2 in the subject columns
    // just before the school's name.
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) { return l.rfind("  2304", 0) == 0 && l.find("             1            1             2  COLEGIUL") != std::string::npos; }),
              lines.end());
    // After the apply the register keeps 6 teachers, and its 6 subjects come from 3 replaced by 3.
    EXPECT_EQ(applyQuestion(plan_),
              "Se preia 1 scoala: 0 cadre adaugate, 0 eliminate, 0 modificate; 1 disciplina adaugata, 1 eliminata, "
              "2 modificate. Registrul va avea 6 cadre si 6 discipline. Se face mai intai o copie datata a tabelelor. "
              "Continuati?");
    // changeLines yields five lines for this plan.
    const auto changes = changeLines(plan_);
    EXPECT_EQ(changes.size(), 5u);
    bool printed = false;
    // The printout, built with 200 as its last argument, must contain the class change text
    // exactly as changeText gives it.
    for (const ReportLine& l : reportLines(plan_, sets_, 200))
        printed = printed || l.text == shown[1];
    EXPECT_TRUE(printed);
    apply();
    EXPECT_EQ(readSubjects(work()), joined(without(kRegisterSubjects, 2304), sent));

    // A teacher's subject taught in two classes, one class changed: one change.
    writeTables(work(), kRegister,
                joined(kRegisterSubjects, {{2379, "5555555555555", "DESEN", "10B"}}));
    // The register now holds DESEN in 9A and 10B for DOBRE VLAD; the set sends 11C and 10B, so 10B
    // pairs with 10B and only 9A to 11C remains, one change rather than two.
    compare({fileSet("s2379", {kRegister[5]},
                     {{2379, "5555555555555", "DESEN", "11C"}, {2379, "5555555555555", "DESEN", "10B"}})});
    const SchoolPlan& t = school(2379);
    ASSERT_EQ(t.subjectChanges.size(), 1u);
    EXPECT_EQ(changeText(t.subjectChanges[0]),
              "Disciplina modificata: DOBRE VLAD (5555555555555), DESEN, clasa 11C: CLASA 9A -> 11C");
}

TEST_F(Merge, TheSameSchoolInTwoFileSetsComesFromTheNewerUnlessTheUserChoosesTheOther)
{
    // Both sets send 2414; the first is made 48 hours older, and the newer one is passed first, so
    // it is set 0.
    const fs::path older = fileSet("vechi", {{2414, "4444444444444", "RADU MARIA"}}, {});
    const fs::path newer = fileSet("nou", {{2414, "8888888888888", "VASILE IOANA"}}, {});
    age(older, 48);
    compare({newer, older});
    ASSERT_EQ(conflicts(Conflict::Kind::SameSchool).size(), 1u);
    EXPECT_NE(conflicts(Conflict::Kind::SameSchool)[0].find("Se preia din " + newer.string()), std::string::npos);
    // By default the newer set, index 0, supplies the school, while both indices are listed as
    // offering it.
    EXPECT_EQ(school(2414).fileSet, 0);
    EXPECT_EQ(school(2414).offeredBy, std::vector<int>({0, 1}));

    // Starts from the default choices and points 2414 at the older set, index 1.
    Choices choice = choices_;
    choice.fileSetOf[2414] = 1;
    compare({newer, older}, &choice);
    EXPECT_EQ(school(2414).fileSet, 1);
    apply();
    EXPECT_EQ(readTeachers(work()), joined(without(kRegister, 2414), {{2414, "4444444444444", "RADU MARIA"}}));
    // Neither set sends subjects, so after the apply 2414 has none and only the other schools'
    // subjects remain.
    EXPECT_EQ(readSubjects(work()), sorted(without(kRegisterSubjects, 2414)));
}

// A school is replaced only by its own file set (more than half of the set's
// teachers are its own) or by the one the user chooses: a stray teacher of
// another school is a conflict naming that school, which keeps its records.
TEST_F(Merge, AFileSetReplacesOnlyItsOwnSchoolUnlessTheUserChooses)
{
    // Two of the three teachers belong to 2379, more than half, so the set is 2379's own; STRAIN
    // ION of 2414 is a stray.
    const std::vector<Teacher> sent = {kRegister[5], {2379, "5656565656565", "DOBRE ANA"},
                                       {2414, "9191919191919", "STRAIN ION"}};
    const std::vector<Subject> sentSubjects = {kRegisterSubjects[5], {2414, "9191919191919", "SPORT"}};
    const fs::path set = fileSet("s2379", sent, sentSubjects);
    compare({set});
    EXPECT_EQ(sets_[0].own, 2379);
    ASSERT_EQ(plan_.schools.size(), 1u);
    EXPECT_EQ(plan_.schools[0].code, 2379);
    // 2414 is kept and listed with its 2 current teachers, RADU MARIA and POPESCU ANA.
    ASSERT_EQ(plan_.kept.size(), 1u);
    EXPECT_EQ(plan_.kept[0].code, 2414);
    EXPECT_EQ(plan_.kept[0].teachersNow, 2);
    const auto other = conflicts(Conflict::Kind::OtherSchool);
    ASSERT_EQ(other.size(), 1u);
    EXPECT_NE(other[0].find("contine si 1 cadru si 1 disciplina ale scolii: Scoala 2414 (SCOALA NR. 1)"),
              std::string::npos)
        << other[0];
    EXPECT_NE(other[0].find("isi pastreaza inregistrarile"), std::string::npos) << other[0];
    // 2379 grows from 1 teacher to 2 while the stray is not taken, so the register ends with 6 +
    // 1.
    EXPECT_EQ(plan_.teachersAfter, static_cast<long>(kRegister.size()) + 1);
    apply();
    std::vector<Teacher> expected = joined(without(kRegister, 2379), {sent[0], sent[1]});
    EXPECT_EQ(readTeachers(work()), expected);
    EXPECT_EQ(readSubjects(work()), joined(without(kRegisterSubjects, 2379), {sentSubjects[0]}));

    // Chosen by the user, the stray records do replace the school.
    writeTables(work(), kRegister, kRegisterSubjects);
    // Choosing set 0 for 2414 makes its single stray teacher replace both of 2414's records.
    Choices take = choices_;
    take.fileSetOf[2414] = 0;
    compare({set}, &take);
    EXPECT_TRUE(plan_.kept.empty());
    EXPECT_NE(conflicts(Conflict::Kind::OtherSchool)[0].find("la alegerea utilizatorului"), std::string::npos);
    apply();
    EXPECT_EQ(readTeachers(work()), joined(without(without(kRegister, 2379), 2414), sent));

    // Its own older file set wins over a newer one of another school.
    writeTables(work(), kRegister, kRegisterSubjects);
    // 2414's own set is older, yet it is chosen over the newer set for which 2414 is a stray, and
    // no SameSchool conflict is raised.
    const fs::path own = fileSet("s2414", {kRegister[3]}, {kRegisterSubjects[3]});
    age(own, 48);
    compare({set, own});
    ASSERT_NE(plan_.school(2414), nullptr);
    EXPECT_EQ(plan_.school(2414)->fileSet, 1);
    EXPECT_TRUE(conflicts(Conflict::Kind::SameSchool).empty());
    EXPECT_NE(conflicts(Conflict::Kind::OtherSchool)[0].find("Scoala se preia din " + own.string()), std::string::npos);

    // No school has more than half of a set's teachers: the set is no school's own.
    compare({fileSet("jumatate", {kRegister[5], {2414, "9191919191919", "STRAIN ION"}}, {})});
    // Each school has exactly one of the two teachers, which is half and not more, so no school
    // owns the set, nothing is replaced and both are kept.
    EXPECT_EQ(sets_[0].own, 0);
    EXPECT_TRUE(plan_.schools.empty());
    EXPECT_EQ(plan_.kept.size(), 2u);
    EXPECT_TRUE(plan_.nothingToChange());
}

TEST_F(Merge, ATeacherAtTwoSchoolsUnderDifferingNamesIsShownAndBothAreKept)
{
    // 2414 sends POPESCU ANA under another name; 2304 keeps her as she was.
    // A name that agrees (as in the register before) is no conflict.
    const std::vector<Teacher> sent = {{2414, "4444444444444", "RADU MARIA"},
                                       {2414, "1111111111111", "POPESCU I. ANA"}};
    // CNP 1111111111111 is at 2304 as POPESCU ANA and now arrives for 2414 as POPESCU I. ANA; the
    // one SameCnp conflict names both, and the apply still takes the sent name at 2414.
    compare({fileSet("s2414", sent, {})});
    const auto found = conflicts(Conflict::Kind::SameCnp);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].find("POPESCU I. ANA la scoala 2414"), std::string::npos) << found[0];
    EXPECT_NE(found[0].find("POPESCU ANA la scoala 2304"), std::string::npos) << found[0];
    apply();
    EXPECT_EQ(readTeachers(work()), joined(without(kRegister, 2414), sent));

    // Two file sets coming in together disagree with each other.
    compare({fileSet("a", {{2524, "9999999999999", "LUNGU PAUL"}}, {}),
             fileSet("b", {{2379, "9999999999999", "LUNGU P. PAUL"}}, {})});
    // One CNP with two names across the sets of 2524 and 2379 gives a single conflict, though
    // neither name is in the register.
    EXPECT_EQ(conflicts(Conflict::Kind::SameCnp).size(), 1u);
}

TEST_F(Merge, SchoolsOutsideTheNetworkAreAddedFromTheMasterListOnlyWhenChosen)
{
    // 2524 is on the master list, 9999 on neither list.
    const fs::path known = fileSet("s2524", {{2524, "7777777777777", "ENE RADU"}}, {});
    const fs::path unknown = fileSet("s9999", {{9999, "7777777777778", "NECUNOSCUT ION"}}, {});
    Choices keep;
    keep.addToNetwork = false;
    // The first compare only supplies the default fileSetOf, which is copied into choices that
    // decline adding schools to the network.
    compare({known, unknown});
    keep.fileSetOf = choices_.fileSetOf;
    compare({known, unknown}, &keep);
    const auto outside = conflicts(Conflict::Kind::OutsideNetwork);
    // Both schools are reported as outside the network: 2524 as not added, 9999 as not even on the
    // master list.
    ASSERT_EQ(outside.size(), 2u);
    EXPECT_NE(outside[0].find("nu se adauga"), std::string::npos) << outside[0];
    EXPECT_NE(outside[1].find("nici in lista scolilor"), std::string::npos) << outside[1];
    apply();
    EXPECT_EQ(sorted(readNetwork(work())), std::vector<long>({2304, 2379, 2414}));
    // Declining the network addition leaves the network as it was, yet both schools' teachers
    // still enter the register.
    EXPECT_EQ(readTeachers(work()).size(), kRegister.size() + 2);

    compare({known, unknown});
    // With default choices only the school found on the master list is added to the network.
    EXPECT_TRUE(school(2524).addToNetwork);
    EXPECT_FALSE(school(9999).addToNetwork);
    apply();
    EXPECT_EQ(sorted(readNetwork(work())), std::vector<long>({2304, 2379, 2414, 2524}));
}

TEST_F(Merge, SubjectsWithoutTheirTeacherInTheFileSetAreListedAndKept)
{
    const std::vector<Subject> subjects = {{2379, "5555555555555", "DESEN"}, {2379, "1212121212121", "MUZICA"}};
    // MUZICA's CNP has no teacher in the set; it is reported once, naming subject and CNP, and is
    // still written with the set's other subject.
    compare({fileSet("s2379", {{2379, "5555555555555", "DOBRE VLAD"}}, subjects)});
    const auto orphans = conflicts(Conflict::Kind::OrphanSubject);
    ASSERT_EQ(orphans.size(), 1u);
    EXPECT_NE(orphans[0].find("MUZICA"), std::string::npos) << orphans[0];
    EXPECT_NE(orphans[0].find("1212121212121"), std::string::npos) << orphans[0];
    apply();
    EXPECT_EQ(readSubjects(work()), joined(without(kRegisterSubjects, 2379), subjects));
}

// A register may hold a CNP twice at one school: its records pair with the
// file set's records with that CNP in the files' order, the first with the
// first.
TEST_F(Merge, ACnpTwiceAtOneSchoolPairsInTheFilesOrder)
{
    // The register now holds DOBRE VLAD twice at 2379, the second with norm 20.00 against the
    // first's default 18.00.
    std::vector<Teacher> twice = kRegister;
    twice.push_back({2379, "5555555555555", "DOBRE VLAD", "20.00"});
    writeTables(work(), twice, kRegisterSubjects);
    const Teacher first{2379, "5555555555555", "DOBRE VLAD"};
    // Each case sends the first record unchanged and varies what follows it; counts are added,
    // removed and changed at 2379.
    const struct {
        const char* name;
        std::vector<Teacher> sent;
        std::vector<long> counts;  // added, removed, changed
        const char* after;         // NROREN of the changed teacher
    } cases[] = {
        {"the second changed", {first, {2379, "5555555555555", "DOBRE VLAD", "22.00"}}, {0, 0, 1}, "22.00"},
        {"the second gone", {first}, {0, 1, 0}, ""},
        {"a third come", {first, {2379, "5555555555555", "DOBRE VLAD", "20.00"}, first}, {1, 0, 0}, ""},
        {"both the same", {first, {2379, "5555555555555", "DOBRE VLAD", "20.00"}}, {0, 0, 0}, ""},
    };
    for (const auto& c : cases) {
        compare({fileSet(std::string("dublu-") + c.name, c.sent, {})});
        const SchoolPlan& s = school(2379);
        EXPECT_EQ(std::vector<long>({s.added, s.removed, s.changed}), c.counts) << c.name;
        // Any change must come from pairing the second register record (20.00) with the second
        // sent one; a change with another before value would mean records paired out of order.
        for (const TeacherChange& change : s.changes)
            if (change.kind == TeacherChange::Kind::Changed) {
                ASSERT_EQ(change.fields.size(), 1u) << c.name;
                EXPECT_EQ(change.fields[0].before, "20.00") << c.name;
                EXPECT_EQ(change.fields[0].after, c.after) << c.name;
            }
    }
}

// The apply reads the file sets again: one changed since the comparison stops
// it with the reason, and the register stays as it was, byte for byte.
TEST_F(Merge, AFileSetChangedSinceTheComparisonStopsTheApplyAndChangesNothing)
{
    // Register bytes taken before any round, to prove every refused apply leaves the tables
    // identical.
    const std::string cadre = testsupport::readFile(work() / "cadre.dbf");
    const std::string subjects = testsupport::readFile(work() / "discipline.dbf");
    std::vector<Teacher> renamed = k2304;
    renamed[2].name = "MARIN ELENA-IOANA";
    std::vector<Subject> moreSubjects = k2304Subjects;
    moreSubjects.push_back({2304, "6666666666666", "FIZICA"});
    // Each round rewrites the set, compares, alters the set in one way, then expects applyMerge to
    // refuse with a reason naming the folder.
    const struct {
        const char* name;
        std::function<void(const fs::path&)> change;
    } changes[] = {
        {"a teacher renamed", [&](const fs::path&) { fileSet("s2304", renamed, k2304Subjects); }},
        {"a subject added", [&](const fs::path&) { fileSet("s2304", k2304, moreSubjects); }},
        {"a teacher left", [&](const fs::path&) { fileSet("s2304", {k2304[0], k2304[1]}, k2304Subjects); }},
        {"cadre.dbf gone", [&](const fs::path& set) { fs::remove(set / "cadre.dbf"); }},
    };
    for (const auto& c : changes) {
        // Rewritten at the start of each round, so every comparison sees the original set,
        // including after cadre.dbf was removed.
        const fs::path set = fileSet("s2304", k2304, k2304Subjects);
        compare({set});
        c.change(set);
        std::string reason;
        EXPECT_FALSE(applyMerge(work(), view_, sets_, plan_, reason)) << c.name;
        EXPECT_EQ(reason, "Preluarea nu s-a efectuat: fisierele din " + set.string() +
                              " s-au schimbat de la comparare. Adaugati-le din nou.")
            << c.name;
        // The register tables must be identical byte for byte, and the loop below requires no
        // leftover names starting with a dot in the working folder.
        EXPECT_EQ(testsupport::readFile(work() / "cadre.dbf"), cadre) << c.name;
        EXPECT_EQ(testsupport::readFile(work() / "discipline.dbf"), subjects) << c.name;
        for (const auto& entry : fs::directory_iterator(work()))
            EXPECT_NE(entry.path().filename().string()[0], '.') << c.name << ": " << entry.path();
    }
}

// A damaged or foreign file set among good ones is refused with its reason and
// takes no part; the good one is merged all the same.
TEST_F(Merge, DamagedOrForeignFileSetsAreRefusedWithTheirReason)
{
    using storetest::Col;
    using storetest::Row;
    // A good set is written to obtain valid table bytes to copy and alter.
    const std::string goodCadre = testsupport::readFile(fileSet("model", {{2379, "1", "X"}}, {}) / "cadre.dbf");
    const std::string goodSubjects = testsupport::readFile(root_ / "model" / "discipline.dbf");
    struct Case {
        const char* name;
        std::string cadre;    // empty: no file
        std::string subjects;
        const char* reason;
    };
    // A good cadre.dbf with byte 4 altered; the case expects it to be refused as damaged.
    std::string wrongCount = goodCadre;
    wrongCount[4] = 9;
    // Each case names its folder, gives the two files' contents, and a phrase its refusal must
    // contain; the makeDbf tables vary one column: no CNP, CODSC as text, a 50-character NUME, a
    // 9-digit CODSC.
    const std::vector<Case> cases = {
        {"fara-discipline", goodCadre, "", "nu contine discipline.dbf (are doar cadre.dbf)."},
        {"fara-cadre", "", goodSubjects, "nu contine cadre.dbf (are doar discipline.dbf)."},
        {"text", "nu este o tabela", goodSubjects, "cadre.dbf nu este o tabela dBase"},
        {"numar-gresit", wrongCount, goodSubjects, "cadre.dbf este deteriorat"},
        {"fara-cnp", storetest::makeDbf({{"CODSC", 'N', 6}, {"NUME", 'C', 40}}, {Row{{"  2379", "X"}}}),
         goodSubjects, "cadre.dbf nu are campul CNP."},
        {"tip-gresit", storetest::makeDbf({{"CODSC", 'C', 6}, {"CNP", 'C', 13}}, {Row{{"2379", "1"}}}), goodSubjects,
         "are alt tip decat in tabela cadre.dbf"},
        {"nume-lung", storetest::makeDbf({{"CODSC", 'N', 6}, {"CNP", 'C', 13}, {"NUME", 'C', 60}},
                                         {Row{{"  2379", "1", std::string(50, 'A')}}}),
         goodSubjects, "este mai lung decat campul tabelei cadre.dbf"},
        {"cod-lat", storetest::makeDbf({{"CODSC", 'N', 9}, {"CNP", 'C', 13}}, {Row{{"123456789", "1"}}}),
         goodSubjects, "are valori prea mari pentru tabela cadre.dbf"},
    };
    // Folders are passed in case order, so sets_[i] is checked against cases[i]; an empty content
    // means that file is not written.
    std::vector<fs::path> folders;
    for (const Case& c : cases) {
        if (!c.cadre.empty())
            testsupport::writeFile(root_ / c.name / "cadre.dbf", c.cadre);
        if (!c.subjects.empty())
            testsupport::writeFile(root_ / c.name / "discipline.dbf", c.subjects);
        folders.push_back(root_ / c.name);
    }
    // A good set follows the bad ones, and the working folder itself comes last.
    folders.push_back(fileSet("s2304", k2304, k2304Subjects));
    folders.push_back(work());
    compare(folders);
    // One set per folder: the good set is accepted and the working folder is refused for being the
    // program's own.
    ASSERT_EQ(sets_.size(), cases.size() + 2);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_FALSE(sets_[i].accepted()) << cases[i].name;
        EXPECT_NE(sets_[i].refusal.find(cases[i].reason), std::string::npos)
            << cases[i].name << ": " << sets_[i].refusal;
    }
    EXPECT_TRUE(sets_[cases.size()].accepted());
    EXPECT_EQ(sets_.back().refusal, "este chiar dosarul de lucru al programului.");
    ASSERT_EQ(plan_.schools.size(), 1u);
    apply();
    EXPECT_EQ(readTeachers(work()), joined(without(kRegister, 2304), k2304));
    const auto lines = summaryLines(plan_, sets_);
    // Refused count: every case plus the working folder.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Seturi refuzate: " + std::to_string(cases.size() + 1)),
              lines.end());
}

// A folder of schools' folders: each that holds either file is a file set,
// and one that lacks the other file is listed as refused, naming it; a folder
// that holds neither and no such subfolder is refused as a whole.
TEST_F(Merge, EveryFolderHoldingEitherFileIsAFileSet)
{
    // Inside scoli: two complete sets, c2414 missing discipline.dbf, d2524 missing cadre.dbf, and
    // e-gol with neither file; nimic is an empty folder passed directly.
    const fs::path parent = root_ / "scoli";
    fileSet("scoli/a2304", k2304, k2304Subjects);
    fileSet("scoli/b2379", {kRegister[5]}, {kRegisterSubjects[5]});
    fileSet("scoli/c2414", {kRegister[3]}, {kRegisterSubjects[3]});
    fs::remove(parent / "c2414" / "discipline.dbf");
    fileSet("scoli/d2524", {{2524, "7777777777777", "ENE RADU"}}, {});
    fs::remove(parent / "d2524" / "cadre.dbf");
    fs::create_directories(parent / "e-gol");
    fs::create_directories(root_ / "nimic");
    compare({parent, root_ / "nimic"});

    std::vector<std::pair<std::string, std::string>> listed;
    for (const FileSet& set : sets_)
        listed.push_back({set.folder.filename().string(), set.refusal});
    // The subfolders appear in name order; e-gol holds neither file and is not listed, while
    // nimic, passed directly, is refused as a whole.
    EXPECT_EQ(listed, (std::vector<std::pair<std::string, std::string>>{
                          {"a2304", ""},
                          {"b2379", ""},
                          {"c2414", "nu contine discipline.dbf (are doar cadre.dbf)."},
                          {"d2524", "nu contine cadre.dbf (are doar discipline.dbf)."},
                          {"nimic", "nu contine cadre.dbf si discipline.dbf."},
                      }));
    // Five sets: the two complete ones are read, and three are refused.
    EXPECT_EQ(summaryLines(plan_, sets_).front(), "Seturi de fisiere: 5, citite: 2, refuzate: 3");
    EXPECT_EQ(plan_.schools.size(), 2u);
}

// The summary's figures against a count made here from the same teachers, for
// registers and file sets drawn at random.
TEST_F(Merge, SummaryFiguresAgreeWithAnIndependentCount)
{
    // A fixed seed keeps the five rounds the same on each run; pick(n) gives a value from 0 to
    // n-1.
    std::mt19937 random(2026);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 5; ++round) {
        std::vector<Teacher> before;
        std::vector<Subject> beforeSubjects;
        // 60 draws over schools 2300 to 2305, 40 CNPs and 3 names; a second draw of one school and
        // CNP is skipped, so each CNP appears at most once per school, which the count by CNP
        // below relies on.
        for (int i = 0; i < 60; ++i) {
            const Teacher t{2300 + pick(6), std::to_string(1000000000000 + pick(40)), "NUME " + std::to_string(pick(3))};
            if (std::none_of(before.begin(), before.end(),
                             [&](const Teacher& o) { return o.school == t.school && o.cnp == t.cnp; }))
                before.push_back(t);
        }
        // Each teacher gets from 0 to 2 subjects.
        for (const Teacher& t : before)
            for (int k = pick(3); k > 0; --k)
                beforeSubjects.push_back({t.school, t.cnp, "DISC " + std::to_string(k)});
        writeTables(work(), before, beforeSubjects);

        std::vector<fs::path> folders;
        std::map<long, std::vector<Teacher>> sent;
        // Codes advance by 1 or 2, so some schools are sent and others are not.
        for (long code = 2300; code < 2306; code += 1 + pick(2)) {
            std::vector<Teacher> teachers;
            // Each register teacher is sent with a 3 in 4 chance, and in a third of those with
            // norm 20.00 instead of 18.00, which counts as a change.
            for (const Teacher& t : before)
                if (t.school == code && pick(4) != 0)
                    teachers.push_back(pick(3) == 0 ? Teacher{t.school, t.cnp, t.name, "20.00"} : t);
            // From 0 to 3 new teachers with CNPs from 2000000000001, a range the register's CNPs
            // never reach, so each one is added.
            for (int k = pick(4); k > 0; --k)
                teachers.push_back({code, std::to_string(2000000000000 + k), "NOU"});
            sent[code] = teachers;
            folders.push_back(fileSet("r" + std::to_string(round) + "-" + std::to_string(code), teachers, {}));
        }
        compare(folders);
        // One school plan per set sent.
        ASSERT_EQ(plan_.schools.size(), sent.size());
        for (const auto& [code, teachers] : sent) {
            // Independent count: a register teacher whose CNP is not sent is removed, one sent
            // differently is changed, and a sent CNP the school lacks is added.
            long now = 0, added = 0, removed = 0, changed = 0, subjectsNow = 0;
            for (const Teacher& t : before) {
                if (t.school != code)
                    continue;
                ++now;
                const auto it = std::find_if(teachers.begin(), teachers.end(),
                                             [&](const Teacher& n) { return n.cnp == t.cnp; });
                if (it == teachers.end())
                    ++removed;
                else if (!(*it == t))
                    ++changed;
            }
            for (const Teacher& n : teachers)
                added += std::none_of(before.begin(), before.end(),
                                      [&](const Teacher& t) { return t.school == code && t.cnp == n.cnp; });
            for (const Subject& s : beforeSubjects)
                subjectsNow += s.school == code;
            const SchoolPlan& s = school(code);
            // The sets carry no subjects, so subjectsIn is expected to be 0 while subjectsNow
            // counts the register's subjects of that school.
            EXPECT_EQ(std::vector<long>({s.teachersNow, s.teachersIn, s.added, s.removed, s.changed, s.subjectsNow,
                                         s.subjectsIn}),
                      std::vector<long>({now, static_cast<long>(teachers.size()), added, removed, changed,
                                         subjectsNow, 0}))
                << "round " << round << ", school " << code;
        }
    }
}

}  // namespace
