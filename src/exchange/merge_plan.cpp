/*
 * Builds the merge plan from the register view and the file sets: which file set each offered
 * school is taken from, each school's teacher and subject differences, the conflict sentences to
 * show, and the register's counts after the merge. defaultChoices proposes a set per school.
 * makePlan checks each choice against the sets that really hold the school, splits the offered
 * schools into replaced and kept, then derives conflicts from the plan, the view's shared CNPs and
 * the sets' orphan subjects. No file is read here: every comparison arrives precomputed in
 * RegisterView.
 */
#include "exchange/merge_plan.h"

#include "exchange/merge_read.h"
#include "runtime/counted.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <set>

namespace exchange::merge {

namespace {

// The school's teachers added, changed and removed, each list in the order
// of the CNPs (a CNP's records in their files' order), then all by name.
void compareTeachers(const FileSet& set, const SetSchool* in, const Match* match,
                     SchoolPlan& school)
{
    // With no school record or no match, nothing is added and the school's change counts stay
    // zero.
    if (!in || !match)
        return;
    std::vector<TeacherChange> coming, gone;
    for (std::size_t i = 0; i < in->teachers.size(); ++i) {
        const Incoming& t = in->teachers[i];
        // paired[i] is kSame, kAdded, or an index into match->changed for a pair whose record
        // hashes differ.
        const int paired = match->paired[i];
        if (paired == Match::kSame)
            continue;
        if (paired == Match::kAdded) {
            coming.push_back({TeacherChange::Kind::Added, std::string(set.cnp(t)), std::string(set.name(t)), {}});
            ++school.added;
            continue;
        }
        TeacherChange change{TeacherChange::Kind::Changed, std::string(set.cnp(t)), std::string(set.name(t)),
                             match->changed[static_cast<std::size_t>(paired)]};
        // A pair whose hashes differ but whose field list came out empty is neither listed nor
        // counted as changed.
        if (!change.fields.empty()) {
            coming.push_back(std::move(change));
            ++school.changed;
        }
    }
    for (const Present& p : match->removed) {
        gone.push_back({TeacherChange::Kind::Removed, p.cnp, p.name, {}});
        ++school.removed;
    }
    // The first two stable sorts order each list by CNP. The final stable sort by name keeps that
    // CNP order among equal names, and keeps incoming changes ahead of removals.
    const auto byCnp = [](const TeacherChange& a, const TeacherChange& b) { return a.cnp < b.cnp; };
    std::stable_sort(coming.begin(), coming.end(), byCnp);
    std::stable_sort(gone.begin(), gone.end(), byCnp);
    school.changes = std::move(coming);
    school.changes.insert(school.changes.end(), std::make_move_iterator(gone.begin()),
                          std::make_move_iterator(gone.end()));
    std::stable_sort(school.changes.begin(), school.changes.end(),
                     [](const TeacherChange& a, const TeacherChange& b) { return a.name < b.name; });
}

std::string schoolLabel(long code) { return "Scoala " + std::to_string(code); }

}  // namespace

bool Plan::nothingToChange() const
{
    // Kept schools are never consulted, so a plan with no replaced school also has nothing to
    // change.
    return std::none_of(schools.begin(), schools.end(), [](const SchoolPlan& s) { return s.changesAnything(); });
}

const SchoolPlan* Plan::school(long code) const
{
    for (const SchoolPlan& s : schools)
        if (s.code == code)
            return &s;
    return nullptr;
}

Choices defaultChoices(const RegisterView&, const std::vector<FileSet>& sets)
{
    Choices choices;
    // A school is proposed only from a set whose own school it is. Among several such sets the
    // later stamp wins, and because the comparison is strict a tie keeps the earlier set. Example:
    // sets 0 and 2 both own school 101 with stamps 500 and 700, so set 2 is chosen.
    for (const auto& [code, by] : schoolsOffered(sets)) {
        int chosen = Choices::kKept;
        for (int s : by)
            if (sets[static_cast<std::size_t>(s)].own == code &&
                (chosen == Choices::kKept ||
                 sets[static_cast<std::size_t>(s)].stamp > sets[static_cast<std::size_t>(chosen)].stamp))
                chosen = s;
        // A school held only by other schools' sets gets no entry, which makePlan reads as kKept.
        if (chosen != Choices::kKept)
            choices.fileSetOf[code] = chosen;
    }
    return choices;
}

Plan makePlan(const RegisterView& view, const std::vector<FileSet>& sets, const Choices& choices)
{
    Plan plan;
    const auto offered = schoolsOffered(sets);

    // The file set each school is taken from; kKept for one that keeps its records.
    std::map<long, int> chosen;
    for (const auto& [code, by] : offered) {
        const auto it = choices.fileSetOf.find(code);
        // A choice naming a set that does not hold the school, like a missing choice, falls back
        // to kKept.
        chosen[code] = it != choices.fileSetOf.end() && std::find(by.begin(), by.end(), it->second) != by.end()
                           ? it->second
                           : Choices::kKept;
    }

    for (const auto& [code, by] : offered) {
        SchoolPlan school;
        school.code = code;
        school.fileSet = chosen[code];
        school.offeredBy = by;
        // A kept school still needs records to take its name from, so the first set offering it
        // serves.
        const FileSet& set = sets[static_cast<std::size_t>(school.fileSet == Choices::kKept ? by.front() : school.fileSet)];
        const SetSchool* in = set.school(code);
        school.inNetwork = view.network.count(code) > 0;
        school.inMaster = view.master.count(code) > 0;
        // The name comes from scoli, then retea, then DENS of the set's first teacher, else it
        // stays empty.
        if (auto m = view.master.find(code); m != view.master.end())
            school.name = m->second;
        else if (auto n = view.networkNames.find(code); n != view.networkNames.end())
            school.name = n->second;
        else if (in && !in->teachers.empty())
            school.name = in->dens;
        const auto now = view.teachersNow.find(code);
        school.teachersNow = now == view.teachersNow.end() ? 0 : now->second;
        // Kept schools record only their current counts. They are not compared, and they are left
        // out of the totals below, so their records count once through the register's totals.
        if (school.fileSet == Choices::kKept) {
            const auto subjectsNow = view.subjectsNow.find(code);
            school.subjectsNow = subjectsNow == view.subjectsNow.end() ? 0 : subjectsNow->second;
            plan.kept.push_back(std::move(school));
            continue;
        }
        // A school is added to the network only when it is outside it, is listed in scoli, and the
        // user allows it.
        school.addToNetwork = !school.inNetwork && school.inMaster && choices.addToNetwork;

        school.teachersIn = in ? static_cast<long>(in->teachers.size()) : 0;
        const auto match = view.matches.find({school.fileSet, code});
        compareTeachers(set, in, match == view.matches.end() ? nullptr : &match->second, school);

        const auto subjectsNow = view.subjectsNow.find(code);
        school.subjectsNow = subjectsNow == view.subjectsNow.end() ? 0 : subjectsNow->second;
        school.subjectsIn = in ? in->subjects : 0;
        const std::uint64_t sumIn = in ? in->subjectSum : 0;
        const auto sumNow = view.subjectSum.find(code);
        // The subjects differ when the counts differ or the order-free hash sums differ. The same
        // records in another order therefore compare equal.
        school.subjectsDiffer = school.subjectsIn != school.subjectsNow ||
                                sumIn != (sumNow == view.subjectSum.end() ? 0 : sumNow->second);
        // The view lists subject changes only for the set and school pairs whose counts or sums
        // differed, so a missing entry leaves all three counts at zero.
        if (const auto it = view.subjectChanges.find({school.fileSet, code}); it != view.subjectChanges.end()) {
            school.subjectChanges = it->second;
            for (const SubjectChange& c : school.subjectChanges)
                ++(c.kind == SubjectChange::Kind::Added     ? school.subjectsAdded
                   : c.kind == SubjectChange::Kind::Removed ? school.subjectsRemoved
                                                            : school.subjectsChanged);
        }
        plan.schools.push_back(std::move(school));
    }

    // Conflicts: the same school in several file sets that are its own.
    for (const SchoolPlan& school : plan.schools) {
        // Only sets whose own school this is are counted. Sets that merely contain the school do
        // not raise SameSchool; they raise OtherSchool below.
        std::vector<int> own;
        for (int s : school.offeredBy)
            if (sets[static_cast<std::size_t>(s)].own == school.code)
                own.push_back(s);
        if (own.size() < 2)
            continue;
        std::string text = schoolLabel(school.code) + " apare in " +
                           runtime::counted(static_cast<long>(own.size()), runtime::nouns::kSeturi) + ":";
        for (std::size_t i = 0; i < own.size(); ++i) {
            const FileSet& set = sets[static_cast<std::size_t>(own[i])];
            text += (i ? "; " : " ") + set.folder.string() + " (" + set.date + ")";
        }
        // school.fileSet is never kKept here, because plan.schools holds only replaced schools.
        text += ". Se preia din " + sets[static_cast<std::size_t>(school.fileSet)].folder.string() + ".";
        plan.conflicts.push_back({Conflict::Kind::SameSchool, school.code, std::move(text)});
    }

    // Records of a school in a file set that is not that school's own.
    auto named = [&](long code) {
        const SchoolPlan* s = plan.school(code);
        if (!s)
            for (const SchoolPlan& k : plan.kept)
                if (k.code == code)
                    s = &k;
        // A school found in either list with a name gets it in parentheses after its label.
        // Otherwise the label is the code alone.
        return s && !s->name.empty() ? schoolLabel(code) + " (" + s->name + ")" : schoolLabel(code);
    };
    for (const auto& [code, by] : offered)
        for (int s : by) {
            const FileSet& set = sets[static_cast<std::size_t>(s)];
            // A set's own school is covered by SameSchool. Every other school a set holds gets an
            // OtherSchool conflict per set, whatever the user chose.
            if (set.own == code)
                continue;
            // The pointer cannot be null: `by` lists only accepted sets whose schools include this
            // code.
            const SetSchool& in = *set.school(code);
            std::string text = "Setul de fisiere din " + set.folder.string();
            text += set.own ? " (al scolii " + std::to_string(set.own) + ")" : std::string(" (al mai multor scoli)");
            text += " contine si " + runtime::counted(static_cast<long>(in.teachers.size()), runtime::nouns::kCadre) +
                    " si " + runtime::counted(in.subjects, runtime::nouns::kDiscipline) + " ale scolii: " + named(code) +
                    ". ";
            // The closing sentence tells whether this set, no set, or another set was chosen for
            // the school.
            if (chosen[code] == s)
                text += "Se preiau din acest set, la alegerea utilizatorului.";
            else if (chosen[code] == Choices::kKept)
                text += "Scoala isi pastreaza inregistrarile din registru; le puteti prelua cu Alt set.";
            else
                text += "Scoala se preia din " + sets[static_cast<std::size_t>(chosen[code])].folder.string() + ".";
            plan.conflicts.push_back({Conflict::Kind::OtherSchool, code, std::move(text)});
        }

    // The same CNP at another school under another name, in the register as
    // it will be: the incoming teachers (by school) and the register's
    // teachers of the schools that stay.
    for (const SharedCnp& shared : view.shared) {
        std::vector<std::pair<long, std::string>> incoming;
        // Only bearers from the set chosen for their school will be in the merged register, so the
        // others are dropped here.
        for (const SharedCnp::Bearer& b : shared.incoming)
            if (chosen[b.school] == b.set)
                incoming.push_back({b.school, b.name});
        // The sort is by school only and is stable, so bearers at one school keep their order by
        // set and then by file.
        std::stable_sort(incoming.begin(), incoming.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        const std::string& cnp = shared.cnp;
        auto report = [&](const std::pair<long, std::string>& a, const std::pair<long, std::string>& b) {
            // Bearers at one school, or bearers with the same name, are not a conflict. The
            // conflict is filed under the first bearer's school.
            if (a.first == b.first || a.second == b.second)
                return;
            plan.conflicts.push_back({Conflict::Kind::SameCnp, a.first,
                                      "CNP " + cnp + ": " + a.second + " la scoala " + std::to_string(a.first) +
                                          ", " + b.second + " la scoala " + std::to_string(b.first) +
                                          ". Se pastreaza amandoua inregistrarile."});
        };
        for (std::size_t i = 0; i < incoming.size(); ++i) {
            for (std::size_t j = i + 1; j < incoming.size(); ++j)
                report(incoming[i], incoming[j]);
            // Each incoming bearer is compared with every register holder at a school that stays.
            // Holders are not compared with each other.
            for (const Holder& other : shared.staying)
                report(incoming[i], {other.school, other.name});
        }
    }

    // Schools outside the network.
    for (const SchoolPlan& school : plan.schools) {
        if (school.inNetwork)
            continue;
        std::string text = schoolLabel(school.code);
        // A replaced school outside retea falls into one of three cases: not in scoli, added from
        // scoli, or left out by the user's choice.
        if (!school.inMaster)
            text += " nu este in retea si nici in lista scolilor; cadrele ei se preiau, scoala nu se adauga in retea.";
        else if (school.addToNetwork)
            text += " (" + school.name + ") nu este in retea; se adauga in retea din lista scolilor.";
        else
            text += " (" + school.name + ") nu este in retea; nu se adauga.";
        plan.conflicts.push_back({Conflict::Kind::OutsideNetwork, school.code, std::move(text)});
    }

    // Subjects whose teacher is not in their file set's cadre.
    std::set<int> used;
    // Orphans are reported only from sets chosen for at least one school, and then only for the
    // schools taken from that set.
    for (const auto& [code, s] : chosen)
        if (s != Choices::kKept)
            used.insert(s);
    for (int s : used)
        for (const Orphan& orphan : sets[static_cast<std::size_t>(s)].orphans)
            if (chosen[orphan.school] == s)
                plan.conflicts.push_back({Conflict::Kind::OrphanSubject, orphan.school, orphan.text});

    // The register's size after the merge.
    long teachersReplaced = 0, subjectsReplaced = 0;
    // After the merge, the count is each replaced school's incoming count plus the register's
    // total less what those schools hold now. Example: 1000 teachers in all and one replaced
    // school with 40 now and 45 coming in gives 1005.
    for (const SchoolPlan& school : plan.schools) {
        teachersReplaced += school.teachersNow;
        subjectsReplaced += school.subjectsNow;
        plan.teachersAfter += school.teachersIn;
        plan.subjectsAfter += school.subjectsIn;
    }
    plan.teachersAfter += view.teachersTotal - teachersReplaced;
    plan.subjectsAfter += view.subjectsTotal - subjectsReplaced;
    return plan;
}

}  // namespace exchange::merge
