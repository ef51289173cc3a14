/*
 * Builds the small register tables the merge tests use, and reads them back. The writers turn
 * plain structs into dbf bytes through storetest::makeDbf under fixed file names. The readers open
 * those same files with store::Table, skip deleted records and rebuild structs from each live row.
 * The readers go by column position, so they rely on the column orders fixed in kCadre,
 * kDiscipline and kSchools. Teachers and subjects come back sorted, so two registers compare equal
 * whatever their record order.
 */
#include "merge_fixture.h"

#include "dbf_bytes.h"
#include "file_bytes.h"
#include "runtime/text.h"
#include "store/field_codec.h"
#include "store/table.h"

#include <algorithm>

namespace mergetest {

namespace {

using storetest::Col;
using storetest::Row;

// readTeachers indexes these columns by position: CODSC 0, NUME 1, CNP 2, NROREN 3.
const std::vector<Col> kCadre = {{"CODSC", 'N', 6}, {"NUME", 'C', 40}, {"CNP", 'C', 13}, {"NROREN", 'N', 6, 2},
                                 {"DIRECTOR", 'L', 1}};
// readSubjects takes CNP 0, DISCIPLINA 2, NRORE 3, CLASA 4 and CODSC 5; NUME at 1 is filled from
// the matching teacher.
const std::vector<Col> kDiscipline = {{"CNP", 'C', 13},   {"NUME", 'C', 40}, {"DISCIPLINA", 'C', 50},
                                      {"NRORE", 'N', 6, 2}, {"CLASA", 'C', 10}, {"CODSC", 'N', 6}};
// retea.dbf and scoli.dbf share this layout; readNetwork takes CODSC at index 1.
const std::vector<Col> kSchools = {{"DENSC", 'C', 60}, {"CODSC", 'N', 6}, {"BUGET", 'C', 6}};

// Right-aligns as numeric fields are stored, e.g. 2304 at width 6 gives "  2304"; s must be no
// longer than width.
std::string right(const std::string& s, std::size_t width) { return std::string(width - s.size(), ' ') + s; }

// Each live record of a table as its fields' texts (trimmed).
std::vector<std::vector<std::string>> rowsOf(const std::filesystem::path& file)
{
    std::vector<std::vector<std::string>> rows;
    auto opened = store::Table::open(file, true, true);
    // A missing or unopenable table yields no rows, so the register reads as empty rather than
    // failing.
    if (!opened.table)
        return rows;
    // Record numbers start at 1.
    for (long r = 1; r <= opened.table->recordCount(); ++r) {
        int osCode = 0;
        const char* record = opened.table->view(r, osCode);
        // Records that cannot be viewed, or that carry the '*' deletion mark in their first byte,
        // are left out.
        if (!record || record[0] == '*')
            continue;
        std::vector<std::string> row;
        for (const store::Field& f : opened.table->fields())
            row.emplace_back(runtime::trimmed(std::string_view(record + f.offset, static_cast<std::size_t>(f.width))));
        rows.push_back(std::move(row));
    }
    return rows;
}

// Subjects carry no teacher name, so NUME comes from the teacher with the same CNP and school, or
// "FARA CADRU" when none matches.
std::string nameFor(const std::vector<Teacher>& teachers, const Subject& s)
{
    for (const Teacher& t : teachers)
        if (t.cnp == s.cnp && t.school == s.school)
            return t.name;
    return "FARA CADRU";
}

}  // namespace

void writeTables(const std::filesystem::path& folder, const std::vector<Teacher>& teachers,
                 const std::vector<Subject>& subjects)
{
    std::vector<Row> cadre, discipline;
    for (const Teacher& t : teachers)
        cadre.push_back(Row{{right(std::to_string(t.school), 6), t.name, t.cnp, right(t.norm, 6), "F"}});
    for (const Subject& s : subjects)
        discipline.push_back(Row{{s.cnp, nameFor(teachers, s), s.subject, right(s.hours, 6), s.clasa,
                                  right(std::to_string(s.school), 6)}});
    testsupport::writeFile(folder / "cadre.dbf", storetest::makeDbf(kCadre, cadre));
    testsupport::writeFile(folder / "discipline.dbf", storetest::makeDbf(kDiscipline, discipline));
}

// Writes the history table with its columns and no records.
void writeHistoryTable(const std::filesystem::path& folder)
{
    testsupport::writeFile(folder / "istoric.dbf",
                           storetest::makeDbf({{"DATA", 'D', 8}, {"ORA", 'C', 8}, {"OPERATIA", 'C', 30},
                                               {"CNP", 'C', 13}, {"CODSC", 'N', 6}, {"NUME", 'C', 40},
                                               {"TABELA", 'C', 10}, {"CAMPUL", 'C', 10}, {"INAINTE", 'C', 200},
                                               {"DUPA", 'C', 200}, {"SURSA", 'C', 200}},
                                              {}));
}

void writeSchools(const std::filesystem::path& folder, const std::vector<School>& network,
                  const std::vector<School>& master)
{
    auto rows = [](const std::vector<School>& schools) {
        std::vector<Row> out;
        for (const School& s : schools)
            out.push_back(Row{{s.name, right(std::to_string(s.code), 6), "410000"}});
        return out;
    };
    testsupport::writeFile(folder / "retea.dbf", storetest::makeDbf(kSchools, rows(network)));
    testsupport::writeFile(folder / "scoli.dbf", storetest::makeDbf(kSchools, rows(master)));
}

std::vector<Teacher> readTeachers(const std::filesystem::path& folder)
{
    std::vector<Teacher> out;
    // Trimming lets "  2304" parse back to 2304; the struct takes school, CNP, name, then norm.
    for (const auto& r : rowsOf(folder / "cadre.dbf"))
        out.push_back({std::stol(r[0]), r[2], r[1], r[3]});
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<Subject> readSubjects(const std::filesystem::path& folder)
{
    std::vector<Subject> out;
    for (const auto& r : rowsOf(folder / "discipline.dbf"))
        out.push_back({std::stol(r[5]), r[0], r[2], r[4], r[3]});
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<long> readNetwork(const std::filesystem::path& folder)
{
    std::vector<long> out;
    // The network is returned in file order; callers that compare it must sort it.
    for (const auto& r : rowsOf(folder / "retea.dbf"))
        out.push_back(std::stol(r[1]));
    return out;
}

}  // namespace mergetest
