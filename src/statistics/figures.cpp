/*
 * Counts the figures of the statistics window in one pass over the register's teachers. Post
 * counts (schools, hours, degree, status, studies, the norm) grow for every teacher in scope. Age
 * and sex grow only on the first record of each code, tracked in a set. Schools come out in code
 * order from a map, and the value counts become lists ordered by frequency.
 */
#include "statistics/figures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "runtime/cnp.h"

namespace statistics {

namespace {

// The map yields labels in order, and the stable sort by falling count keeps that order among
// ties: {A:2, B:3, C:2} gives B, A, C.
std::vector<Count> byFrequency(const std::map<std::string, double>& counts)
{
    std::vector<Count> result;
    for (const auto& [label, value] : counts) result.push_back({label, value});
    std::stable_sort(result.begin(), result.end(), [](const Count& a, const Count& b) { return a.value > b.value; });
    return result;
}

int bandOf(int age)
{
    if (age < 25) return 0;
    if (age >= 65) return 5;
    // Integer division places the middle ages by decade: 25 gives (25-15)/10 = 1, 34 gives 1, 55
    // gives 4, 64 gives 4.
    return (age - 15) / 10;  // 25-34 -> 1, ..., 55-64 -> 4
}

}  // namespace

Figures countFigures(const Register& reg, std::optional<double> school, runtime::Date today)
{
    Figures f;
    std::map<double, SchoolFigure> schools;
    std::map<std::string, double> degree, status, studies;
    std::vector<double> bands(std::size(kAgeBands), 0);
    double male = 0, female = 0, unknownSex = 0, invalid = 0;
    double equal = 0, above = 0, below = 0;
    std::set<std::string> people;

    for (const Teacher& t : reg.teachers) {
        if (school && t.codsc != *school) continue;
        ++f.teachers;
        f.hours += t.totalore;
        SchoolFigure& s = schools[t.codsc];
        s.codsc = t.codsc;
        ++s.teachers;
        s.hours += t.totalore;
        ++degree[t.graddid.empty() ? kBlankValue : t.graddid];
        ++status[t.modincad.empty() ? kBlankValue : t.modincad];
        ++studies[t.nivelstud.empty() ? kBlankValue : t.nivelstud];
        const double difference = t.totalore - t.nroren;
        // A difference under half a cent counts as the norm covered: 18 hours against a norm of
        // 18.004 is equal.
        if (std::fabs(difference) < 0.005) ++equal;
        else if (difference > 0) ++above;
        else ++below;

        // An empty code never enters the set, so each post without a code is a person; a repeated
        // code skips only the person counts, the post counts above being already added.
        if (!t.cnp.empty() && !people.insert(t.cnp).second) continue;  // counted at another post
        ++f.people;
        const runtime::CnpCheck code = runtime::checkCnp(t.cnp, today);
        if (!code.valid) {
            ++invalid;
        } else {
            ++bands[static_cast<std::size_t>(bandOf(runtime::ageOn(code.birth, today)))];
            if (code.sex == runtime::Sex::Male) ++male;
            else if (code.sex == runtime::Sex::Female) ++female;
            else ++unknownSex;
        }
    }

    for (auto& [code, s] : schools) {
        s.name = reg.schoolName(code);
        f.schools.push_back(s);
    }
    f.degree = byFrequency(degree);
    f.status = byFrequency(status);
    f.studies = byFrequency(studies);
    for (std::size_t b = 0; b < bands.size(); ++b) f.ageBands.push_back({kAgeBands[b], bands[b]});
    // Invalid codes follow the bands, so the bands plus invalid add up to people; the sex list
    // below adds up the same way.
    f.ageBands.push_back({kInvalidCode, invalid});
    f.sex = {{"Barbati", male}, {"Femei", female}, {"Nespecificat", unknownSex}, {kInvalidCode, invalid}};
    f.againstNorm = {{"Norma acoperita", equal}, {"Peste norma", above}, {"Sub norma", below}};
    return f;
}

std::string countWithPercent(double value, double total)
{
    char buffer[64];
    // A zero total gives 0.0% rather than a division by zero; 3 of 8 gives "3 (37.5%)".
    std::snprintf(buffer, sizeof buffer, "%.0f (%.1f%%)", value, total > 0 ? value * 100 / total : 0.0);
    return buffer;
}

}  // namespace statistics
