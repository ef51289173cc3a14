// The inspectorate file set, the imports and the spreadsheet copies, driven as
// the main window's commands run them and checked on the files afterwards.
#include <QApplication>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <fstream>
#include <optional>
#include <thread>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "exchange/frmcopii.h"
#include "exchange/frmfisier.h"
#include "exchange/transfer.h"
#include "store/dated_copies.h"
#include "store/file.h"
#include "store/replace_together.h"
#include "toolkit/control.h"
#include "layout_check.h"
#include "workfolder.h"

namespace fs = std::filesystem;

namespace {

using windowtest::Record;

// A file that cannot be opened gives an empty string, so comparing it with an existing non-empty
// file fails.
std::string bytesOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Four teachers in two schools, 2414 and 2379. SetUp gives only the first one a subject record,
// with 20 hours.
const std::vector<Record> kTeachers = {
    {{"CNP", "1111111111111"}, {"NUME", "POPESCU ION"}, {"CODSC", "2414"}, {"TOTALORE", "20"}, {"NROREN", "18"}},
    {{"CNP", "2222222222222"}, {"NUME", "IONESCU ANA"}, {"CODSC", "2414"}, {"TOTALORE", "16"}, {"NROREN", "18"}},
    {{"CNP", "3333333333333"}, {"NUME", "STAN DAN"}, {"CODSC", "2379"}, {"TOTALORE", "18"}, {"NROREN", "18"}},
    {{"CNP", "4444444444444"}, {"NUME", "STERS"}, {"CODSC", "2379"}, {"TOTALORE", "30"}, {"NROREN", "18"}},
};

class Exchange : public windowtest::WorkFolderTest {
protected:
    // The fourth teacher is deleted with DELETED set on. Desktop and Documents are made inside the
    // work folder, and the prompter points at them, so dialogs and copies stay within the test
    // folder.
    void SetUp() override
    {
        WorkFolderTest::SetUp();
        records("cadre", kTeachers);
        records("discipline", {{{"CNP", "1111111111111"}, {"CODSC", "2414"}, {"NRORE", "20"}}});
        // The fourth teacher is marked deleted: hidden, so never recomputed.
        ws.SET(store::setting::DELETED, true);
        ws.DBUSEAREA(true, "cadre");
        ws.DBGOTO(4);
        ws.DBDELETE();
        ws.DBCLOSEALL();
        desktop = folder / "Desktop";
        fs::create_directories(desktop);
        prompter->setDesktop(desktop);
        documents = folder / "Documente";
        fs::create_directories(documents);
        prompter->setDocuments(documents);
    }

    // NROREPN of every record in file order, the deleted one included, so four values are always
    // expected.
    std::vector<double> overtime()
    {
        std::vector<double> out;
        for (const auto& teacher : read("cadre")) out.push_back(teacher.number("NROREPN"));
        return out;
    }

    fs::path desktop;
    fs::path documents;
};

// ---- the file set

TEST_F(Exchange, WithoutAReadableDriveTheDesktopCopyStandsAndTheUserIsTold)
{
    // The drive list names a folder that does not exist, so the diskette copy fails and only the
    // desktop copy is made.
    exchange::Frmfisier frmFisier(ws, {(folder / "no-such-drive").string()});
    frmFisier.define();
    frmFisier.window().Show();
    // The second run checks that an existing Inspectorat_ set is replaced and that each run shows
    // exactly one message.
    for (int run = 0; run < 2; ++run) {  // a second run overwrites the first
        frmFisier.OK();
        EXPECT_EQ(fs::current_path(), folder);
        // Only the first teacher gets a value; the deleted fourth stays 0 even though its TOTALORE
        // of 30 is the highest.
        EXPECT_EQ(overtime(), std::vector<double>({2, 0, 0, 0}));
        for (const char* table : {"cadre.dbf", "discipline.dbf"})
            EXPECT_EQ(bytesOf(desktop / "Inspectorat_" / table), bytesOf(folder / table)) << table;
        EXPECT_EQ(shown().back(), "MsgStop|Eroare|Eroare la citirea dischetei.\n\r"
                                  "Fisierele pentru inspectorat le gasiti pe desktop");
        EXPECT_EQ(frmFisier.window().control("Lbstare").DisplayValue(), "Introduceti discheta.");
    }
    EXPECT_EQ(shown().size(), 2u);
    EXPECT_FALSE(frmFisier.LACTIVE);
    EXPECT_TRUE(failures.empty());
}

TEST_F(Exchange, AReadableDriveGetsBothTables)
{
    // An existing folder stands for a readable drive. Both it and the desktop set receive byte
    // copies, and nothing is shown.
    const fs::path stick = folder / "stick";
    fs::create_directories(stick);
    exchange::Frmfisier frmFisier(ws, {stick.string()});
    frmFisier.define();
    frmFisier.window().Show();
    frmFisier.OK();
    for (const char* table : {"cadre.dbf", "discipline.dbf"}) {
        EXPECT_EQ(bytesOf(stick / table), bytesOf(folder / table)) << table;
        EXPECT_EQ(bytesOf(desktop / "Inspectorat_" / table), bytesOf(folder / table)) << table;
    }
    EXPECT_EQ(frmFisier.window().control("Lbstare").DisplayValue(), "Datele au fost copiate cu succes.");
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(fs::current_path(), folder);
}

TEST_F(Exchange, WithoutTheTablesNothingIsCopied)
{
    // With discipline.dbf gone, the message names both tables, no Inspectorat_ folder is made, and
    // NROREPN is not recomputed.
    fs::remove(folder / "discipline.dbf");
    exchange::Frmfisier frmFisier(ws, {folder.string()});
    frmFisier.define();
    frmFisier.OK();
    EXPECT_EQ(shown(), std::vector<std::string>({"MsgStop||Nu gasesc fisierele : cadre.dbf si discipline.dbf"}));
    EXPECT_FALSE(fs::exists(desktop / "Inspectorat_"));
    EXPECT_EQ(overtime(), std::vector<double>({0, 0, 0, 0}));
}

TEST_F(Exchange, ASourceHeldByAnotherProgramIsSkippedQuietly)
{
    // The helper gets the table, the mode and two marker files. The test waits up to 500 times 10
    // ms for held.txt, then writes release.txt to let the file go.
    QProcess holder;
    holder.start(STORE_HOLD_TABLE, {"discipline.dbf", "exclusive", "held.txt", "release.txt"});
    for (int i = 0; i < 500 && !fs::exists("held.txt"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists("held.txt"));

    exchange::Frmfisier frmFisier(ws, {(folder / "no-such-drive").string()});
    frmFisier.define();
    frmFisier.OK();
    std::ofstream("release.txt") << "go";
    holder.waitForFinished();

    // A file set is both tables or none: the one copy made is not put in place.
    EXPECT_FALSE(fs::exists(desktop / "Inspectorat_" / "cadre.dbf"));
    EXPECT_FALSE(fs::exists(desktop / "Inspectorat_" / "discipline.dbf"));
    // One message only: the failed copy stops before any diskette step.
    ASSERT_EQ(shown().size(), 1u);  // the failed copy, naming the table held, and no diskette after it
    EXPECT_EQ(shown()[0], "MsgStop|Eroare|Fisierele pentru inspectorat nu au putut fi copiate in " +
                              (desktop / "Inspectorat_").string() +
                              ".\r\nFisierele copiate inainte au ramas neschimbate.\r\nTabela discipline.dbf este "
                              "folosita de alt program: inchideti-l si repetati.");
    EXPECT_EQ(frmFisier.window().control("Lbstare").DisplayValue(), "Copierea nu s-a efectuat.");
    // The refused open reached the handler, which gives such a refusal up quietly.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].genCode, runtime::gen::OPEN);
    // The refused open of a held file comes with OS code 32; the export tests below expect the
    // same code.
    EXPECT_EQ(failures[0].osCode, 32);
    failures.clear();
}

// A desktop without room for the file set: the program's own message says
// why, the previous set stays as it was and nothing is left beside it; no
// program fault.
TEST_F(Exchange, AFileSetOntoAFullDiskSaysSoAndKeepsThePreviousSet)
{
    // needed is the two tables' size together.
    const fs::path set = desktop / "Inspectorat_";
    const std::uint64_t needed = fs::file_size(folder / "cadre.dbf") + fs::file_size(folder / "discipline.dbf");
    // Every amount of room is below needed, so the set can never fit whole. With needed at 1000,
    // the rounds run with 0, 1, 500 and 999 bytes.
    for (const std::uint64_t room : {std::uint64_t{0}, std::uint64_t{1}, needed / 2, needed - 1}) {
        SCOPED_TRACE(std::to_string(room) + " bytes free");
        // Each round rewrites the previous set, so the checks at the end compare against known
        // bytes.
        fs::create_directories(set);
        for (const char* table : {"cadre.dbf", "discipline.dbf"})
            std::ofstream(set / table, std::ios::binary) << "the previous copy of " << table;
        exchange::Frmfisier frmFisier(ws, {(folder / "no-such-drive").string()});
        frmFisier.define();
        prompter->clear();
        store::fs::simulateFreeSpace(room);
        frmFisier.OK();
        // The real free space is restored right after OK, so the checks and the next round see it.
        store::fs::simulateFreeSpace(std::nullopt);
        EXPECT_TRUE(failures.empty());
        EXPECT_EQ(shown(), std::vector<std::string>{"MsgStop|Eroare|Fisierele pentru inspectorat nu au putut fi "
                                                    "copiate in " + set.string() + ": nu este spatiu pe disc.\r\n"
                                                    "Fisierele copiate inainte au ramas neschimbate. Eliberati "
                                                    "spatiu si repetati."});
        EXPECT_EQ(frmFisier.window().control("Lbstare").DisplayValue(), "Copierea nu s-a efectuat.");
        // Exactly the two tables must remain, with no temporary file beside them.
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(set)) left.push_back(entry.path().filename().string());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{"cadre.dbf", "discipline.dbf"}));
        for (const char* table : {"cadre.dbf", "discipline.dbf"})
            EXPECT_EQ(bytesOf(set / table), "the previous copy of " + std::string(table));
        failures.clear();
        frmFisier.window().Release();
    }
}

TEST_F(Exchange, AFileSetFailingAtAnyStepLeavesThePreviousCopyAsItWas)
{
    // Each round fails every disk step from the given step on. Rounds go on until one finishes
    // with no step failed; the ASSERT bounds the loop. If OK makes 40 steps, steps 1 to 41 run,
    // and the 41st copies whole.
    const fs::path set = desktop / "Inspectorat_";
    const fs::path stick = folder / "stick";
    bool failedOne = false;
    for (long step = 1; step == 1 || failedOne; ++step) {
        SCOPED_TRACE("step " + std::to_string(step) + " failing");
        ASSERT_LT(step, 300);
        // Both the desktop set and the stick start with known old bytes in each round.
        for (const fs::path& place : {set, stick}) {
            fs::create_directories(place);
            for (const char* table : {"cadre.dbf", "discipline.dbf"})
                std::ofstream(place / table, std::ios::binary) << "the previous copy of " << table;
        }
        exchange::Frmfisier frmFisier(ws, {stick.string()});
        frmFisier.define();
        frmFisier.window().Show();
        long steps = 0;
        failedOne = false;
        // From that step on nothing reaches the disk, as when the process is
        // ended there.
        store::fs::watchSteps([&](store::fs::Step) {
            // Returning false makes that step, and every later one, fail.
            const bool fail = ++steps >= step;
            failedOne = failedOne || fail;
            return !fail;
        });
        frmFisier.OK();
        store::fs::watchSteps({});
        for (const fs::path& place : {set, stick}) {
            // A step failing is a process ended there, as far as the disk goes:
            // what the next copy into the folder finds is settled first.
            int osCode = 0;
            // Whatever a half-done replacement left is resolved first, as the next copy would
            // resolve it; this must not fail.
            EXPECT_NE(store::settleReplacement(place, osCode), store::Settled::Failed) << place;
            // Both tables new, or both as they were, never one of each.
            const bool previous = bytesOf(place / "discipline.dbf") == "the previous copy of discipline.dbf";
            for (const char* table : {"cadre.dbf", "discipline.dbf"})
                EXPECT_EQ(bytesOf(place / table), previous ? "the previous copy of " + std::string(table)
                                                           : bytesOf(folder / table))
                    << place << table;
            // Old bytes kept means the copy failed, so an error message must have been shown.
            if (previous) {
                ASSERT_FALSE(shown().empty()) << place;
                EXPECT_TRUE(shown().back().starts_with("MsgStop|Eroare|")) << place;
            }
            // Only .dbf files may remain; no temporary is left.
            for (const auto& entry : fs::directory_iterator(place))
                EXPECT_TRUE(entry.path().extension() == ".dbf") << entry.path();
        }
        // Only the last round, with no failed step, reaches here.
        if (!failedOne) {
            EXPECT_TRUE(shown().empty());
            EXPECT_EQ(frmFisier.window().control("Lbstare").DisplayValue(), "Datele au fost copiate cu succes.");
        }
        failures.clear();
        prompter->clear();
        frmFisier.window().Release();
    }
}

// ---- imports

TEST_F(Exchange, ImportsAcceptTheRightNameAndReplaceTheRegister)
{
    // The imported file is made by writing a one-teacher cadre and copying it out. Restoring the
    // four teachers means the import replaces 4 records with 1.
    fs::create_directories(desktop / "Inspectorat_");
    records("cadre", {{{"CNP", "9999999999999"}, {"NUME", "NOU"}, {"CODSC", "1"}}});
    fs::copy_file(folder / "cadre.dbf", desktop / "Inspectorat_" / "oldcadre.dbf");
    records("cadre", kTeachers);

    prompter->answerFile(desktop / "Inspectorat_" / "oldcadre.dbf");
    prompter->answerYesNo(true);
    exchange::IMPCAD(ws);
    ASSERT_EQ(shown().size(), 3u);
    // The file dialog starts in Inspectorat_ because that folder exists on the desktop.
    EXPECT_EQ(shown()[0], "GetFile|Open File|" + (desktop / "Inspectorat_").string());
    EXPECT_TRUE(shown()[1].starts_with("MsgNoYes|Importare cadre|")) << shown()[1];
    EXPECT_EQ(shown()[2], "MsgInfo|Importare cadre|Cadre.dbf s-a importat cu succes");
    ASSERT_EQ(read("cadre").size(), 1u);
    EXPECT_EQ(read("cadre")[0].text("NUME"), "NOU");
    EXPECT_EQ(fs::current_path(), folder);
    // Afterwards the workspace is back on area 1 with no table open.
    EXPECT_EQ(ws.currentArea(), 1);
    EXPECT_FALSE(ws.used());
}

TEST_F(Exchange, RefusedImportsLeaveTheRegisterAsItWas)
{
    const fs::path set = desktop / "Inspectorat_";
    fs::create_directories(set);
    // A teacher table with a field of another type than the register's.
    {
        std::string bytes = bytesOf(folder / "cadre.dbf");
        const std::size_t at = bytes.find("TOTALORE");
        ASSERT_NE(at, std::string::npos);
        // In a dBase field descriptor the name takes 11 bytes, so at+11 is the type byte and at+17
        // the decimal count.
        bytes[at + 11] = 'C';
        bytes[at + 17] = 0;  // no decimals: a text field of the same width
        std::ofstream(set / "typedcadre.dbf", std::ios::binary) << bytes;
    }
    // Semicolon-separated text, not a table.
    std::ofstream(set / "textcadre.dbf", std::ios::binary) << "CNP;NUME\r\n1;POPESCU\r\n";
    {
        std::string bytes = bytesOf(folder / "cadre.dbf");
        // The first header byte is the version. The expected messages show 0x02 refused as not
        // dBase and 0x30 reported as Visual FoxPro.
        bytes[0] = '\x02';  // no dBase table
        std::ofstream(set / "damagedcadre.dbf", std::ios::binary) << bytes;
        bytes[0] = '\x30';  // Visual FoxPro
        std::ofstream(set / "foxprocadre.dbf", std::ios::binary) << bytes;
    }
    const std::string before = bytesOf(folder / "cadre.dbf");

    // An empty choice and any name other than exactly cadre.dbf, including CADRE.DBF, are refused
    // as the wrong file. So is the program's own table chosen directly.
    const struct {
        fs::path chosen;
        std::string message;
    } cases[] = {
        {"", "MsgStop||Importul nu s-a efectuat deoarece nu ati selectat cadre.dbf"},
        {set / "CADRE.DBF", "MsgStop||Importul nu s-a efectuat deoarece nu ati selectat cadre.dbf"},
        {set / "cadre.dbf.bak", "MsgStop||Importul nu s-a efectuat deoarece nu ati selectat cadre.dbf"},
        {set / "typedcadre.dbf", "MsgStop||Importul nu s-a efectuat: campul TOTALORE din fisierul " +
                                     (set / "typedcadre.dbf").string() + " are alt tip decat in tabela cadre.dbf."},
        {set / "textcadre.dbf", "MsgStop||Importul nu s-a efectuat: fisierul " + (set / "textcadre.dbf").string() +
                                    " nu este o tabela dBase sau este deteriorat."},
        {set / "damagedcadre.dbf", "MsgStop||Importul nu s-a efectuat: fisierul " +
                                       (set / "damagedcadre.dbf").string() +
                                       " nu este o tabela dBase sau este deteriorat."},
        {set / "foxprocadre.dbf", "MsgStop||Importul nu s-a efectuat: fisierul " + (set / "foxprocadre.dbf").string() +
                                      " este in format Visual FoxPro; salvati-l ca dBase III si repetati."},
        {folder / "cadre.dbf",
         "MsgStop||Importul nu s-a efectuat: fisierul ales este chiar tabela cadre.dbf a programului."},
    };
    for (const auto& c : cases) {
        prompter->clear();
        // With no file answer queued, the dialog returns nothing, as when it is cancelled.
        if (!c.chosen.empty()) prompter->answerFile(c.chosen);
        exchange::IMPCAD(ws);
        // Two messages each, the dialog and the refusal: no question is asked before a refusal.
        ASSERT_EQ(shown().size(), 2u) << c.chosen;
        EXPECT_EQ(shown()[1], c.message);
        EXPECT_EQ(bytesOf(folder / "cadre.dbf"), before) << c.chosen;
        EXPECT_EQ(fs::current_path(), folder);
        EXPECT_FALSE(ws.used());
    }
    EXPECT_TRUE(failures.empty());
}

TEST_F(Exchange, ASubjectsImportTakesFieldsByName)
{
    const fs::path set = desktop / "Inspectorat_";
    fs::create_directories(set);
    // NRORE 4.5 checks that decimals survive the import. The table is then emptied, so the import
    // has something to bring back.
    records("discipline", {{{"CNP", "5555555555555"}, {"CODSC", "2414"}, {"NRORE", "4.5"}, {"CLASA", "V A"}}});
    fs::copy_file(folder / "discipline.dbf", set / "discipline.dbf");
    records("discipline", {});

    prompter->answerFile(set / "discipline.dbf");
    prompter->answerYesNo(true);
    exchange::IMPDIS(ws);
    EXPECT_EQ(shown().back(), "MsgInfo|Importare discipline|Discipline.dbf s-a importat cu succes");
    const auto subjects = read("discipline");
    ASSERT_EQ(subjects.size(), 1u);
    EXPECT_EQ(subjects[0].number("NRORE"), 4.5);
    EXPECT_EQ(subjects[0].text("CLASA"), "V A");
    // Importing subjects leaves retea empty.
    EXPECT_EQ(read("retea").size(), 0u);  // the network is never touched
}

TEST_F(Exchange, AnImportAsksFirstKeepsADatedCopyAndRestaurareCopieBringsItBack)
{
    const fs::path set = desktop / "Inspectorat_";
    fs::create_directories(set);
    // Three teachers from schools 1 and 5 give the "3 records from 2 schools" wording of the
    // question.
    records("cadre", {{{"CNP", "9999999999999"}, {"NUME", "NOU"}, {"CODSC", "1"}},
                      {{"CNP", "8888888888888"}, {"NUME", "ALT"}, {"CODSC", "1"}},
                      {{"CNP", "7777777777777"}, {"NUME", "AL TREILEA"}, {"CODSC", "5"}}});
    fs::copy_file(folder / "cadre.dbf", set / "cadre.dbf");
    records("cadre", kTeachers);
    const std::string before = bytesOf(folder / "cadre.dbf");

    // No (the default) leaves everything as it was.
    prompter->answerFile(set / "cadre.dbf");
    exchange::IMPCAD(ws);
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(shown()[1], "MsgNoYes|Importare cadre|Fisierul " + (set / "cadre.dbf").string() +
                              " aduce 3 inregistrari de la 2 scoli.\n\n"
                              "Tabela cadre.dbf are acum 4 inregistrari, care vor fi inlocuite toate.\n"
                              "Tabela de acum se pastreaza ca o copie in dosarul Copii (Program > Restaurare copie)."
                              "\n\nContinuati importul?");
    EXPECT_EQ(bytesOf(folder / "cadre.dbf"), before);
    EXPECT_FALSE(fs::exists(folder / "Copii"));

    // Yes: the table as it stood goes to Copii/ first.
    prompter->clear();
    prompter->answerFile(set / "cadre.dbf");
    prompter->answerYesNo(true);
    exchange::IMPCAD(ws);
    EXPECT_EQ(shown().back(), "MsgInfo|Importare cadre|Cadre.dbf s-a importat cu succes");
    EXPECT_EQ(read("cadre").size(), 3u);
    // The one dated copy holds the table's bytes from before the import.
    const std::vector<store::DatedCopy> copies = store::listDatedCopies(folder);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(bytesOf(copies[0].path), before);

    // Restaurare copie lists it and, asked, brings back its bytes.
    prompter->clear();
    exchange::Frmcopii frmCopii(ws);
    frmCopii.define();
    frmCopii.window().Show();
    const toolkit::Control list = frmCopii.window().control("Lstcopii");
    ASSERT_EQ(list.RowCount(), 1);
    // The single row comes preselected.
    EXPECT_EQ(list.Value().number(), 1);  // chosen, so Enter restores it
    EXPECT_EQ(list.RowText(1, 1), "cadre");
    EXPECT_EQ(list.RowText(1, 3), "4 inregistrari");
    // With no answer queued, the restore question is answered No, and the imported table stays.
    frmCopii.RESTORE();  // answered No
    EXPECT_EQ(read("cadre")[0].text("NUME"), "NOU");
    prompter->answerYesNo(true);
    frmCopii.RESTORE();
    EXPECT_EQ(bytesOf(folder / "cadre.dbf"), before);
    // Counted since the last clear: the first restore's question, then the second restore's
    // question and its confirmation.
    ASSERT_EQ(shown().size(), 3u);
    EXPECT_TRUE(shown()[1].starts_with("MsgNoYes|Restaurare copie|Tabela cadre.dbf (acum 3 inregistrari) va fi "
                                       "inlocuita cu copia din "))
        << shown()[1];
    EXPECT_TRUE(shown()[2].starts_with("MsgInfo|Restaurare copie|Tabela cadre.dbf a fost restaurata"));
    // Before restoring, the imported table is itself saved as a copy, so there are two.
    EXPECT_EQ(frmCopii.copies().size(), 2u);  // the imported table is kept too
    windowtest::expectAsDeclared(frmCopii.window());
    grab(frmCopii.window(), fs::path(TARVELIS_TEST_OUTPUT_DIR) / "frmCopii.png");
    EXPECT_TRUE(failures.empty());
}

TEST_F(Exchange, TheQuestionNamesAnEmptyFileAndTheOtherTablesFile)
{
    const fs::path set = desktop / "Inspectorat_";
    fs::create_directories(set);
    // A subjects table under a cadre-like name, and an empty teacher table. Neither question is
    // answered Yes, so cadre keeps its 4 records.
    fs::copy_file(folder / "discipline.dbf", set / "disciplinecadre.dbf");
    records("cadre", {});
    fs::copy_file(folder / "cadre.dbf", set / "goalcadre.dbf");
    records("cadre", kTeachers);
    prompter->answerFile(set / "disciplinecadre.dbf");
    exchange::IMPCAD(ws);
    prompter->answerFile(set / "goalcadre.dbf");
    exchange::IMPCAD(ws);
    ASSERT_EQ(shown().size(), 4u);
    EXPECT_NE(shown()[1].find("pare sa fie tabela discipline.dbf, nu cadre.dbf"), std::string::npos) << shown()[1];
    EXPECT_NE(shown()[3].find("nu are nicio inregistrare: tabela cadre.dbf va ramane goala."), std::string::npos)
        << shown()[3];
    EXPECT_EQ(read("cadre").size(), 4u);
}

TEST_F(Exchange, ADamagedFileSetIsRefusedWithTheReasonAndWithoutInspectoratTheDialogStartsInTheDocuments)
{
    const fs::path stick = folder / "stick";
    fs::create_directories(stick);
    std::string cut = bytesOf(folder / "discipline.dbf");
    // Five bytes are cut from the end.
    cut.resize(cut.size() - 5);  // a copy onto a drive that filled up
    std::ofstream(stick / "discipline.dbf", std::ios::binary) << cut;
    const std::string before = bytesOf(folder / "discipline.dbf");
    prompter->answerFile(stick / "discipline.dbf");
    exchange::IMPDIS(ws);
    // With no Inspectorat_ folder on the desktop, the dialog starts in Documents.
    EXPECT_EQ(shown(), std::vector<std::string>(
                           {"GetFile|Open File|" + documents.string(),
                            "MsgStop||Importul nu s-a efectuat: fisierul " + (stick / "discipline.dbf").string() +
                                " este deteriorat si nu poate fi citit in intregime."}));
    EXPECT_EQ(bytesOf(folder / "discipline.dbf"), before);
    EXPECT_FALSE(ws.used());
}

TEST_F(Exchange, AFullDiskDuringTheImportSaysSoAndChangesNothing)
{
    const fs::path set = desktop / "Inspectorat_";
    fs::create_directories(set);
    fs::copy_file(folder / "cadre.dbf", set / "cadre.dbf");
    const std::string before = bytesOf(folder / "cadre.dbf");
    prompter->answerFile(set / "cadre.dbf");
    // 100 bytes free is too little for the import.
    store::fs::simulateFreeSpace(100);
    exchange::IMPCAD(ws);
    store::fs::simulateFreeSpace(std::nullopt);
    EXPECT_TRUE(failures.empty());
    ASSERT_FALSE(shown().empty());
    EXPECT_EQ(shown().back(), "MsgStop||Nu este spatiu pe disc pentru importul tabelei cadre.dbf: nu s-a schimbat "
                              "nimic. Eliberati spatiu si repetati.");
    EXPECT_EQ(bytesOf(folder / "cadre.dbf"), before);
    // No leftover whose name begins with a dot may remain.
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
}

// ---- spreadsheet copies

TEST_F(Exchange, ExportMakesByteCopiesAndOpensTheChosenOne)
{
    prompter->answerFile(folder / "cadre.xls");
    exchange::EXPORT(ws);
    // Each .xls is a byte copy of its .dbf.
    for (const char* table : {"cadre", "discipline"})
        EXPECT_EQ(bytesOf(folder / (std::string(table) + ".xls")), bytesOf(folder / (std::string(table) + ".dbf")));
    EXPECT_EQ(shown(), std::vector<std::string>(
                           {"GetFile|Selectati fisierul de deschis (cadre.xlsx si discipline.xlsx se deschid cu Excel sau "
                            "LibreOffice)|" +
                                folder.string(),
                            "ShellOpen||" + (folder / "cadre.xls").string()}));
    EXPECT_TRUE(failures.empty());
}

#ifndef _WIN32
// New files of the export take the permissions the user's umask gives, as the
// tables have them; a file the export replaces keeps its own.
TEST_F(Exchange, ExportedFilesFollowTheUmaskAndReplacedOnesKeepTheirPermissions)
{
    using P = fs::perms;
    // umask 022 gives new files rw-r--r-- (0666 less 022 is 0644), and 027 gives rw-r-----. A file
    // already there keeps its rw-rw-r--.
    const P readWrite = P::owner_read | P::owner_write;
    const char* const made[] = {"cadre.xls", "discipline.xls", "cadre.xlsx", "discipline.xlsx"};
    const struct {
        mode_t umask;
        std::optional<P> before;  // the file the export replaces, none when new
        P after;
    } cases[] = {
        {022, std::nullopt, readWrite | P::group_read | P::others_read},
        {027, std::nullopt, readWrite | P::group_read},
        {022, readWrite | P::group_read | P::group_write, readWrite | P::group_read | P::group_write},
    };
    for (const auto& c : cases) {
        for (const char* name : made) {
            fs::remove(folder / name);
            if (c.before) {
                std::ofstream(folder / name) << "old";
                fs::permissions(folder / name, *c.before);
            }
        }
        // The umask is changed only around EXPORT and then restored.
        const mode_t previous = ::umask(c.umask);
        exchange::EXPORT(ws);
        ::umask(previous);
        for (const char* name : made)
            EXPECT_EQ(fs::status(folder / name).permissions(), c.after) << name << " umask " << c.umask;
    }
    EXPECT_TRUE(failures.empty());
}
#endif

// The export's progress box is on the screen before any work, with Renunta;
// stopped once cadre.xlsx is written beside its place, the export leaves the
// files of the export before as they were, and nothing beside them.
TEST_F(Exchange, TheExportShowsItsProgressAtOnceAndRenuntaKeepsTheEarlierFiles)
{
    const char* const made[] = {"cadre.xls", "discipline.xls", "cadre.xlsx", "discipline.xlsx"};
    for (const char* name : made) std::ofstream(folder / name) << "old";
    QString title;
    QStringList buttons;
    int firstValue = -1;
    QTimer look;
    // A zero-interval timer fires on each pass of the event loop while the progress box runs. It
    // records the first value, the title and the buttons, and clicks Renunta once the value
    // reaches half the maximum.
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        if (firstValue < 0) {
            firstValue = box->value();
            title = box->windowTitle();
            for (const QPushButton* b : box->findChildren<QPushButton*>()) buttons << b->text();
            // A picture of the box is saved only when TARVELIS_LOOK_DIR is set.
            if (const QByteArray look = qgetenv("TARVELIS_LOOK_DIR"); !look.isEmpty())
                box->grab().save(QString::fromLocal8Bit(look) + "/export-progress.png");
        }
        if (box->value() < box->maximum() / 2) return;
        for (QPushButton* b : box->findChildren<QPushButton*>())
            if (b->text() == "Renunta") b->click();
        look.stop();
    });
    look.start(0);
    exchange::EXPORT(ws);
    look.stop();

    // A first value of 0 shows the box was up before any work was done.
    EXPECT_EQ(firstValue, 0);
    EXPECT_EQ(title, "Exportare Excel");
    EXPECT_EQ(buttons, QStringList{"Renunta"});
    for (const char* name : made) EXPECT_EQ(bytesOf(folder / name), "old") << name;
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
    EXPECT_EQ(shown(), std::vector<std::string>({"MsgInfo|Exportare Excel|Exportul a fost oprit. Fisierele facute la "
                                                 "exportul anterior au ramas neschimbate."}));
    EXPECT_TRUE(failures.empty());
}

TEST_F(Exchange, ACopyHeldOpenIsNamedAndTheOtherCopyIsMade)
{
    // Relative names resolve in the work folder, which the tests keep as the current path.
    std::ofstream("cadre.xls") << "old";
    QProcess holder;
    holder.start(STORE_HOLD_TABLE, {"cadre.xls", "exclusive", "held.txt", "release.txt"});
    for (int i = 0; i < 500 && !fs::exists("held.txt"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists("held.txt"));

    exchange::EXPORT(ws);
    std::ofstream("release.txt") << "go";
    holder.waitForFinished();

    // The held copy stays old while the other copy is still made.
    EXPECT_EQ(bytesOf(folder / "cadre.xls"), "old");
    EXPECT_EQ(bytesOf(folder / "discipline.xls"), bytesOf(folder / "discipline.dbf"));
    ASSERT_GE(shown().size(), 1u);
    EXPECT_TRUE(shown()[0].starts_with("MsgStop|Atentie !|Fisierul " + (folder / "cadre.xls").string()))
        << shown()[0];
    EXPECT_TRUE(failures.empty());
}

TEST_F(Exchange, ASourceTableHeldElsewhereIsNamedByTheExport)
{
    std::ofstream("discipline.xls") << "old";
    QProcess holder;
    holder.start(STORE_HOLD_TABLE, {"discipline.dbf", "exclusive", "held.txt", "release.txt"});
    for (int i = 0; i < 500 && !fs::exists("held.txt"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists("held.txt"));

    exchange::EXPORT(ws);
    std::ofstream("release.txt") << "go";
    holder.waitForFinished();

    EXPECT_EQ(bytesOf(folder / "discipline.xls"), "old");
    ASSERT_GE(shown().size(), 1u);
    EXPECT_EQ(shown()[0], "MsgStop|Atentie !|Tabela discipline.dbf este folosita de alt program si nu a fost "
                          "copiata. Fisierul " + (folder / "discipline.xls").string() + " este copia veche.");
    // The copy's open and the workbook's were refused, as such refusals are: quietly.
    ASSERT_GE(failures.size(), 1u);
    // Each refusal recorded is the sharing refusal, code 32.
    for (const runtime::Error& e : failures)
        EXPECT_EQ(e.osCode, 32);
    failures.clear();
}

}  // namespace

namespace {

TEST_F(Exchange, TheWindowIsDeclaredAsItsTable)
{
    // The drive list is only needed to construct the window here.
    exchange::Frmfisier frmFisier(ws, {"A:"});
    frmFisier.define();
    frmFisier.window().Show();
    QWidget* window = widget(frmFisier.window());
    EXPECT_EQ(window->windowTitle(), "Creare fisier pentru inspectorat");
    EXPECT_EQ(window->frameGeometry().size(), QSize(300, 200));
    windowtest::expectAsDeclared(frmFisier.window());
    grab(frmFisier.window(), fs::path(TARVELIS_TEST_OUTPUT_DIR) / "frmFisier.png");

    // Iesire releases the window: its controls are gone with it.
    toolkit::Control ok = frmFisier.window().control("cmdOk");
    // The posted deferred deletes are sent, so the released window's widgets are gone before the
    // control is checked.
    QTest::mouseClick(widget(frmFisier.window().control("cmdCan")), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(ok.valid());
}

}  // namespace
