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
// The same for a subject: "Disciplina adaugata: NUME (CNP): DISCIPLINA, clasa
// CLASA" or "Disciplina modificata: ...: FIELD before -> after; ...".
std::string changeText(const SubjectChange& change);

// Each school's changes, teachers then subjects, one line each, under a line
// naming the school; schools without changes are left out.
std::vector<std::string> changeLines(const Plan& plan);

}  // namespace exchange::merge
