// Subjects window tests: the staff window of the staff tests open on a
// teacher, and frmTant opened over it as DISCIPLINE opens it.
#pragma once

#include <string>
#include <vector>

#include "staff_fixture.h"
#include "subjects/frmtant.h"

namespace subjectstest {

class SubjectsTest : public stafftest::StaffTest {
protected:
    // Opens the staff window, selects the teacher stored at `recno` and opens frmTant over it.
    void openOn(long recno);
    void closeSubjects() { frmtant.IESID(); }

    toolkit::Control sub(const char* name) { return frmtant.window().control(name); }
    std::string shownText(const char* name) { return sub(name).DisplayValue(); }
    // Types into a box of frmTant as a person would, after emptying it.
    void typeInto(const char* name, const std::string& keys);
    // Adds a subject through the window: the subject and language by record
    // number in their lists, hours and class typed, then Adaugare.
    void add(long subject, const std::string& hours, const std::string& clasa, long language = 1);

    // The cells of BRDIS, row by row, column by column.
    std::vector<std::vector<std::string>> rows();
    // The "Ore" cell of the staff list's selected row.
    std::string staffListHours();

    subjects::Frmtant frmtant{ws, state, [this](const std::string& definition) {
                                  printed.push_back(definition);
                                  if (onPrint) onPrint(definition);
                              }};
};

// A subject record in the text form of the supplied tables.
windowtest::Record subject(const char* cnp, const char* name, const char* codsc, const char* disciplina,
                           const char* hours, const char* clasa = "5A");

}  // namespace subjectstest
