// The register check: every teacher or subject record with a problem, and
// what the problem is.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "runtime/clock.h"
#include "statistics/register_data.h"

namespace statistics {

enum class ProblemKind {
    NameMissing,          // NUME empty
    CodeMissing,          // CNP empty
    CodeInvalid,          // CNP not a valid personal numeric code
    CodeNamesDiffer,      // the same code at two schools under different names
    CodeTwiceAtSchool,    // two live records with the same code at the same school
    TotalDiffers,         // TOTALORE is not the sum of the live subjects' hours
    SubjectWithoutTeacher,  // a subject whose (CNP, CODSC) is not in cadre
    SchoolNotInNetwork,   // a teacher whose school is not in retea
    HoursAboveLimit,      // hours above the norm beyond the limit
    NormZeroWithHours,    // a norm of 0 with hours taught
    AgeUnder16,           // the age the CNP gives is under 16
    SeniorityImpossible,  // at this school > in education > total > age less 16
    YearImpossible,       // degree, course or diploma year in the future or before birth
};
inline constexpr int kProblemKinds = 13;

// The kind as the summary of the printout names it.
const char* kindLabel(ProblemKind kind);

struct Problem {
    ProblemKind kind;
    double codsc = 0;
    std::string nume;
    std::string cnp;
    std::string text;  // what is wrong, in Romanian
    long recno = 0;    // of cadre, or of discipline for a subject without teacher
};

struct CheckSettings {
    double hoursLimit = 8;  // hours above the norm that are still allowed
    runtime::Date today;
};

// The problems grouped by school code and ordered by name (the Romanian
// alphabetical order of the windows' name orders), then by kind and record number.
std::vector<Problem> checkRegister(const Register& reg, const CheckSettings& settings);

// How many problems of each kind, indexed by the kind's number.
std::array<long, kProblemKinds> countByKind(const std::vector<Problem>& problems);

}  // namespace statistics
