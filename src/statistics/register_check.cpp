#include "statistics/register_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "runtime/cnp.h"

namespace statistics {

namespace {

// Hours and seniority are stored with two decimals.
constexpr double kCent = 0.005;

std::string hours(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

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
        indexCodes();
        for (std::size_t i = 0; i < reg_.teachers.size(); ++i) checkTeacher(i);
        for (const OrphanSubject& s : reg_.orphans)
            problems_.push_back({ProblemKind::SubjectWithoutTeacher, s.codsc, s.nume, s.cnp,
                                 "Disciplina " + s.disciplina + (s.clasa.empty() ? "" : ", clasa " + s.clasa) + ", " +
                                     hours(s.nrore) + " ore: cadrul didactic nu este in registru",
                                 s.recno});
        std::stable_sort(problems_.begin(), problems_.end(), [](const Problem& a, const Problem& b) {
            if (a.codsc != b.codsc) return a.codsc < b.codsc;
            if (a.nume != b.nume) return a.nume < b.nume;
            if (a.kind != b.kind) return a.kind < b.kind;
            return a.recno < b.recno;
        });
        return std::move(problems_);
    }

private:
    void indexCodes()
    {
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
        if (t.cnp.empty()) add(t, ProblemKind::CodeMissing, "Lipseste codul numeric personal");
        else if (!code.valid) add(t, ProblemKind::CodeInvalid, "Cod numeric personal invalid (" + code.why + ")");
        if (!t.cnp.empty()) checkSameCode(index);

        if (std::fabs(t.totalore - t.subjectHours) > kCent)
            add(t, ProblemKind::TotalDiffers,
                "Total ore " + hours(t.totalore) + ", dar disciplinele insumeaza " + hours(t.subjectHours));
        if (!reg_.network.count(t.codsc))
            add(t, ProblemKind::SchoolNotInNetwork, "Unitatea " + whole(t.codsc) + " nu este in reteaua scolara");

        const double taught = std::max(t.totalore, t.subjectHours);
        if (t.nroren == 0 && taught > 0)
            add(t, ProblemKind::NormZeroWithHours, "Norma 0 cu " + hours(taught) + " ore predate");
        else if (t.nroren > 0 && t.totalore - t.nroren > settings_.hoursLimit + kCent)
            add(t, ProblemKind::HoursAboveLimit,
                hours(t.totalore - t.nroren) + " ore peste norma, limita este " + hours(settings_.hoursLimit));

        checkSeniority(t, code);
        checkYears(t, code);
    }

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
                "Acelasi cod numeric la unitatea " + whole(elsewhere->codsc) + " cu numele " + elsewhere->nume);
    }

    void checkSeniority(const Teacher& t, const runtime::CnpCheck& code)
    {
        if (t.vechimeu > t.vechimei + kCent)
            add(t, ProblemKind::SeniorityImpossible,
                "Vechimea la unitate (" + hours(t.vechimeu) + ") este mai mare decat vechimea in invatamant (" +
                    hours(t.vechimei) + ")");
        if (t.vechimei > t.vechime + kCent)
            add(t, ProblemKind::SeniorityImpossible,
                "Vechimea in invatamant (" + hours(t.vechimei) + ") este mai mare decat vechimea totala (" +
                    hours(t.vechime) + ")");
        if (code.valid) {
            const int limit = runtime::ageOn(code.birth, settings_.today) - 16;
            if (t.vechime > limit + kCent)
                add(t, ProblemKind::SeniorityImpossible,
                    "Vechimea totala (" + hours(t.vechime) + ") este mai mare decat varsta minus 16 ani (" +
                        std::to_string(std::max(limit, 0)) + ")");
        }
    }

    void checkYears(const Teacher& t, const runtime::CnpCheck& code)
    {
        const struct {
            double year;
            const char* what;
        } years[] = {{t.angrad, "gradului didactic"}, {t.ancurs, "cursului"}, {t.andip, "diplomei"}};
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

const char* kindLabel(ProblemKind kind)
{
    switch (kind) {
    case ProblemKind::CodeMissing: return "Cod numeric personal lipsa";
    case ProblemKind::CodeInvalid: return "Cod numeric personal invalid";
    case ProblemKind::CodeNamesDiffer: return "Acelasi cod numeric la alta unitate cu alt nume";
    case ProblemKind::CodeTwiceAtSchool: return "Acelasi cod numeric de doua ori la aceeasi unitate";
    case ProblemKind::TotalDiffers: return "Total ore diferit de suma orelor disciplinelor";
    case ProblemKind::SubjectWithoutTeacher: return "Discipline fara cadru didactic in registru";
    case ProblemKind::SchoolNotInNetwork: return "Unitate care nu este in reteaua scolara";
    case ProblemKind::HoursAboveLimit: return "Ore peste norma dincolo de limita";
    case ProblemKind::NormZeroWithHours: return "Norma 0 cu ore predate";
    case ProblemKind::SeniorityImpossible: return "Vechime imposibila";
    case ProblemKind::YearImpossible: return "An de grad, curs sau diploma imposibil";
    }
    return "";
}

std::vector<Problem> checkRegister(const Register& reg, const CheckSettings& settings)
{
    return Checker(reg, settings).run();
}

std::array<long, kProblemKinds> countByKind(const std::vector<Problem>& problems)
{
    std::array<long, kProblemKinds> counts{};
    for (const Problem& p : problems) ++counts[static_cast<int>(p.kind)];
    return counts;
}

}  // namespace statistics
