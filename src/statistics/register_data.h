// The register as the inspectorate looks at it: the network's schools, every
// live teacher with the fields the register check and the statistics need,
// the hours of each teacher's live subjects and the subjects whose teacher
// is not in `cadre`. Read in one pass over each table.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace store {
class Workspace;
}

namespace statistics {

struct Teacher {
    long recno = 0;
    double codsc = 0;
    std::string dens;    // trimmed, as every text below
    std::string nume;
    std::string cnp;     // as stored, trimmed
    std::string graddid, modincad, nivelstud;
    double vechime = 0, vechimei = 0, vechimeu = 0;
    double angrad = 0, ancurs = 0, andip = 0;
    double nroren = 0, totalore = 0;
    // Sum of NRORE over the live subjects of (CNP, CODSC), and their number.
    double subjectHours = 0;
    long subjects = 0;
};

struct OrphanSubject {
    long recno = 0;
    double codsc = 0;
    std::string nume, cnp, disciplina, clasa;
    double nrore = 0;
};

struct Register {
    // Network school code -> name (retea).
    std::map<double, std::string> network;
    // In record-number order.
    std::vector<Teacher> teachers;
    std::vector<OrphanSubject> orphans;

    // The school's name in the network, else the name stored with its first
    // teacher, else "".
    std::string schoolName(double codsc) const;
};

// Told the records read so far of all three tables and their total; false stops the reading.
using ReadProgress = std::function<bool(long done, long total)>;

// Opens retea, cadre and discipline each in a new work area, reads them and
// closes them again; the current work area is as before. False when a table
// could not be opened (the failure was handled already) or the progress
// callback stopped the reading.
bool readRegister(store::Workspace& ws, Register& into, const ReadProgress& progress = {});

}  // namespace statistics
