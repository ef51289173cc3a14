// A small register of two tables, teachers and their subjects, and the
// changes over both that the tests of Workspace::Change run on it: a
// teacher's new code and school carried to his subjects, a teacher deleted
// with his subjects, and a subject added with the teacher's new total.
#pragma once

#include "store/workspace.h"

#include <string>
#include <utility>
#include <vector>

namespace storetest {

// "add", "edit" and "drop" are the subjects window's changes: a subject added,
// its hours changed, or the subject deleted, each with the teacher's new total.
inline const std::vector<std::string> kChanges = {"move", "delete", "add", "edit", "drop"};

// Writes "teachers.dbf" and "subjects.dbf" in the current folder: three
// teachers, the second with eight subjects spread among the others' and
// records that straddle the pages of the file; and "istoric.dbf", the
// history, with one record.
void writeRegister();

// Runs one change named in kChanges on the tables, open in `ws` (see
// openRegister), with its history appended to "istoric.dbf" in the same
// step; true when its commit said it was done.
bool runChange(store::Workspace& ws, const std::string& change);
void openRegister(store::Workspace& ws);

// The second teacher's stored total and the sum of the hours of his live
// subjects, read from the files of the current folder.
std::pair<double, double> totalAndSum();

// The three tables (teachers, subjects, history) as an independent reader sees them: the header's count and
// every record's bytes, deleted flags included.
std::string registerBytes();

}  // namespace storetest
