/*
 * Builds the RegisterTest fixture on top of the work folder fixture. SetUp copies the report
 * definition into the folder, makes a tmp subfolder held by a TemporaryFolderVariable, and turns
 * the DELETED setting on; TearDown undoes these in reverse order. smallRegister fills retea, cadre
 * and discipline, then marks the last record of cadre and of discipline deleted. To check a print,
 * a test calls saveThePreview before printing with the callback from printer, so the preview is
 * saved as a PDF and closed. pdfLines then reads that PDF back as lines of squeezed text.
 */
#include "check_fixture.h"

#include <cstdlib>
#include <sstream>

#include "pdf_reader.h"
#include "report/extreport.h"
#include "toolkit/preview_window.h"

namespace statstest {

namespace fs = std::filesystem;

void RegisterTest::SetUp()
{
    // The base SetUp runs first because it provides `folder`, which every step below uses.
    WorkFolderTest::SetUp();
    // copy_file with default options throws if the target already exists, so this step relies on a
    // fresh folder.
    for (const char* report : {"verific.rpt"})
        fs::copy_file(fs::path(TARVELIS_SUPPLIED_DIR) / report, folder / report);
    fs::create_directories(folder / "tmp");
    // Emplaced only after the directory exists; the optional lets TearDown release it before the
    // base fixture's own teardown.
    tempFolder_.emplace(folder / "tmp");
    // With DELETED on, records marked deleted in smallRegister are skipped, which is what keeps
    // them out of the check.
    ws.SET(store::setting::DELETED, true);
}

void RegisterTest::TearDown()
{
    // Released first, the reverse of SetUp, so it ends while the work folder is still in place.
    tempFolder_.reset();
    WorkFolderTest::TearDown();
}

void RegisterTest::smallRegister()
{
    // Only 2304 and 2414 are in the network, so any record with code 9999 belongs to a school
    // outside it.
    records("retea", {{{"DENSC", "COLEGIUL A"}, {"CODSC", "2304"}, {"BUGET", "410001"}},
                      {{"DENSC", "SCOALA B"}, {"CODSC", "2414"}, {"BUGET", "410011"}}});
    using R = windowtest::Record;
    // Every teacher teaches 0 hours on a norm of 18 and has sound seniority,
    // except where the line says otherwise.
    const auto teacher = [](std::string name, std::string code, std::string school, R more = {}) {
        // The defaults give a norm of 18 against 0 hours. A seniority of 10 total, 8 at the school
        // and 5 in teaching stays within the rules for these birth years.
        R r{{"NUME", name}, {"CNP", code}, {"CODSC", school}, {"NROREN", "18"}, {"TOTALORE", "0"},
            {"VECHIME", "10"}, {"VECHIMEI", "8"}, {"VECHIMEU", "5"}, {"ANGRAD", "2010"},
            {"ANCURS", "2020"}, {"ANDIP", "2000"}};
        // Overrides replace a default or add a field, e.g. ALBU ION's TOTALORE 18 replaces 0, and
        // HAGI LIA gains DENS, which the defaults lack.
        for (auto& [field, value] : more) r[field] = value;
        return r;
    };
    records("cadre",
            {teacher("ALBU ION", "1700315350015", "2304", {{"TOTALORE", "18"}, {"VECHIME", "20"}, {"VECHIMEI", "20"},
                                                           {"VECHIMEU", "10"}}),  // the clean teacher
             teacher("BARBU ANA", "", "2304"),
             teacher("CAZAN DAN", "1800202350031", "2304"),
             teacher("DOBRE ION", "1681111350041", "2304"),
             teacher("DOBRE IOAN", "1681111350041", "2414"),
             teacher("ENE MARIA", "2790707350058", "2414"),
             teacher("ENE MARIA", "2790707350058", "2414"),
             teacher("FLOREA VLAD", "2810404350068", "2304", {{"TOTALORE", "20"}}),
             teacher("HAGI LIA", "2760809350087", "9999", {{"DENS", "SCOALA DESFIINTATA"}}),
             teacher("IANCU TOMA", "1900505350095", "2414", {{"TOTALORE", "28"}}),
             teacher("JITARU EMILIA", "2830303350105", "2414", {{"NROREN", "0"}, {"TOTALORE", "4"}}),
             teacher("LUCA PAUL", "1771010350115", "2414", {{"VECHIME", "15"}, {"VECHIMEI", "10"}, {"VECHIMEU", "12"}}),
             teacher("MUNTEANU ION", "1690909350124", "2304", {{"ANGRAD", "2030"}}),
             teacher("ZAHARIA STERS", "", "9999", {{"TOTALORE", "99"}})});
    const auto subject = [](std::string code, std::string school, std::string name, std::string subjectName,
                            std::string hours) {
        return R{{"CNP", code}, {"CODSC", school}, {"NUME", name}, {"DISCIPLINA", subjectName}, {"CLASA", "9A"},
                 {"NRORE", hours}, {"SECTIA", "ROMANA"}};
    };
    // ALBU ION's live subject hours are 10 + 8 = 18, equal to his TOTALORE. His 5-hour row is the
    // last record and is deleted below, so it never adds to the sum.
    records("discipline", {subject("1700315350015", "2304", "ALBU ION", "MATEMATICA", "10"),
                           subject("1700315350015", "2304", "ALBU ION", "MATEMATICA", "8"),
                           subject("2810404350068", "2304", "FLOREA VLAD", "FIZICA", "18"),
                           subject("1851201350072", "2414", "GHITA RADU", "FIZICA", "3"),
                           subject("1900505350095", "2414", "IANCU TOMA", "CHIMIE", "28"),
                           subject("2830303350105", "2414", "JITARU EMILIA", "BIOLOGIE", "4"),
                           subject("1700315350015", "2304", "ALBU ION", "MATEMATICA", "5")});
    // The last teacher and the last subject are deleted: hidden from the check.
    for (const char* table : {"cadre", "discipline"}) {
        // Each table is opened, moved to its last record, marked deleted and closed again. This
        // hits ZAHARIA STERS and ALBU ION's third subject row, as both were appended last.
        ws.DBUSEAREA(true, table);
        ws.DBGOBOTTOM();
        ws.DBDELETE();
        ws.DBCLOSEAREA();
    }
}

runtime::PrintReport RegisterTest::printer()
{
    // The lambda captures `this`, so it must not be called after the fixture is gone. Each call
    // builds its own ReportServices from the fixture's work areas, state and surface.
    return [this](const std::string& name) {
        report::ReportServices services{ws, state, surface};
        report::EXTREPORT(name, services);
    };
}

void RegisterTest::saveThePreview(const fs::path& pdf)
{
    // The save-file answer is queued first, because SAVEPDF asks for the file name when the
    // preview opens.
    prompter->answerSaveFile(pdf);
    // Must be registered before the print starts. A failed save fails the test through
    // EXPECT_TRUE, and closing the preview lets the print call return.
    surface.onPreviewShown([pdf](toolkit::PreviewWindow& preview) {
        EXPECT_TRUE(preview.SAVEPDF());
        preview.close();
    });
}

std::vector<std::string> RegisterTest::pdfLines(const fs::path& pdf)
{
    // The PDF is kept for later inspection before it is read.
    printtest::keepForLooking(pdf);
    std::vector<std::string> lines;
    std::istringstream text(printtest::pdfText(pdf));
    std::string line;
    while (std::getline(text, line)) {
        std::string squeezed;
        for (const char c : line) {
            const bool blank = c == ' ' || c == '\f' || c == '\t';
            if (blank) {
                // A blank is added only after a non-blank character, so leading blanks vanish and
                // runs collapse: "  A \t B" becomes "A B".
                if (!squeezed.empty() && squeezed.back() != ' ') squeezed += ' ';
            } else {
                squeezed += c;
            }
        }
        while (!squeezed.empty() && squeezed.back() == ' ') squeezed.pop_back();
        // Lines made only of blanks end up empty and are dropped.
        if (!squeezed.empty()) lines.push_back(squeezed);
    }
    return lines;
}

}  // namespace statstest
