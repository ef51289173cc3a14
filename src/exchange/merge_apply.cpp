/*
 * Applies a merge plan to the register. cadre.dbf and discipline.dbf are each rebuilt as a
 * prepared table beside the original: first the live records of schools outside the plan, then
 * each planned school's records read again from its file set. Those records are checked against
 * the count and hash sums taken when the sets were compared. retea.dbf is rebuilt only when
 * schools are to be added, copying them from scoli.dbf. applyMerge then lets the caller refuse,
 * checks that no target is held by another program, and replaces every file in one step together
 * with the caller's own replacements.
 */
#include "exchange/merge_apply.h"

#include "exchange/merge_index.h"
#include "exchange/merge_read.h"
#include "runtime/value.h"
#include "store/field_codec.h"
#include "store/names.h"
#include "store/strict_read.h"
#include "store/table.h"
#include "store/workspace.h"

#include <cstring>
#include <map>
#include <memory>
#include <set>

namespace exchange::merge {

namespace {

std::filesystem::path tableIn(const std::filesystem::path& folder, const char* name)
{
    return store::existingSpelling(folder / name);
}

// Disk full and sharing violation get their own wording; any other OS code is quoted by number.
std::string writeProblem(const char* file, int osCode)
{
    if (osCode == store::fs::DISK_FULL)
        return std::string("Preluarea nu s-a efectuat: discul este plin (") + file + ").";
    if (osCode == store::fs::SHARING_VIOLATION)
        return std::string("Preluarea nu s-a efectuat: ") + file + " este folosit de alt program.";
    return std::string("Preluarea nu s-a efectuat: ") + file + " nu poate fi scris (eroarea " +
           std::to_string(osCode) + ").";
}

// Records are copied by offset, so the register table must still have the compared record length
// and the same fields in the same order, each with equal name, type, width and offset.
bool sameLayout(const store::Table& table, const Layout& layout)
{
    if (table.recordLength() != layout.recordLength || table.fields().size() != layout.fields.size())
        return false;
    for (std::size_t i = 0; i < layout.fields.size(); ++i) {
        const store::Field& a = table.fields()[i];
        const store::Field& b = layout.fields[i];
        if (a.name != b.name || a.type != b.type || a.width != b.width || a.offset != b.offset)
            return false;
    }
    return true;
}

// One register table rewritten: its live records of the schools that stay,
// then each merged school's records from its file set.
struct Rewrite {
    const char* file;
    const Layout* layout;
    // Chooses which table of each FileSet feeds this rewrite.
    SetTable FileSet::*table;
    bool teachers;  // cadre; else discipline
    // Null until rewrite creates it beside the register table; applyMerge later takes its path as
    // the replacement's source.
    std::unique_ptr<store::PreparedTable> prepared;
    std::filesystem::path target;
};

// A file set's records of the schools taken from it, read again from its
// file: the one being written goes straight to the new table, the others
// wait for their turn. Each school's records must be those compared (count
// and hashes), or the apply stops.
class SetRecords {
public:
    SetRecords(Rewrite& w, const std::vector<FileSet>& sets, const Plan& plan) : w_(w), sets_(sets), plan_(plan) {}

    // Example: planned schools 101 and 102 both come from set 0. Asking for 101 reads the set's
    // table once, appends 101's records and keeps 102's in waiting_. Asking for 102 then only
    // appends what was kept, with no second read or check.
    bool appendSchool(const SchoolPlan& school, std::string& reason)
    {
        int osCode = 0;
        if (auto it = waiting_.find(school.code); it != waiting_.end()) {
            const Records& records = it->second;
            for (std::size_t i = 0; i < records.size(); ++i)
                if (!w_.prepared->append(records.at(i), osCode)) {
                    reason = writeProblem(w_.file, osCode);
                    return false;
                }
            waiting_.erase(it);
            return true;
        }
        const FileSet& set = sets_[static_cast<std::size_t>(school.fileSet)];
        const SetTable& table = set.*w_.table;
        const Layout& layout = *w_.layout;
        // Every planned school of this set gets a tally, zero if the file has none of its records,
        // so vanished records still fail the comparison.
        std::map<long, Tally> tally;
        for (const SchoolPlan& s : plan_.schools)
            if (s.fileSet == school.fileSet) {
                tally[s.code];
                if (s.code != school.code)
                    waiting_[s.code].length = layout.recordLength;
            }
        SchoolCodes codes(layout);
        bool written = true;
        store::SourceSummary summary;
        const store::ImportCheck check = store::readStrict(
            table.file, {layout.fields, layout.recordLength, w_.teachers ? "cadre" : "discipline"},
            [&](const char* records, long count) {
                for (long k = 0; k < count; ++k) {
                    // Records sit back to back, so record k begins k record lengths into the
                    // block.
                    const char* record = records + static_cast<std::size_t>(k) * static_cast<std::size_t>(layout.recordLength);
                    const long code = codes.of(record);
                    const auto t = tally.find(code);
                    if (t == tally.end())
                        continue;
                    ++t->second.count;
                    // Hashes are summed, so the check does not depend on record order.
                    t->second.sum += recordHash(record, layout.recordLength);
                    if (code != school.code)
                        waiting_[code].add(record);
                    else if (!w_.prepared->append(record, osCode))
                        return written = false;
                }
                return true;
            },
            summary);
        // written is false only when an append inside the reader failed and its false answer
        // stopped the read; osCode then holds the failure.
        if (!written) {
            reason = writeProblem(w_.file, osCode);
            return false;
        }
        bool same = check.ok();
        for (const auto& [code, t] : tally) {
            const SetSchool* compared = set.school(code);
            // Expected figures come from the comparison: the size of the school's teacher list, or
            // its subject count, and zero for a school the set no longer holds.
            const long count = !compared ? 0 : w_.teachers ? static_cast<long>(compared->teachers.size()) : compared->subjects;
            const std::uint64_t sum = !compared ? 0 : w_.teachers ? compared->teacherSum : compared->subjectSum;
            // The strict read's own check must pass too; one differing school fails the whole set.
            same = same && t.count == count && t.sum == sum;
        }
        if (!same) {
            reason = "Preluarea nu s-a efectuat: fisierele din " + set.folder.string() +
                     " s-au schimbat de la comparare. Adaugati-le din nou.";
            return false;
        }
        return true;
    }

private:
    struct Tally {
        long count = 0;
        std::uint64_t sum = 0;
    };
    Rewrite& w_;
    const std::vector<FileSet>& sets_;
    const Plan& plan_;
    std::map<long, Records> waiting_;
};

bool rewrite(const std::filesystem::path& workdir, Rewrite& w, const std::vector<FileSet>& sets, const Plan& plan,
             std::string& reason)
{
    w.target = tableIn(workdir, w.file);
    store::Table::OpenResult opened = store::Table::open(w.target, true, false);
    if (!opened.table) {
        reason = writeProblem(w.file, opened.osCode);
        return false;
    }
    store::Table& table = *opened.table;
    if (!sameLayout(table, *w.layout)) {
        reason = std::string("Preluarea nu s-a efectuat: ") + w.file + " s-a schimbat de la comparare.";
        return false;
    }
    int osCode = 0;
    w.prepared = store::PreparedTable::beside(table, osCode);
    if (!w.prepared) {
        reason = writeProblem(w.file, osCode);
        return false;
    }
    // Every planned school loses all its register records, even one whose file set holds none of
    // its records.
    std::set<long> merged;
    for (const SchoolPlan& s : plan.schools)
        merged.insert(s.code);
    SchoolCodes codes(*w.layout);
    for (long r = 1; r <= table.recordCount(); ++r) {
        const char* record = table.view(r, osCode);
        if (!record) {
            reason = std::string("Preluarea nu s-a efectuat: ") + w.file + " nu poate fi citit in intregime.";
            return false;
        }
        // A first byte '*' marks a deleted record, which is dropped.
        if (record[0] == '*' || merged.count(codes.of(record)))
            continue;
        if (!w.prepared->append(record, osCode)) {
            reason = writeProblem(w.file, osCode);
            return false;
        }
    }
    SetRecords records(w, sets, plan);
    for (const SchoolPlan& s : plan.schools)
        if (!records.appendSchool(s, reason))
            return false;
    if (!w.prepared->finish(osCode)) {
        reason = writeProblem(w.file, osCode);
        return false;
    }
    return true;
}

// The network with the schools to add, copied from scoli field by field.
bool extendNetwork(const std::filesystem::path& workdir, const Plan& plan,
                   std::unique_ptr<store::PreparedTable>& prepared, std::filesystem::path& target,
                   std::string& reason)
{
    // With no school flagged addToNetwork nothing is opened and prepared stays null, which
    // applyMerge reads as the network not being replaced.
    std::set<long> adding;
    for (const SchoolPlan& s : plan.schools)
        if (s.addToNetwork)
            adding.insert(s.code);
    if (adding.empty())
        return true;
    target = tableIn(workdir, "retea.dbf");
    store::Table::OpenResult retea = store::Table::open(target, true, false);
    store::Table::OpenResult scoli = store::Table::open(tableIn(workdir, "scoli.dbf"), true, true);
    if (!retea.table || !scoli.table) {
        // The message names whichever table failed to open, retea.dbf checked first.
        reason = writeProblem(retea.table ? "scoli.dbf" : "retea.dbf", retea.table ? scoli.osCode : retea.osCode);
        return false;
    }
    int osCode = 0;
    prepared = store::PreparedTable::beside(*retea.table, osCode);
    if (!prepared) {
        reason = writeProblem("retea.dbf", osCode);
        return false;
    }
    // A table without a CODSC field gives code 0 for every record.
    auto codeOf = [](const store::Table& t, const char* record) {
        for (const store::Field& f : t.fields())
            if (f.name == "CODSC")
                return static_cast<long>(runtime::numberOf(store::fieldValue(f, record)));
        return 0L;
    };
    for (long r = 1; r <= retea.table->recordCount(); ++r) {
        const char* record = retea.table->view(r, osCode);
        // Deleted network records are dropped, and an unreadable one stops the apply.
        if (!record || (record[0] != '*' && !prepared->append(record, osCode))) {
            reason = writeProblem("retea.dbf", osCode);
            return false;
        }
    }
    std::vector<char> out(static_cast<std::size_t>(prepared->recordLength()));
    for (long r = 1; r <= scoli.table->recordCount(); ++r) {
        const char* record = scoli.table->view(r, osCode);
        if (!record) {
            reason = writeProblem("scoli.dbf", osCode);
            return false;
        }
        const long code = codeOf(*scoli.table, record);
        // erase succeeds only on a code's first live occurrence, so a school listed twice in scoli
        // is added once.
        if (record[0] == '*' || !adding.erase(code))
            continue;
        // Fields that scoli lacks stay blank; each field matched by name must be put with result
        // Done, or the apply stops.
        std::memset(out.data(), ' ', out.size());
        for (const store::Field& to : prepared->fields())
            for (const store::Field& from : scoli.table->fields())
                if (from.name == to.name &&
                    store::putField(to, out.data(), store::fieldValue(from, record)) != store::FieldPut::Done) {
                    reason = "Preluarea nu s-a efectuat: scoala " + std::to_string(code) +
                             " din scoli.dbf nu incape in retea.dbf.";
                    return false;
                }
        if (!prepared->append(out.data(), osCode)) {
            reason = writeProblem("retea.dbf", osCode);
            return false;
        }
    }
    if (!prepared->finish(osCode)) {
        reason = writeProblem("retea.dbf", osCode);
        return false;
    }
    return true;
}

}  // namespace

bool applyMerge(const std::filesystem::path& workdir, const RegisterView& view, const std::vector<FileSet>& sets,
                const Plan& plan, std::string& reason, const BeforeReplace& beforeReplace,
                const store::ReplaceStep& step, const std::vector<store::Replacement>& alongside)
{
    Rewrite cadre{"cadre.dbf", &view.layout.cadre, &FileSet::cadre, true, nullptr, {}};
    Rewrite discipline{"discipline.dbf", &view.layout.discipline, &FileSet::discipline, false, nullptr, {}};
    std::unique_ptr<store::PreparedTable> network;
    std::filesystem::path networkTarget;
    // Cadre, then discipline, then the network are prepared; a failure in any of them returns
    // before a register file is replaced.
    if (!rewrite(workdir, cadre, sets, plan, reason) || !rewrite(workdir, discipline, sets, plan, reason) ||
        !extendNetwork(workdir, plan, network, networkTarget, reason))
        return false;

    std::vector<store::Replacement> replacements = {{cadre.prepared->path(), cadre.target},
                                                    {discipline.prepared->path(), discipline.target}};
    if (network)
        replacements.push_back({network->path(), networkTarget});
    std::vector<std::filesystem::path> targets;
    for (const store::Replacement& r : replacements)
        targets.push_back(r.target);
    // beforeReplace sees only the merge's own targets and may refuse with a reason.
    if (beforeReplace && !beforeReplace(targets, reason))
        return false;
    for (const store::Replacement& r : replacements)
        if (store::fileHeldElsewhere(r.target.string())) {
            reason = "Preluarea nu s-a efectuat: " + r.target.filename().string() + " este folosit de alt program.";
            return false;
        }

    // The caller's alongside replacements join after the checks and are replaced in the same step.
    replacements.insert(replacements.end(), alongside.begin(), alongside.end());
    // keep is called only once every check has passed, just before the files are swapped.
    cadre.prepared->keep();
    discipline.prepared->keep();
    if (network)
        network->keep();
    int osCode = 0;
    if (!store::replaceTogether(replacements, osCode, step)) {
        reason = "Preluarea nu s-a putut incheia (eroarea " + std::to_string(osCode) +
                 "). Registrul ramane cel de dinainte sau, daca a inceput inlocuirea, este terminata la "
                 "urmatoarea deschidere a dosarului de lucru.";
        return false;
    }
    return true;
}

}  // namespace exchange::merge
