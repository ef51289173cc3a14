/*
 * Describes a merge plan as history entries and applies the merge with that history. mergeHistory
 * makes, for each changing school, entries for its teacher changes plus one summary entry.
 * applyMergeWithHistory first writes those entries to a prepared file. It then hands applyMerge
 * the pair of that file and istoric.dbf, and removes the prepared file itself when the merge fails
 * before the replacement journal exists.
 */
#include "exchange/preluare_history.h"

#include "runtime/clock.h"
#include "store/names.h"
#include "store/replace_together.h"

#include <system_error>

namespace exchange {

namespace {

constexpr const char* kOperation = "Preluare";

// Only a count of exactly 1 takes the singular word.
std::string count(long n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::vector<store::HistoryEntry> mergeHistory(const merge::Plan& plan, const std::vector<merge::FileSet>& sets)
{
    std::vector<store::HistoryEntry> entries;
    for (const merge::SchoolPlan& school : plan.schools) {
        // Schools that change nothing, or whose fileSet is not an index into `sets`, leave no
        // history.
        if (!school.changesAnything() || school.fileSet < 0 ||
            static_cast<std::size_t>(school.fileSet) >= sets.size())
            continue;
        const std::string folder = sets[static_cast<std::size_t>(school.fileSet)].folder.string();
        for (const merge::TeacherChange& t : school.changes) {
            // The fields shared by this teacher's entries. For an added or removed teacher `field`
            // stays empty.
            store::HistoryEntry base{.operation = kOperation, .cnp = t.cnp, .codsc = static_cast<double>(school.code),
                                     .nume = t.name, .table = "cadre", .source = folder};
            switch (t.kind) {
            case merge::TeacherChange::Kind::Added:
                base.after = "adaugat";
                entries.push_back(base);
                break;
            case merge::TeacherChange::Kind::Removed:
                base.before = "in registru";
                base.after = "scos";
                entries.push_back(base);
                break;
            case merge::TeacherChange::Kind::Changed:
                // One entry per changed field. A Changed teacher with no fields leaves no entry.
                for (const merge::FieldChange& f : t.fields) {
                    store::HistoryEntry entry = base;
                    entry.field = f.field;
                    entry.before = f.before;
                    entry.after = f.after;
                    entries.push_back(std::move(entry));
                }
                break;
            }
        }
        // The school's summary carries no CNP or table. A school with 1 teacher and 3 subjects now
        // reads "1 cadru, 3 discipline" before.
        store::HistoryEntry summary{.operation = kOperation, .codsc = static_cast<double>(school.code),
                                    .nume = school.name, .source = folder};
        summary.before = count(school.teachersNow, "cadru", "cadre") + ", " +
                         count(school.subjectsNow, "disciplina", "discipline");
        summary.after = count(school.teachersIn, "cadru", "cadre") + ", " +
                        count(school.subjectsIn, "disciplina", "discipline") + ": " +
                        std::to_string(school.added) + " adaugate, " + std::to_string(school.removed) + " scoase, " +
                        std::to_string(school.changed) + " schimbate" +
                        (school.addToNetwork ? "; scoala intra in retea" : "");
        entries.push_back(std::move(summary));
    }
    return entries;
}

bool applyMergeWithHistory(const std::filesystem::path& workdir, const merge::RegisterView& view,
                           const std::vector<merge::FileSet>& sets, const merge::Plan& plan, std::string& reason,
                           const merge::BeforeReplace& beforeReplace)
{
    int osCode = 0;
    const std::filesystem::path prepared =
        store::prepareHistory(workdir, mergeHistory(plan, sets), runtime::Clock::now(), osCode);
    // An empty path means the history file could not be prepared, and osCode holds the system
    // error. The register has not been touched at this point.
    if (prepared.empty()) {
        reason = "Preluarea nu s-a efectuat: istoricul modificarilor (istoric.dbf) nu a putut fi scris (eroarea " +
                 std::to_string(osCode) + "). Registrul nu s-a schimbat.";
        return false;
    }
    const std::filesystem::path history = store::existingSpelling(workdir / "istoric.dbf");
    // The prepared history goes with istoric.dbf as one more file to replace in the same step as
    // the tables.
    if (merge::applyMerge(workdir, view, sets, plan, reason, beforeReplace, {}, {{prepared, history}}))
        return true;
    // Left unless the replacement's journal has taken it.
    std::error_code ec;
    if (!std::filesystem::exists(workdir / store::kReplaceJournalName, ec))
        std::filesystem::remove(prepared, ec);
    return false;
}

}  // namespace exchange
