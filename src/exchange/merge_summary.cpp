/*
 * Turns a Plan and its file sets into the summary text and the question asked before the merge.
 * summaryLines writes the set counts and then a fixed-width table with one row per school taken.
 * Rows for kept schools, the conflicts and the refused sets follow, and the last line gives the
 * register's totals after the merge. column() right-aligns each number to the width of its
 * heading, so the rows line up. applyQuestion adds the plan's per-school counters through count()
 * and makes each noun and participle agree with its number.
 */
#include "exchange/merge_summary.h"

#include "runtime/counted.h"

#include <cstdio>

namespace exchange::merge {

namespace {

using runtime::counted;
using runtime::nouns::kCadre;
using runtime::nouns::kDiscipline;
using runtime::nouns::kScoli;

// "%*ld" right-aligns to `width`, so column(42, 6) is "    42". A wider number is not cut, so it
// pushes the rest of its row to the right.
std::string column(long value, int width)
{
    char text[32];
    std::snprintf(text, sizeof text, "%*ld", width, value);
    return text;
}

// The member pointer picks which counter to add up. Only plan.schools is summed, never plan.kept.
long count(const Plan& plan, long SchoolPlan::*what)
{
    long total = 0;
    for (const SchoolPlan& s : plan.schools)
        total += s.*what;
    return total;
}

}  // namespace

std::vector<std::string> summaryLines(const Plan& plan, const std::vector<FileSet>& sets)
{
    std::vector<std::string> lines;
    long accepted = 0;
    for (const FileSet& s : sets)
        accepted += s.accepted() ? 1 : 0;
    // Refused sets are counted as all sets minus those accepted.
    lines.push_back("Seturi de fisiere: " + std::to_string(sets.size()) + ", citite: " + std::to_string(accepted) +
                    ", refuzate: " + std::to_string(static_cast<long>(sets.size()) - accepted));
    // Each heading, with its leading blanks, is as wide as the column() call for that position.
    // For example "  CADRE ACUM" is 12 wide and "  DISC. ELIM." is 13.
    lines.push_back(" CODSC  CADRE ACUM  IN FISIER  ADAUGATE  ELIMINATE  MODIFICATE  DISC. ACUM  DISC. FISIER"
                    "  DISC. ADAUG.  DISC. ELIM.  DISC. MODIF.  SCOALA");
    for (const SchoolPlan& s : plan.schools)
        lines.push_back(column(s.code, 6) + column(s.teachersNow, 12) + column(s.teachersIn, 11) +
                        column(s.added, 10) + column(s.removed, 11) + column(s.changed, 12) +
                        column(s.subjectsNow, 12) + column(s.subjectsIn, 14) + column(s.subjectsAdded, 14) +
                        column(s.subjectsRemoved, 13) + column(s.subjectsChanged, 14) + "  " + s.name);
    // A kept school shows only its code and its current teacher count, followed by a fixed note.
    for (const SchoolPlan& s : plan.kept)
        lines.push_back(column(s.code, 6) + column(s.teachersNow, 12) + "  se pastreaza, nu se preia din setul altei scoli  " +
                        s.name);
    if (!plan.conflicts.empty()) {
        lines.push_back("Conflicte: " + std::to_string(plan.conflicts.size()));
        for (const Conflict& c : plan.conflicts)
            lines.push_back("  " + c.text);
    }
    // The refused section appears only when at least one set was refused.
    if (accepted < static_cast<long>(sets.size())) {
        lines.push_back("Seturi refuzate: " + std::to_string(static_cast<long>(sets.size()) - accepted));
        for (const FileSet& s : sets)
            if (!s.accepted())
                lines.push_back("  " + s.folder.string() + ": " + s.refusal);
    }
    lines.push_back(plan.nothingToChange() ? std::string("Nu este nimic de schimbat.")
                                           : "Registrul dupa preluare: " + counted(plan.teachersAfter, kCadre) +
                                                 ", " + counted(plan.subjectsAfter, kDiscipline) + ".");
    return lines;
}

std::string applyQuestion(const Plan& plan)
{
    if (plan.nothingToChange())
        return "Nu este nimic de schimbat.";
    // Counts the schools the merge will add to the network. Their clause is added only when that
    // count is not zero.
    long adding = 0;
    for (const SchoolPlan& s : plan.schools)
        adding += s.addToNetwork ? 1 : 0;
    // Past participles agree with the count: "1 cadru adaugat", "2 cadre adaugate", "1 eliminat".
    auto done = [](long n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); };
    auto doneWith = [](long n, const runtime::Noun& noun, const char* one, const char* many) {
        return counted(n, noun) + " " + (n == 1 ? one : many);
    };
    const long schools = static_cast<long>(plan.schools.size());
    // The verb also agrees: "Se preia" for one school, "Se preiau" for more or none.
    std::string text = std::string(schools == 1 ? "Se preia " : "Se preiau ") + counted(schools, kScoli) + ": " +
                       doneWith(count(plan, &SchoolPlan::added), kCadre, "adaugat", "adaugate") + ", " +
                       done(count(plan, &SchoolPlan::removed), "eliminat", "eliminate") + ", " +
                       done(count(plan, &SchoolPlan::changed), "modificat", "modificate") + "; " +
                       doneWith(count(plan, &SchoolPlan::subjectsAdded), kDiscipline, "adaugata", "adaugate") + ", " +
                       done(count(plan, &SchoolPlan::subjectsRemoved), "eliminata", "eliminate") + ", " +
                       done(count(plan, &SchoolPlan::subjectsChanged), "modificata", "modificate");
    if (adding)
        text += ", " + doneWith(adding, kScoli, "adaugata in retea", "adaugate in retea");
    text += ". Registrul va avea " + counted(plan.teachersAfter, kCadre) + " si " +
            counted(plan.subjectsAfter, kDiscipline) + ". Se face mai intai o copie datata a tabelelor. "
            "Continuati?";
    return text;
}

}  // namespace exchange::merge
