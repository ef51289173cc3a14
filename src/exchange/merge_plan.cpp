#include "exchange/merge_plan.h"

#include "exchange/merge_read.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace exchange::merge {

namespace {

// The schools each accepted file set holds (in cadre or in discipline).
std::map<long, std::vector<int>> schoolsOffered(const RegisterView& view, const std::vector<FileSet>& sets)
{
    std::map<long, std::vector<int>> offered;
    for (std::size_t s = 0; s < sets.size(); ++s) {
        if (!sets[s].accepted())
            continue;
        auto note = [&](long code) {
            std::vector<int>& by = offered[code];
            if (by.empty() || by.back() != static_cast<int>(s))
                by.push_back(static_cast<int>(s));
        };
        for (std::size_t i = 0; i < sets[s].cadre.size(); ++i)
            note(schoolOf(view.layout.cadre, sets[s].cadre.at(i)));
        for (std::size_t i = 0; i < sets[s].discipline.size(); ++i)
            note(schoolOf(view.layout.discipline, sets[s].discipline.at(i)));
    }
    return offered;
}

// A teacher's key within one school: the CNP as stored and which of the
// school's records with that CNP it is (a register may hold a CNP twice).
using TeacherKey = std::pair<std::string, int>;

std::map<TeacherKey, const char*> keyed(const Layout& layout, const std::vector<const char*>& records)
{
    std::map<TeacherKey, const char*> byKey;
    std::map<std::string, int> seen;
    for (const char* r : records) {
        std::string cnp(cnpOf(layout, r));
        const int n = seen[cnp]++;
        byKey.emplace(TeacherKey{std::move(cnp), n}, r);
    }
    return byKey;
}

void compareTeachers(const Layout& layout, const std::vector<const char*>& now, const std::vector<const char*>& in,
                     SchoolPlan& school)
{
    const auto before = keyed(layout, now);
    const auto after = keyed(layout, in);
    for (const auto& [key, record] : after) {
        const auto old = before.find(key);
        if (old == before.end()) {
            school.changes.push_back({TeacherChange::Kind::Added, key.first, nameOf(layout, record), {}});
            ++school.added;
            continue;
        }
        TeacherChange change{TeacherChange::Kind::Changed, key.first, nameOf(layout, record), {}};
        for (const store::Field& f : layout.fields)
            if (std::memcmp(old->second + f.offset, record + f.offset, static_cast<std::size_t>(f.width)) != 0)
                change.fields.push_back({f.name, shownValue(f, old->second), shownValue(f, record)});
        if (!change.fields.empty()) {
            school.changes.push_back(std::move(change));
            ++school.changed;
        }
    }
    for (const auto& [key, record] : before)
        if (!after.count(key)) {
            school.changes.push_back({TeacherChange::Kind::Removed, key.first, nameOf(layout, record), {}});
            ++school.removed;
        }
    std::stable_sort(school.changes.begin(), school.changes.end(),
                     [](const TeacherChange& a, const TeacherChange& b) { return a.name < b.name; });
}

std::string schoolLabel(long code) { return "Scoala " + std::to_string(code); }

}  // namespace

bool Plan::nothingToChange() const
{
    return std::none_of(schools.begin(), schools.end(), [](const SchoolPlan& s) { return s.changesAnything(); });
}

const SchoolPlan* Plan::school(long code) const
{
    for (const SchoolPlan& s : schools)
        if (s.code == code)
            return &s;
    return nullptr;
}

Choices defaultChoices(const RegisterView& view, const std::vector<FileSet>& sets)
{
    Choices choices;
    for (const auto& [code, by] : schoolsOffered(view, sets)) {
        int chosen = by.front();
        for (int s : by)
            if (sets[static_cast<std::size_t>(s)].stamp > sets[static_cast<std::size_t>(chosen)].stamp)
                chosen = s;
        choices.fileSetOf[code] = chosen;
    }
    return choices;
}

Plan makePlan(const RegisterView& view, const std::vector<FileSet>& sets, const Choices& choices)
{
    const Layout& cadre = view.layout.cadre;
    const Layout& discipline = view.layout.discipline;
    Plan plan;
    const auto offered = schoolsOffered(view, sets);

    // The records each school takes from its chosen file set.
    std::map<long, std::vector<const char*>> teachersIn, subjectsIn;
    auto chosenFor = [&](long code, const std::vector<int>& by) {
        const auto it = choices.fileSetOf.find(code);
        if (it != choices.fileSetOf.end() && std::find(by.begin(), by.end(), it->second) != by.end())
            return it->second;
        return by.front();
    };
    std::map<long, int> chosen;
    for (const auto& [code, by] : offered)
        chosen[code] = chosenFor(code, by);
    for (const auto& [code, s] : chosen) {
        const FileSet& set = sets[static_cast<std::size_t>(s)];
        for (std::size_t i = 0; i < set.cadre.size(); ++i)
            if (schoolOf(cadre, set.cadre.at(i)) == code)
                teachersIn[code].push_back(set.cadre.at(i));
        for (std::size_t i = 0; i < set.discipline.size(); ++i)
            if (schoolOf(discipline, set.discipline.at(i)) == code)
                subjectsIn[code].push_back(set.discipline.at(i));
    }

    for (const auto& [code, by] : offered) {
        SchoolPlan school;
        school.code = code;
        school.fileSet = chosen[code];
        school.offeredBy = by;
        school.inNetwork = view.network.count(code) > 0;
        school.inMaster = view.master.count(code) > 0;
        if (auto m = view.master.find(code); m != view.master.end())
            school.name = m->second;
        else if (auto n = view.networkNames.find(code); n != view.networkNames.end())
            school.name = n->second;
        else if (!teachersIn[code].empty()) {
            const int dens = [&] {
                for (std::size_t i = 0; i < cadre.fields.size(); ++i)
                    if (cadre.fields[i].name == "DENS")
                        return static_cast<int>(i);
                return -1;
            }();
            if (dens >= 0)
                school.name = shownValue(cadre.field(dens), teachersIn[code].front());
        }
        school.addToNetwork = !school.inNetwork && school.inMaster && choices.addToNetwork;

        std::vector<const char*> now;
        if (auto it = view.cadreOf.find(code); it != view.cadreOf.end())
            for (std::size_t i = 0; i < it->second.size(); ++i)
                now.push_back(it->second.at(i));
        school.teachersNow = static_cast<long>(now.size());
        school.teachersIn = static_cast<long>(teachersIn[code].size());
        compareTeachers(cadre, now, teachersIn[code], school);

        const auto subjectsNow = view.subjectsNow.find(code);
        school.subjectsNow = subjectsNow == view.subjectsNow.end() ? 0 : subjectsNow->second;
        school.subjectsIn = static_cast<long>(subjectsIn[code].size());
        std::uint64_t sumIn = 0;
        for (const char* r : subjectsIn[code])
            sumIn += recordHash(r, discipline.recordLength);
        const auto sumNow = view.subjectSum.find(code);
        school.subjectsDiffer = school.subjectsIn != school.subjectsNow ||
                                sumIn != (sumNow == view.subjectSum.end() ? 0 : sumNow->second);
        plan.schools.push_back(std::move(school));
    }

    // Conflicts: the same school in several file sets.
    for (const SchoolPlan& school : plan.schools) {
        if (school.offeredBy.size() < 2)
            continue;
        std::string text = schoolLabel(school.code) + " apare in " + std::to_string(school.offeredBy.size()) +
                           " seturi de fisiere:";
        for (std::size_t i = 0; i < school.offeredBy.size(); ++i) {
            const FileSet& set = sets[static_cast<std::size_t>(school.offeredBy[i])];
            text += (i ? "; " : " ") + set.folder.string() + " (" + set.date + ")";
        }
        text += ". Se preia din " + sets[static_cast<std::size_t>(school.fileSet)].folder.string() + ".";
        plan.conflicts.push_back({Conflict::Kind::SameSchool, school.code, std::move(text)});
    }

    // The same CNP at another school under another name, in the register as
    // it will be: the incoming teachers and the register's teachers of the
    // schools that stay.
    std::map<std::string, std::vector<std::pair<long, std::string>>> byCnp;  // CNP -> (school, name) coming in
    for (const auto& [code, records] : teachersIn)
        for (const char* r : records)
            byCnp[std::string(cnpOf(cadre, r))].push_back({code, nameOf(cadre, r)});
    for (const auto& [cnp, incoming] : byCnp) {
        std::vector<std::pair<long, std::string>> staying;
        if (auto h = view.holders.find(cnp); h != view.holders.end())
            for (const Holder& holder : h->second)
                if (!chosen.count(holder.school))
                    staying.push_back({holder.school, holder.name});
        auto report = [&](const std::pair<long, std::string>& a, const std::pair<long, std::string>& b) {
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
            for (const auto& other : staying)
                report(incoming[i], other);
        }
    }

    // Schools outside the network.
    for (const SchoolPlan& school : plan.schools) {
        if (school.inNetwork)
            continue;
        std::string text = schoolLabel(school.code);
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
    for (const auto& [code, s] : chosen)
        used.insert(s);
    const int clasa = [&] {
        for (std::size_t i = 0; i < discipline.fields.size(); ++i)
            if (discipline.fields[i].name == "CLASA")
                return static_cast<int>(i);
        return -1;
    }();
    const int subject = [&] {
        for (std::size_t i = 0; i < discipline.fields.size(); ++i)
            if (discipline.fields[i].name == "DISCIPLINA")
                return static_cast<int>(i);
        return -1;
    }();
    for (int s : used) {
        const FileSet& set = sets[static_cast<std::size_t>(s)];
        std::set<std::pair<std::string, long>> teachers;
        for (std::size_t i = 0; i < set.cadre.size(); ++i)
            teachers.insert({std::string(cnpOf(cadre, set.cadre.at(i))), schoolOf(cadre, set.cadre.at(i))});
        for (std::size_t i = 0; i < set.discipline.size(); ++i) {
            const char* r = set.discipline.at(i);
            const long code = schoolOf(discipline, r);
            if (chosen[code] != s || teachers.count({std::string(cnpOf(discipline, r)), code}))
                continue;
            std::string text = "Disciplina";
            if (subject >= 0)
                text += " " + shownValue(discipline.field(subject), r);
            if (clasa >= 0)
                text += ", clasa " + shownValue(discipline.field(clasa), r);
            text += ", a lui " + nameOf(discipline, r) + " (CNP " + std::string(cnpOf(discipline, r)) +
                    ", scoala " + std::to_string(code) + ") din " + set.folder.string() +
                    ": cadrul nu este in cadre.dbf al setului. Se pastreaza.";
            plan.conflicts.push_back({Conflict::Kind::OrphanSubject, code, std::move(text)});
        }
    }

    // The register's size after the merge.
    long teachersReplaced = 0, subjectsReplaced = 0;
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
