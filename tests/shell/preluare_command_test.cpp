// The merge from the command line: what it prints, what it changes, and its
// exit codes, run in this process as the program's entry runs it.
#include "merge_fixture.h"

#include "file_bytes.h"
#include "temp_folder.h"

#include "shell/preluare_command.h"
#include "store/dated_copies.h"
#include "toolkit/folder_lock.h"

#include <gtest/gtest.h>

#include <functional>

#include "runtime/text.h"
#include "store/workspace.h"

#include <sstream>

namespace fs = std::filesystem;
using namespace mergetest;

namespace {

// The working register in "lucru" holds two teachers, at schools 2304 and 2414, and one subject.
// Under "scoli", the set "a" can be read, while the set "stricat" holds tables that are only text.
class PreluareCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeTables(work(), {{2304, "1111111111111", "POPESCU ANA"}, {2414, "2222222222222", "IONESCU DAN"}},
                    {{2304, "1111111111111", "MATEMATICA"}});
        writeSchools(work(), {{2304, "COLEGIUL"}, {2414, "SCOALA"}}, {{2304, "COLEGIUL"}, {2414, "SCOALA"}});
        writeHistoryTable(work());
        // Set "a" carries only school 2304. Merging it replaces POPESCU ANA with STAN ION and
        // leaves IONESCU DAN at 2414 as he was.
        writeTables(root_ / "scoli" / "a", {{2304, "3333333333333", "STAN ION"}}, {{2304, "3333333333333", "CHIMIE"}});
        // These files have no dBase header, so the merge is expected to name the set and read
        // nothing from it.
        testsupport::writeFile(root_ / "scoli" / "stricat" / "cadre.dbf", "nu este o tabela");
        testsupport::writeFile(root_ / "scoli" / "stricat" / "discipline.dbf", "nici aceasta");
    }
    fs::path work() const { return root_ / "lucru"; }
    // Both tables' bytes are joined into one string, so comparing it before and after a run
    // catches a write to either table.
    std::string tables() const
    {
        return testsupport::readFile(work() / "cadre.dbf") + testsupport::readFile(work() / "discipline.dbf");
    }
    // Clears both captured streams so each check sees only this run's output. The optional is
    // dereferenced, so this helper suits only arguments for which runCommandLine returns an exit
    // code.
    int run(const std::vector<std::string>& args)
    {
        out_.str({});
        err_.str({});
        return *shell::runCommandLine(args, out_, err_);
    }

    testsupport::TempFolder root_{"preluare"};
    std::ostringstream out_, err_;
};

TEST_F(PreluareCommand, WithoutAplicaItPrintsTheSummaryAndChangesNothing)
{
    const std::string before = tables();
    EXPECT_EQ(run({"--preluare", (root_ / "scoli").string(), "--workdir", work().string()}), shell::kExitDone);
    const std::string printed = out_.str();
    // The summary row that the command prints for school 2304, with the school's name at its end.
    EXPECT_NE(printed.find("  2304           1          1         1          1           0           1             1"
                           "             1            1             0  COLEGIUL"),
              std::string::npos)
        << printed;
    EXPECT_NE(printed.find("stricat: fisierul " + (root_ / "scoli" / "stricat" / "cadre.dbf").string() +
                           " nu este o tabela dBase"),
              std::string::npos)
        << printed;
    EXPECT_NE(printed.find("Registrul dupa preluare: 2 cadre, 1 disciplina."), std::string::npos) << printed;
    EXPECT_NE(printed.find("  Disciplina adaugata: STAN ION (3333333333333), CHIMIE, clasa 9A"), std::string::npos)
        << printed;
    // Without --aplica the tables stay byte for byte as they were.
    EXPECT_EQ(tables(), before);

    EXPECT_EQ(run({"--preluare", (root_ / "scoli").string(), "--aplica", "--workdir", work().string()}),
              shell::kExitDone);
    EXPECT_NE(out_.str().find("Preluarea s-a efectuat."), std::string::npos) << out_.str();
    // The tables as they stood are kept first as dated copies.
    const auto copies = store::listDatedCopies(work());
    // One dated copy per table. Their live record counts, 2 for cadre and 1 for discipline, match
    // the register as it stood before the merge.
    ASSERT_EQ(copies.size(), 2u);
    for (const auto& copy : copies)
        EXPECT_EQ(store::liveRecordsOf(copy.path), copy.table == "cadre" ? 2 : 1) << copy.path;
    EXPECT_EQ(readTeachers(work()),
              (std::vector<Teacher>{{2304, "3333333333333", "STAN ION"}, {2414, "2222222222222", "IONESCU DAN"}}));
    EXPECT_EQ(readSubjects(work()), (std::vector<Subject>{{2304, "3333333333333", "CHIMIE"}}));
    // The history came with the tables: the teacher added, the one removed, the school's summary.
    {
        store::Workspace history;
        ASSERT_TRUE(history.DBUSEAREA(true, (work() / "istoric.dbf").string(), std::string("ISTORICCITIT"), true, true));
        std::vector<std::string> lines;
        // Each history record is flattened to "operation|name|after|source" with its blanks
        // trimmed, so a whole record compares as one string.
        for (history.DBGOTOP(); !history.EOF_(); history.DBSKIP())
            lines.push_back(std::string(runtime::trimmed(runtime::textOf(history.FIELDGET("OPERATIA")))) + "|" +
                            std::string(runtime::trimmed(runtime::textOf(history.FIELDGET("NUME")))) + "|" +
                            std::string(runtime::trimmed(runtime::textOf(history.FIELDGET("DUPA")))) + "|" +
                            std::string(runtime::trimmed(runtime::textOf(history.FIELDGET("SURSA")))));
        const std::string folder = (root_ / "scoli" / "a").string();
        // Only set "a" appears as a source, so the unreadable "stricat" set leaves no history.
        EXPECT_EQ(lines, (std::vector<std::string>{
                             "Preluare|POPESCU ANA|scos|" + folder, "Preluare|STAN ION|adaugat|" + folder,
                             "Preluare|COLEGIUL|1 cadru, 1 disciplina: 1 adaugate, 1 scoase, 0 schimbate|" + folder}));
    }

    // Taken in again, the same file sets change nothing.
    EXPECT_EQ(run({"--preluare", (root_ / "scoli" / "a").string(), "--workdir", work().string(), "--aplica"}),
              shell::kExitDone);
    // The register now equals set "a" for school 2304, so a second run has nothing to do. Here
    // --aplica comes after --workdir, which shows the order of arguments does not matter.
    EXPECT_NE(out_.str().find("Nu este nimic de schimbat."), std::string::npos) << out_.str();
}

TEST_F(PreluareCommand, ExitCodesTellWhatWentWrongAndNothingChanges)
{
    const std::string before = tables();
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* says;  // in the error output
    };
    // For the "stricat" case the expected text is empty, and find("") always succeeds, so only its
    // exit code and the unchanged tables are checked.
    const std::vector<Case> cases = {
        {{"--preluare"}, shell::kExitUsage, "cel putin un dosar"},
        {{"--preluare", "x", "--workdir"}, shell::kExitUsage, "--workdir cere un dosar"},
        {{"--preluare", "x", "--sterge"}, shell::kExitUsage, "Argument necunoscut: --sterge"},
        {{"--preluare", "x", "--workdir", (root_ / "nu-exista").string()}, shell::kExitUsage, "nu exista"},
        {{"--preluare", (root_ / "scoli" / "a").string(), "--workdir", (root_ / "scoli").string(), "--aplica"},
         shell::kExitRegister, "Registrul nu poate fi citit: cadre.dbf lipseste"},
        {{"--preluare", (root_ / "scoli" / "stricat").string(), "--workdir", work().string(), "--aplica"},
         shell::kExitNothingRead, ""},
    };
    for (const Case& c : cases) {
        // The last argument labels the case when it fails.
        EXPECT_EQ(run(c.args), c.exitCode) << c.args.back();
        EXPECT_NE(err_.str().find(c.says), std::string::npos) << err_.str();
        // No case may touch the register, whatever exit code it ends with.
        EXPECT_EQ(tables(), before);
    }

    {
        // The lock is held in this process on the working folder, so the command finds the folder
        // taken and exits with kExitHeld.
        toolkit::FolderLock other(work());
        ASSERT_EQ(other.state(), toolkit::FolderLock::State::Held);
        EXPECT_EQ(run({"--preluare", (root_ / "scoli").string(), "--workdir", work().string(), "--aplica"}),
                  shell::kExitHeld);
        EXPECT_NE(err_.str().find("deja deschis"), std::string::npos) << err_.str();
        EXPECT_EQ(tables(), before);
    }

    EXPECT_EQ(run({"--preluare", "--help"}), shell::kExitDone);
    EXPECT_NE(out_.str().find("Coduri de iesire"), std::string::npos);
    // Neither an empty list nor --workdir alone yields an exit code: runCommandLine returns an
    // empty optional for both.
    for (const std::vector<std::string>& start : {std::vector<std::string>{}, {"--workdir", work().string()}})
        EXPECT_FALSE(shell::runCommandLine(start, out_, err_).has_value());
}

// A register that cannot be read whole stops the merge before anything is
// compared or written: the same strictness as for a file set.
TEST_F(PreluareCommand, ADamagedRegisterStopsTheMergeWithExitThree)
{
    // Byte 4 is the low byte of the dBase header's record count. With small tables the higher
    // bytes are zero, so the header then claims exactly `count` records, for example 41 when cadre
    // holds far fewer, and the file looks cut short.
    auto countSays = [](std::string bytes, unsigned char count) {
        bytes[4] = static_cast<char>(count);
        return bytes;
    };
    // The original bytes are kept so that each case starts again from the fixture's register.
    const std::string cadre = testsupport::readFile(work() / "cadre.dbf");
    const std::string subjects = testsupport::readFile(work() / "discipline.dbf");
    const struct {
        const char* name;
        std::function<void()> damage;
        const char* says;
    } cases[] = {
        {"cadre cut short", [&] { testsupport::writeFile(work() / "cadre.dbf", countSays(cadre, 41)); },
         "Registrul cadre.dbf este deteriorat: fisierul "},
        {"discipline cut short", [&] { testsupport::writeFile(work() / "discipline.dbf", countSays(subjects, 9)); },
         "Registrul discipline.dbf este deteriorat: fisierul "},
        {"a norm that is no number",
         [&] {
             writeTables(work(), {{2304, "1111111111111", "POPESCU ANA", "ABC"}, {2414, "2222222222222", "IONESCU DAN"}},
                         {{2304, "1111111111111", "MATEMATICA"}});
         },
         "Registrul cadre.dbf este deteriorat: campul NROREN, inregistrarea 1: \"ABC\" nu este un numar."},
    };
    // Each case restores both tables, damages one, and only then takes its baseline. The check is
    // therefore that the merge writes nothing beyond the damage.
    for (const auto& c : cases) {
        testsupport::writeFile(work() / "cadre.dbf", cadre);
        testsupport::writeFile(work() / "discipline.dbf", subjects);
        c.damage();
        const std::string before = tables();
        EXPECT_EQ(run({"--preluare", (root_ / "scoli" / "a").string(), "--workdir", work().string(), "--aplica"}),
                  shell::kExitRegister)
            << c.name;
        EXPECT_NE(err_.str().find(c.says), std::string::npos) << c.name << ": " << err_.str();
        EXPECT_EQ(tables(), before) << c.name;
        // No dated copies are made either: the merge stops before it copies anything.
        EXPECT_TRUE(store::listDatedCopies(work()).empty()) << c.name;
    }
}

}  // namespace
