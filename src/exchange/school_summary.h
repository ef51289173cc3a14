// The register summed by school, as the sheet "Pe scoli" of cadre.xlsx shows it.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace exchange {

struct SchoolTotals {
    long code = 0;
    std::string name;  // UTF-8, the name of the school's first teacher record
    long teachers = 0;
    double hours = 0;       // TOTALORE
    double norm = 0;        // NROREN
    double aboveNorm = 0;   // hours above the norm, teacher by teacher
};

class SchoolSummary {
public:
    // The name counts only for a school not yet added.
    void add(long code, const std::string& name, double totalHours, double normHours);
    bool knows(long code) const { return schools_.count(code) != 0; }
    // By school code, the sums to two decimals.
    std::vector<SchoolTotals> schools() const;
    SchoolTotals total() const;  // code 0, no name

private:
    std::map<long, SchoolTotals> schools_;
};

}  // namespace exchange
