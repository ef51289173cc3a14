/*
 * Checks the teacher records and the subjects without a teacher in a Register, turning each fault
 * into a Problem with its kind, school, name, CNP, Romanian text and record number. Checker::run
 * first indexes teachers by CNP, which checkSameCode and checkOrphan both look up. It then checks
 * every teacher, then every orphan subject, and finally sorts by school, name key, kind and record
 * number. Hours and seniority are compared in whole cents. countByKind and kindLabel feed the
 * summary of the printed check.
 */
#include "statistics/register_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "runtime/alphabet.h"
#include "runtime/cnp.h"
#include "runtime/counted.h"

namespace statistics {

namespace {

// Hours and seniority are stored with two decimals and shown so: they are
// compared as the cents shown, so a text never names two equal figures as
// different.
long long cents(double value)
{
    // Both 18.004 and 18.0 become 1800, so they compare as equal, just as they display.
    return std::llround(value * 100);
}

std::string hours(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

// Formats as dd/mm/yyyy with zero padding, for example 07/09/1985.
std::string birthDate(runtime::Date d)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d", d.day, d.month, d.year);
    return buffer;
}

// Used for school codes and years, which are stored as doubles but shown without decimals.
std::string whole(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
    return buffer;
}

class Checker {
public:
    Checker(const Register& reg, const CheckSettings& settings) : reg_(reg), settings_(settings) {}

    std::vector<Problem> run()
    {
        // The index must be built before any check runs, since the same-code and orphan checks
        // depend on it.
        indexCodes();
        for (std::size_t i = 0; i < reg_.teachers.size(); ++i) checkTeacher(i);
        for (const OrphanSubject& s : reg_.orphans) checkOrphan(s);
        return sorted();
    }

private:
    // Computes each name's alphabetical key once instead of on every comparison, sorts indices,
    // then moves the problems out, which leaves problems_ moved-from.
    std::vector<Problem> sorted()
    {
        std::vector<std::string> keys;
        keys.reserve(problems_.size());
        for (const Problem& p : problems_) keys.push_back(runtime::alphabeticalKey(p.nume));
        std::vector<std::size_t> order(problems_.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            const Problem& x = problems_[a];
            const Problem& y = problems_[b];
            if (x.codsc != y.codsc) return x.codsc < y.codsc;
            if (keys[a] != keys[b]) return keys[a] < keys[b];
            if (x.kind != y.kind) return x.kind < y.kind;
            return x.recno < y.recno;
        });
        std::vector<Problem> out;
        out.reserve(problems_.size());
        for (const std::size_t i : order) out.push_back(std::move(problems_[i]));
        return out;
    }

    // A subject whose teacher's code is at other schools names them: the
    // teacher is in the register, only not at the subject's school.
    void checkOrphan(const OrphanSubject& s)
    {
        std::string teacher = "cadrul didactic nu este in registru";
        // The code is looked up only when it is non-empty. The distinct schools are kept in
        // register order, and at most three are named: four schools 10, 12, 15 and 20 give "cadrul
        // didactic este doar la unitatile 10, 12, 15, ...".
        if (const auto it = byCode_.find(s.cnp); !s.cnp.empty() && it != byCode_.end()) {
            std::vector<double> schools;
            for (const std::size_t j : it->second)
                if (std::find(schools.begin(), schools.end(), reg_.teachers[j].codsc) == schools.end())
                    schools.push_back(reg_.teachers[j].codsc);
            teacher = schools.size() > 1 ? "cadrul didactic este doar la unitatile " : "cadrul didactic este doar la unitatea ";
            constexpr std::size_t kNamed = 3;
            for (std::size_t k = 0; k < std::min(schools.size(), kNamed); ++k) teacher += (k ? ", " : "") + whole(schools[k]);
            if (schools.size() > kNamed) teacher += ", ...";
        }
        // A blank subject reads "necompletata", and the class is left out when it is empty.
        problems_.push_back({ProblemKind::SubjectWithoutTeacher, s.codsc, s.nume, s.cnp,
                             "Disciplina " + (s.disciplina.empty() ? std::string("necompletata") : s.disciplina) +
                                 (s.clasa.empty() ? "" : ", clasa " + s.clasa) + ", " + hours(s.nrore) + " ore: " +
                                 teacher,
                             s.recno});
    }

    void indexCodes()
    {
        // Empty codes are never indexed, so they can never count as duplicates.
        for (std::size_t i = 0; i < reg_.teachers.size(); ++i)
            if (!reg_.teachers[i].cnp.empty()) byCode_[reg_.teachers[i].cnp].push_back(i);
    }

    void add(const Teacher& t, ProblemKind kind, std::string text)
    {
        problems_.push_back({kind, t.codsc, t.nume, t.cnp, std::move(text), t.recno});
    }

    void checkTeacher(std::size_t index)
    {
        const Teacher& t = reg_.teachers[index];
        const runtime::CnpCheck code = runtime::checkCnp(t.cnp, settings_.today);
        // The checks are independent of one another, so one record can produce several problems.
        if (t.nume.empty()) add(t, ProblemKind::NameMissing, "Lipseste numele");
        if (t.cnp.empty()) add(t, ProblemKind::CodeMissing, "Lipseste codul numeric personal");
        else if (!code.valid) add(t, ProblemKind::CodeInvalid, "Cod numeric personal invalid (" + code.why + ")");
        // Runs only for a non-empty code, which is always in byCode_, so the at() below finds it.
        if (!t.cnp.empty()) checkSameCode(index);

        if (cents(t.totalore) != cents(t.subjectHours))
            add(t, ProblemKind::TotalDiffers,
                "Total ore " + hours(t.totalore) + ", dar disciplinele insumeaza " + hours(t.subjectHours));
        if (!reg_.network.count(t.codsc))
            add(t, ProblemKind::SchoolNotInNetwork,
                cents(t.codsc) == 0 ? std::string("Lipseste codul unitatii")
                                    : "Unitatea " + whole(t.codsc) + " nu este in reteaua scolara");

        // Example: with a norm of 18, a total of 24 and a limit of 4, `above` is 6.00 and
        // HoursAboveLimit is raised. With norm 0, total 0 and subjects summing to 5, `taught` is
        // 5.00 and NormZeroWithHours is raised instead.
        const long long taught = std::max(cents(t.totalore), cents(t.subjectHours));
        const long long above = cents(t.totalore) - cents(t.nroren);
        if (cents(t.nroren) == 0 && taught > 0)
            add(t, ProblemKind::NormZeroWithHours, "Norma 0 cu " + hours(taught / 100.0) + " ore predate");
        else if (cents(t.nroren) > 0 && above > cents(settings_.hoursLimit))
            add(t, ProblemKind::HoursAboveLimit, hours(above / 100.0) + " ore peste norma, limita este " +
                                                     hours(cents(settings_.hoursLimit) / 100.0));

        checkSeniority(t, code);
        checkYears(t, code);
    }

    // `same` includes the record itself, so atSchool is at least 1. Each record of a school that
    // holds the code twice gets its own problem. A record at another school counts as elsewhere
    // only if its name differs, and only the first such record is reported.
    void checkSameCode(std::size_t index)
    {
        const Teacher& t = reg_.teachers[index];
        const std::vector<std::size_t>& same = byCode_.at(t.cnp);
        if (same.size() < 2) return;
        long atSchool = 0;
        const Teacher* elsewhere = nullptr;
        for (const std::size_t j : same) {
            const Teacher& other = reg_.teachers[j];
            if (other.codsc == t.codsc) ++atSchool;
            else if (other.nume != t.nume && !elsewhere) elsewhere = &other;
        }
        if (atSchool > 1)
            add(t, ProblemKind::CodeTwiceAtSchool,
                "Codul numeric apare de " + std::to_string(atSchool) + " ori la aceeasi unitate");
        if (elsewhere)
            add(t, ProblemKind::CodeNamesDiffer,
                "Acelasi cod numeric la unitatea " + whole(elsewhere->codsc) +
                    (elsewhere->nume.empty() ? std::string(" fara nume") : " cu numele " + elsewhere->nume));
    }

    // Enforces the order: seniority at the school, then in education, then in total, each no
    // greater than the next. The age is then derived from the birth date in the CNP.
    void checkSeniority(const Teacher& t, const runtime::CnpCheck& code)
    {
        if (cents(t.vechimeu) > cents(t.vechimei))
            add(t, ProblemKind::SeniorityImpossible,
                "Vechimea la unitate (" + hours(t.vechimeu) + ") este mai mare decat vechimea in invatamant (" +
                    hours(t.vechimei) + ")");
        if (cents(t.vechimei) > cents(t.vechime))
            add(t, ProblemKind::SeniorityImpossible,
                "Vechimea in invatamant (" + hours(t.vechimei) + ") este mai mare decat vechimea totala (" +
                    hours(t.vechime) + ")");
        if (!code.valid) return;
        const int age = runtime::ageOn(code.birth, settings_.today);
        if (age < 16)
            add(t, ProblemKind::AgeUnder16,
                "Dupa codul numeric personal are " + runtime::counted(age, runtime::nouns::kAni) +
                    ", sub 16 ani (data nasterii " + birthDate(code.birth) + ")");
        else if (cents(t.vechime) > (age - 16) * 100LL)
            add(t, ProblemKind::SeniorityImpossible,
                "Vechimea totala (" + hours(t.vechime) + ") este mai mare decat varsta minus 16 ani (" +
                    std::to_string(age - 16) + ")");
    }

    void checkYears(const Teacher& t, const runtime::CnpCheck& code)
    {
        const struct {
            double year;
            const char* what;
        } years[] = {{t.angrad, "gradului didactic"}, {t.ancurs, "cursului"}, {t.andip, "diplomei"}};
        // The future check uses only the current year. The check against the birth year needs a
        // valid CNP.
        for (const auto& y : years) {
            if (y.year == 0) continue;  // not filled in
            if (y.year > settings_.today.year)
                add(t, ProblemKind::YearImpossible, "Anul " + std::string(y.what) + " (" + whole(y.year) +
                                                        ") este in viitor");
            else if (code.valid && y.year < code.birth.year)
                add(t, ProblemKind::YearImpossible, "Anul " + std::string(y.what) + " (" + whole(y.year) +
                                                        ") este inaintea anului nasterii (" +
                                                        std::to_string(code.birth.year) + ")");
        }
    }

    const Register& reg_;
    const CheckSettings& settings_;
    std::unordered_map<std::string, std::vector<std::size_t>> byCode_;
    std::vector<Problem> problems_;
};

}  // namespace

// Returns an empty label for any value that is not one of the listed kinds.
const char* kindLabel(ProblemKind kind)
{
    switch (kind) {
    case ProblemKind::NameMissing: return "Nume lipsa";
    case ProblemKind::CodeMissing: return "Cod numeric personal lipsa";
    case ProblemKind::CodeInvalid: return "Cod numeric personal invalid";
    case ProblemKind::CodeNamesDiffer: return "Acelasi cod numeric la alta unitate cu alt nume";
    case ProblemKind::CodeTwiceAtSchool: return "Acelasi cod numeric de doua ori la aceeasi unitate";
    case ProblemKind::TotalDiffers: return "Total ore diferit de suma orelor disciplinelor";
    case ProblemKind::SubjectWithoutTeacher: return "Discipline fara cadru didactic in registru";
    case ProblemKind::SchoolNotInNetwork: return "Unitate care nu este in reteaua scolara";
    case ProblemKind::HoursAboveLimit: return "Ore peste norma dincolo de limita";
    case ProblemKind::NormZeroWithHours: return "Norma 0 cu ore predate";
    case ProblemKind::AgeUnder16: return "Varsta sub 16 ani dupa codul numeric personal";
    case ProblemKind::SeniorityImpossible: return "Vechime imposibila";
    case ProblemKind::YearImpossible: return "An de grad, curs sau diploma imposibil";
    }
    return "";
}

std::vector<Problem> checkRegister(const Register& reg, const CheckSettings& settings)
{
    // Builds a fresh Checker for each call, so no index or problems carry over between calls.
    return Checker(reg, settings).run();
}

std::array<long, kProblemKinds> countByKind(const std::vector<Problem>& problems)
{
    std::array<long, kProblemKinds> counts{};
    // Each problem is counted at its kind's numeric value as the index.
    for (const Problem& p : problems) ++counts[static_cast<int>(p.kind)];
    return counts;
}

}  // namespace statistics
