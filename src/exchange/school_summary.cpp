/*
 * Sums teacher records by school code and hands them out rounded to two decimals. add keeps the
 * raw sums in an ordered map, so schools lists codes in ascending order. Rounding is applied only
 * to copies, and total adds the unrounded sums before rounding once.
 */
#include "exchange/school_summary.h"

#include <cmath>

#include "exchange/overtime.h"

namespace exchange {

namespace {
double cents(double value)
{
    return std::round(value * 100) / 100;
}

SchoolTotals rounded(SchoolTotals s)
{
    s.hours = cents(s.hours);
    s.norm = cents(s.norm);
    s.aboveNorm = cents(s.aboveNorm);
    return s;
}
}  // namespace

void SchoolSummary::add(long code, const std::string& name, double totalHours, double normHours)
{
    auto [it, fresh] = schools_.try_emplace(code);
    SchoolTotals& s = it->second;
    // Only the first record of a code sets its code and name; names given with later records are
    // ignored.
    if (fresh) {
        s.code = code;
        s.name = name;
    }
    ++s.teachers;
    s.hours += totalHours;
    s.norm += normHours;
    s.aboveNorm += hoursAboveNorm(totalHours, normHours);
}

std::vector<SchoolTotals> SchoolSummary::schools() const
{
    std::vector<SchoolTotals> out;
    out.reserve(schools_.size());
    for (const auto& [code, s] : schools_)
        out.push_back(rounded(s));
    return out;
}

SchoolTotals SchoolSummary::total() const
{
    SchoolTotals sum;
    for (const auto& [code, s] : schools_) {
        sum.teachers += s.teachers;
        sum.hours += s.hours;
        sum.norm += s.norm;
        sum.aboveNorm += s.aboveNorm;
    }
    return rounded(sum);
}

}  // namespace exchange
