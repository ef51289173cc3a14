// Small registers and file sets written as table files, for the merge tests
// and the crash worker: teachers and subjects in a reduced layout that keeps
// the fields the merge reads (CNP, CODSC, NUME) and a few it compares.
#pragma once

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

namespace mergetest {

struct Teacher {
    long school;
    std::string cnp, name, norm = "18.00";
    friend bool operator<(const Teacher& a, const Teacher& b)
    {
        return std::tie(a.school, a.cnp, a.name, a.norm) < std::tie(b.school, b.cnp, b.name, b.norm);
    }
    friend bool operator==(const Teacher&, const Teacher&) = default;
};

struct Subject {
    long school;
    std::string cnp, subject, clasa = "9A", hours = "4.00";
    friend bool operator<(const Subject& a, const Subject& b)
    {
        return std::tie(a.school, a.cnp, a.subject, a.clasa, a.hours) <
               std::tie(b.school, b.cnp, b.subject, b.clasa, b.hours);
    }
    friend bool operator==(const Subject&, const Subject&) = default;
};

struct School {
    long code;
    std::string name;
};

// cadre.dbf and discipline.dbf in `folder` (made when missing).
void writeTables(const std::filesystem::path& folder, const std::vector<Teacher>& teachers,
                 const std::vector<Subject>& subjects);
// retea.dbf and scoli.dbf.
// An empty history table (istoric.dbf), as the working folder holds it.
void writeHistoryTable(const std::filesystem::path& folder);
void writeSchools(const std::filesystem::path& folder, const std::vector<School>& network,
                  const std::vector<School>& master);

// The live records of the folder's tables, sorted.
std::vector<Teacher> readTeachers(const std::filesystem::path& folder);
std::vector<Subject> readSubjects(const std::filesystem::path& folder);
std::vector<long> readNetwork(const std::filesystem::path& folder);

}  // namespace mergetest
