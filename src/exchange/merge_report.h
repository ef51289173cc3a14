// The lines of the printed merge report: the summary, each school's changes,
// the conflicts and the refused file sets, each line at most `width` long.
#pragma once

#include "exchange/merge_model.h"

#include <string>
#include <vector>

namespace exchange::merge {

struct ReportLine {
    std::string group;  // the part of the report it belongs to
    std::string text;
};

std::vector<ReportLine> reportLines(const Plan& plan, const std::vector<FileSet>& sets, std::size_t width);

// What a teacher's change says, in one line: "Adaugat: NUME (CNP)" or
// "Modificat: NUME (CNP): FIELD before -> after; ...".
std::string changeText(const TeacherChange& change);

}  // namespace exchange::merge
