// The figures of the statistics window, counted from the register: over the
// whole register or over one school. Schools, hours, degree, status, studies
// and the norm count posts (the live records of cadre: a teacher at two
// schools is two posts); age and sex count people, one per personal numeric
// code.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/clock.h"
#include "statistics/register_data.h"

namespace statistics {

struct Count {
    std::string label;
    double value = 0;
};

struct SchoolFigure {
    double codsc = 0;
    std::string name;
    long teachers = 0;
    double hours = 0;  // sum of TOTALORE
};

inline constexpr const char* kBlankValue = "(necompletat)";
inline constexpr const char* kInvalidCode = "Cod invalid";
// The age bands, youngest first.
inline constexpr const char* kAgeBands[] = {"sub 25", "25-34", "35-44", "45-54", "55-64", "65 si peste"};

struct Figures {
    long teachers = 0;   // live cadre records counted: the posts
    long people = 0;     // the people holding them: ageBands and sex add up to it
    double hours = 0;    // their TOTALORE
    std::vector<SchoolFigure> schools;  // by school code
    // Counts of posts by the stored value, most frequent first, then by label.
    std::vector<Count> degree;    // GRADDID
    std::vector<Count> status;    // MODINCAD
    std::vector<Count> studies;   // NIVELSTUD
    // People: one per valid code, whatever the number of their posts. A code
    // that is not valid counts apart (kInvalidCode), once per code as stored;
    // each post without a code is a person of its own.
    std::vector<Count> ageBands;  // every band, in order, then kInvalidCode
    std::vector<Count> sex;       // Barbati, Femei, Nespecificat (foreigners' codes), kInvalidCode
    // TOTALORE against NROREN: equal (to the cent), above, below.
    std::vector<Count> againstNorm;
};

// `school` none: every live teacher of the register; otherwise those of that school.
Figures countFigures(const Register& reg, std::optional<double> school, runtime::Date today);

// "n (p%)" with the percentage of `total` to one decimal ("0 (0.0%)" when total is 0).
std::string countWithPercent(double value, double total);

}  // namespace statistics
