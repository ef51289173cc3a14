// Every operation that changes a teacher or his subjects leaves its history in
// istoric.dbf: one record per changed field, named after the operation and
// the teacher; imports and restores one summary (and an import of teachers
// one record per changed field of each changed teacher).
#include <QTest>
#include <functional>
#include <set>

#include "exchange/import_history.h"
#include "store/dated_copies.h"
#include "store/history.h"
#include "subjects_fixture.h"

namespace {

using namespace subjectstest;
using stafftest::kMarinCnp;
using stafftest::kPopescuCnp;
using windowtest::Stored;

// Makes SubjectsTest's protected helpers public, so the lambdas in kCases can drive the fixture
// through a History&. It also adds the two helpers the cases share: reading back new history lines
// and building an import file.
class History : public SubjectsTest {
public:
    // What the cases below drive.
    using SubjectsTest::add;
    using SubjectsTest::closeSubjects;
    using SubjectsTest::folder;
    using SubjectsTest::frmtant;
    using SubjectsTest::openOn;
    using SubjectsTest::prompter;
    using SubjectsTest::records;
    using SubjectsTest::sub;
    using SubjectsTest::ws;

    // The history records added since `from`, each "OPERATIA|CNP|CODSC|TABELA|CAMPUL|INAINTE|DUPA|SURSA".
    std::vector<std::string> since(std::size_t from)
    {
        // Every record from index `from` on must carry today's date. Its CODSC goes through long,
        // so a stored 2379 prints as "2379"; the summary lines carry 0 there.
        std::vector<std::string> lines;
        const auto records = read("istoric");
        for (std::size_t i = from; i < records.size(); ++i) {
            const Stored& r = records[i];
            EXPECT_EQ(r.date("DATA"), windowtest::kToday);
            lines.push_back(r.text("OPERATIA") + "|" + r.text("CNP") + "|" + std::to_string(long(r.number("CODSC"))) +
                            "|" + r.text("TABELA") + "|" + r.text("CAMPUL") + "|" + r.text("INAINTE") + "|" +
                            r.text("DUPA") + "|" + r.text("SURSA"));
        }
        return lines;
    }

    // A copy of cadre.dbf with MARIN DAN's norm changed and POPESCU ION gone, as a file to import.
    std::string importFile()
    {
        auto rows = stafftest::threeTeachers();
        // Drops the first teacher, POPESCU ION. After the erase, rows[1] is the third teacher,
        // MARIN DAN, whose NROREN goes from 18 to 20.
        rows.erase(rows.begin());
        rows[1]["NROREN"] = "20";
        std::filesystem::create_directory(folder / "import");
        records("cadre", rows);
        // The shortened table is copied out before cadre.dbf is rewritten with all three teachers,
        // so the workspace still holds the original when the copy is imported.
        std::filesystem::copy_file(folder / "cadre.dbf", folder / "import" / "cadre.dbf");
        records("cadre", stafftest::threeTeachers());
        return (folder / "import" / "cadre.dbf").string();
    }
};

// One scenario: a name for SCOPED_TRACE, the operation to run on a fresh fixture, and the history
// lines it must leave.
struct Case {
    const char* name;
    std::function<void(History&)> run;
    // Lines that must be among those added, in this order; `only` when no other may be.
    std::vector<std::string> expected;
    // With `only`, the added lines must equal `expected` exactly. Without it, `expected` need only
    // appear among them in order, with other lines between.
    bool only = true;
};

// The "CNP|CODSC|" part of a line, so an expected line reads operation, then kPop or kMarin, then
// table, field, before, after and source.
const std::string kPop = std::string(kPopescuCnp) + "|2379|";
const std::string kMarin = std::string(kMarinCnp) + "|2612|";

const Case kCases[] = {
    {"Salveaza: the changed fields alone, not the date of the save",
     [](History& t) {
         t.open();
         // Record 1 is POPESCU ION. Typed values come back upper-cased and numbers with two
         // decimals: 20 becomes 20.00. The expected order, LOCULNAST before NROREN, is not the
         // order of typing.
         t.control("brnume").SetValue(1);
         t.frmcad.EDIT();
         t.type("Txtnorma", "20");
         t.type("Txtlocnast", "arad");
         t.frmcad.SAVE();
         t.close();
     },
     {"Salveaza|" + kPop + "cadre|LOCULNAST|VALDORA|ARAD|", "Salveaza|" + kPop + "cadre|NROREN|18.00|20.00|"}},
    {"Salveaza with a new name: the subjects follow",
     [](History& t) {
         t.open();
         t.control("brnume").SetValue(1);
         t.frmcad.EDIT();
         t.type("Txtnume", "popescu ionel");
         t.frmcad.SAVE();
         t.close();
     },
     {"Salveaza|" + kPop + "discipline|NUME|POPESCU ION|POPESCU IONEL|",
      "Salveaza|" + kPop + "cadre|NUME|POPESCU ION|POPESCU IONEL|"},
     false},
    {"Adaugare: every field typed",
     [](History& t) {
         t.open();
         t.frmcad.NEW();
         t.type("Txtnume", "ion");
         t.type("Txtcnp", "2800101123452");
         t.type("TxtNrinc", "dec. 1");
         t.frmcad.SAVE();
         t.close();
     },
     {"Adaugare|2800101123452|2414|cadre|NUME||ION|", "Adaugare|2800101123452|2414|cadre|CNP||2800101123452|",
      "Adaugare|2800101123452|2414|cadre|NRINCADR||DEC. 1|"},
     false},
    {"Stergere: the teacher and his subjects, what each held",
     [](History& t) {
         t.open();
         // Record 3 is MARIN DAN. The queued yes answers the confirmation DEL asks for.
         t.control("brnume").SetValue(3);
         t.prompter->answerYesNo(true);
         t.frmcad.DEL();
         t.close();
     },
     {"Stergere|" + kMarin + "cadre|NUME|MARIN DAN||", "Stergere|" + kMarin + "cadre|CNP|" + kMarinCnp + "||"},
     false},
    {"A subject added, with the teacher's total",
     [](History& t) {
         t.openOn(3);
         // Record 6 of the subject list is BIOLOGIE. The seeded subjects are all POPESCU's, so
         // MARIN's total goes from empty to 3.50, the hours just added.
         t.add(6, "3.5", "10a", 2);
         t.closeSubjects();
         t.close();
     },
     {"Adaugare disciplina|" + kMarin + "discipline|DISCIPLINA||BIOLOGIE|",
      "Adaugare disciplina|" + kMarin + "discipline|NRORE||3.50|",
      "Adaugare disciplina|" + kMarin + "cadre|TOTALORE||3.50|"},
     false},
    {"A subject deleted, with the teacher's total",
     [](History& t) {
         t.openOn(1);
         // The seeded hours are 10 + 4 + 6 = 20, so removing FIZICA's 6 leaves 14.00.
         t.sub("BRDIS").SetValue(3);  // FIZICA, 6 hours
         t.prompter->answerYesNo(true);
         t.frmtant.DELETET();
         t.closeSubjects();
         t.close();
     },
     {"Stergere disciplina|" + kPop + "discipline|DISCIPLINA|FIZICA||",
      "Stergere disciplina|" + kPop + "cadre|TOTALORE|20.00|14.00|"},
     false},
    {"Importare Cadre: the changed fields of each teacher both hold, the teacher gone, one summary",
     [](History& t) {
         // Only MARIN's norm changed and POPESCU is gone. The third teacher is unchanged and, with
         // `only` set, must leave no line at all.
         const std::string file = t.importFile();
         store::Workspace& ws = t.ws;
         ws.DBUSEAREA(true, "cadre");
         store::ImportPlan plan = ws.prepareImport(file, "CODSC");
         plan.history = exchange::importHistory(ws, plan, "Importare Cadre", "cadre", file);
         // A fixed time today, so the DATA check in `since` holds for the import's records.
         plan.when = {windowtest::kToday, {9, 0, 0}};
         ASSERT_TRUE(ws.commitImport(plan));
         ws.DBCLOSEALL();
     },
     {"Importare Cadre|" + kMarin + "cadre|NROREN|18.00|20.00|@",
      "Importare Cadre|" + kPop + "cadre||in registru|scos|@",
      "Importare Cadre||0|cadre||3 inregistrari|2 inregistrari de la 2 scoli|@"}},
    {"Importare Discipline into an empty table: the summary alone",
     [](History& t) {
         t.records("discipline", {});
         std::filesystem::create_directory(t.folder / "import");
         t.records("discipline", {subject(kMarinCnp, "MARIN DAN", "2612", "BIOLOGIE", "2")});
         std::filesystem::copy_file(t.folder / "discipline.dbf", t.folder / "import" / "discipline.dbf");
         t.records("discipline", {});
         const std::string file = (t.folder / "import" / "discipline.dbf").string();
         store::Workspace& ws = t.ws;
         ws.DBUSEAREA(true, "discipline");
         store::ImportPlan plan = ws.prepareImport(file, "CODSC");
         plan.history = exchange::importHistory(ws, plan, "Importare Discipline", "discipline", file);
         plan.when = {windowtest::kToday, {9, 0, 0}};
         ASSERT_TRUE(ws.commitImport(plan));
         ws.DBCLOSEALL();
     },
     {"Importare Discipline||0|discipline||0 inregistrari|1 inregistrare de la 1 scoala|@"}},
    {"Restaurare copie: one operation",
     [](History& t) {
         std::filesystem::create_directory(t.folder / "Copii");
         std::filesystem::copy_file(t.folder / "cadre.dbf", t.folder / "Copii" / "cadre-2024-03-01-0900.dbf");
         std::string refusal;
         // The history entry is handed in with the restore. On a refusal, its text is printed with
         // the failed assertion.
         ASSERT_TRUE(store::restoreDatedCopy(t.folder / "Copii" / "cadre-2024-03-01-0900.dbf", t.folder / "cadre.dbf",
                                             refusal,
                                             {{.operation = "Restaurare copie", .table = "cadre", .before = "3",
                                               .after = "3", .source = "cadre-2024-03-01-0900.dbf"}}))
             << refusal;
     },
     {"Restaurare copie||0|cadre||3|3|cadre-2024-03-01-0900.dbf"}},
};

// All cases run in one test. TearDown and SetUp give each case a fresh folder, and POPESCU ION is
// seeded with 20 hours over three subjects.
TEST_F(History, EachOperationLeavesItsRecordsInTheSameStep)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        records("discipline", {subject(kPopescuCnp, "POPESCU ION", "2379", "MATEMATICA", "10"),
                               subject(kPopescuCnp, "POPESCU ION", "2379", "INFORMATICA", "4"),
                               subject(kPopescuCnp, "POPESCU ION", "2379", "FIZICA", "6")});
        // Only records added from here on are compared, so whatever SetUp leaves in istoric is
        // ignored.
        const std::size_t before = read("istoric").size();
        c.run(*this);
        std::vector<std::string> added = since(before);
        // An import's SURSA is the path of the source file inside the test's folder, which changes
        // from run to run. Everything after the last '|' becomes "@", as in the expected lines.
        for (std::string& line : added)
            if (line.find("Importare") == 0)  // the file's folder is the test's own
                line = line.substr(0, line.rfind('|') + 1) + "@";
        if (c.only) {
            EXPECT_EQ(added, c.expected);
            continue;
        }
        // A search in order. `at` moves just past each match, so the expected lines must appear in
        // their listed order. On a miss `at` stays put, and the later lines are still searched and
        // reported.
        std::size_t at = 0;
        for (const std::string& line : c.expected) {
            const auto found = std::find(added.begin() + static_cast<long>(at), added.end(), line);
            EXPECT_NE(found, added.end()) << line << "\namong:\n" << ::testing::PrintToString(added);
            at = found == added.end() ? at : static_cast<std::size_t>(found - added.begin()) + 1;
        }
        // Every added line must carry the same operation name: one user action writes its records
        // under a single name.
        std::set<std::string> operations;
        for (const std::string& line : added)
            operations.insert(line.substr(0, line.find('|')));
        EXPECT_EQ(operations.size(), 1u);
        // The date of a save is left out.
        for (const std::string& line : added)
            EXPECT_EQ(line.find("|INTRODUS|"), std::string::npos);
    }
}

}  // namespace
