// The county merge: many schools' file sets (cadre.dbf and discipline.dbf)
// taken into the register, each replacing only its own schools' teachers and
// subjects. The types the reading, the comparison and the apply share.
#pragma once

#include "store/field.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace exchange::merge {

// The structure of one register table and where its key fields are.
struct Layout {
    std::vector<store::Field> fields;
    int recordLength = 0;
    int cnp = -1;    // field index of CNP
    int codsc = -1;  // field index of CODSC
    int nume = -1;   // field index of NUME
    const store::Field& field(int index) const { return fields[static_cast<std::size_t>(index)]; }
};

struct RegisterLayout {
    Layout cadre, discipline;
};

// Records in a register table's layout, one after the other (deleted mark first).
struct Records {
    int length = 0;
    std::vector<char> bytes;
    std::size_t size() const { return length > 0 ? bytes.size() / static_cast<std::size_t>(length) : 0; }
    const char* at(std::size_t i) const { return bytes.data() + i * static_cast<std::size_t>(length); }
    void add(const char* record) { bytes.insert(bytes.end(), record, record + length); }
};

// A teacher coming in with a file set, as the comparison needs him; the
// record itself stays in the file and is read again when it is needed.
struct Incoming {
    std::uint64_t hash = 0;           // recordHash of the record in the register's layout
    long recno = 0;                   // its number in the file
    std::size_t cnp = 0, name = 0;    // where its trimmed CNP and NUME start in FileSet::text
    std::uint16_t cnpLength = 0, nameLength = 0;
};

// A record known by its hash and its number in its file.
struct Stamp {
    std::uint64_t hash = 0;
    long recno = 0;
};

// One school's records in a file set.
struct SetSchool {
    long code = 0;
    std::vector<Incoming> teachers;  // in the file's order
    long subjects = 0;
    std::uint64_t teacherSum = 0, subjectSum = 0;  // order-free sums of the records' hashes
    std::string dens;                              // DENS of its first teacher, as shown
    std::vector<Stamp> subjectStamps;              // its subjects, in the file's order
};

// One table of a file set: its file and the live records it held when read.
struct SetTable {
    std::filesystem::path file;
    long live = 0;
    std::size_t size() const { return static_cast<std::size_t>(live); }
};

// A subject whose teacher is not in its file set's cadre: the school and the
// sentence that lists it.
struct Orphan {
    long school = 0;
    std::string text;
};

// One school's file set as read: what the comparison needs of its live
// records (read in the register's layouts), or why it takes no part.
struct FileSet {
    std::filesystem::path folder;
    std::int64_t stamp = 0;  // seconds: the newer of its two files' dates
    std::string date;        // the same as dd/mm/yyyy hh:mm (local time)
    std::string refusal;     // empty when it was read whole; a sentence otherwise
    SetTable cadre, discipline;
    std::vector<SetSchool> schools;  // every school of its records, in the order first met
    std::vector<Orphan> orphans;     // in the order of discipline.dbf
    std::string text;                // the teachers' CNPs and names, one after the other
    long own = 0;                    // the school most of its teachers belong to (more than half), or 0
    bool accepted() const { return refusal.empty(); }
    std::string_view cnp(const Incoming& t) const { return std::string_view(text).substr(t.cnp, t.cnpLength); }
    std::string_view name(const Incoming& t) const { return std::string_view(text).substr(t.name, t.nameLength); }
    const SetSchool* school(long code) const;
};

// A register teacher named by the CNP of a teacher coming in.
struct Holder {
    long school = 0;
    std::string name;  // NUME, trimmed
};

struct FieldChange {
    std::string field, before, after;  // values as shown, stored bytes (Windows-1250)
};

// A register teacher of a school a file set brings, that the file set lacks.
struct Present {
    std::string cnp, name;
};

// One school of one file set against the register's teachers of that school,
// paired by CNP (the k-th record with a CNP in one to the k-th in the other).
struct Match {
    // Per teacher of the file set's school: kAdded, kSame, or the index in `changed`.
    std::vector<int> paired;
    std::vector<std::vector<FieldChange>> changed;  // per pair whose records differ: the fields that do
    std::vector<Present> removed;  // in the register's order
    static constexpr int kAdded = -1, kSame = -2;
};

// A CNP that two schools may name: every teacher coming in with it and the
// register's teachers with it at schools no file set brings.
struct SharedCnp {
    struct Bearer {
        int set = 0;
        long school = 0;
        std::string name;
    };
    std::string cnp;
    std::vector<Bearer> incoming;  // by file set, then in the file's order
    std::vector<Holder> staying;   // in the register's order
};

// A subject added, removed or changed at a school: its teacher, subject and
// class (after the change, for a change), and the fields that differ.
struct SubjectChange {
    enum class Kind { Added, Removed, Changed };
    Kind kind = Kind::Added;
    std::string cnp, name, subject, clasa;
    std::vector<FieldChange> fields;  // Changed only
};

// What the comparison needs of the register: its layouts, counts of the
// schools the file sets bring, their teachers paired with each file set's,
// the network and the master list.
struct RegisterView {
    RegisterLayout layout;
    std::map<long, long> teachersNow;          // live teachers of each school a file set brings
    std::map<long, long> subjectsNow;          // live subjects of each of those schools
    std::map<long, std::uint64_t> subjectSum;  // order-free sum of their records' hashes
    std::map<std::pair<int, long>, std::vector<SubjectChange>> subjectChanges;  // by (file set, school)
    std::map<std::pair<int, long>, Match> matches;  // by (file set, school)
    std::vector<SharedCnp> shared;             // by CNP
    std::set<long> network;                    // CODSC of retea
    std::map<long, std::string> master;        // CODSC -> DENSC of scoli
    std::map<long, std::string> networkNames;  // CODSC -> DENSC of retea
    long teachersTotal = 0, subjectsTotal = 0;  // live records of the whole register
};

struct TeacherChange {
    enum class Kind { Added, Removed, Changed };
    Kind kind = Kind::Added;
    std::string cnp, name;
    std::vector<FieldChange> fields;  // Changed only
};

struct SchoolPlan {
    long code = 0;
    std::string name;               // from scoli, else retea, else the file set
    int fileSet = -1;               // the file set it is taken from
    std::vector<int> offeredBy;     // every accepted file set that holds it
    long teachersNow = 0, teachersIn = 0, added = 0, removed = 0, changed = 0;
    long subjectsNow = 0, subjectsIn = 0;
    long subjectsAdded = 0, subjectsRemoved = 0, subjectsChanged = 0;
    bool subjectsDiffer = false;
    bool inNetwork = false, inMaster = false, addToNetwork = false;
    std::vector<TeacherChange> changes;
    std::vector<SubjectChange> subjectChanges;  // by teacher's name, subject and class
    bool changesAnything() const { return added || removed || changed || subjectsDiffer || addToNetwork; }
};

struct Conflict {
    enum class Kind { SameSchool, SameCnp, OutsideNetwork, OrphanSubject, OtherSchool };
    Kind kind = Kind::SameSchool;
    long school = 0;
    std::string text;  // Romanian, stored bytes
};

// The user's choices: the file set each school is taken from, and whether
// schools outside the network are added to it from scoli. A school without
// a file set here (or with kKept) keeps its records as the register has them.
struct Choices {
    std::map<long, int> fileSetOf;
    bool addToNetwork = true;
    static constexpr int kKept = -1;
};

struct Plan {
    std::vector<SchoolPlan> schools;  // the schools replaced, by school code
    std::vector<SchoolPlan> kept;     // schools that file sets hold but that keep their records (fileSet -1)
    std::vector<Conflict> conflicts;
    long teachersAfter = 0, subjectsAfter = 0;  // in the whole register after the merge
    bool nothingToChange() const;
    const SchoolPlan* school(long code) const;
};

// A field's value as shown: text without its padding, numbers as stored
// without blanks, dates dd/mm/yyyy, true/false as Da/Nu.
std::string shownValue(const store::Field& field, const char* record);
// A register record's school code and trimmed CNP and name.
long schoolOf(const Layout& layout, const char* record);
std::string_view cnpOf(const Layout& layout, const char* record);
std::string nameOf(const Layout& layout, const char* record);

}  // namespace exchange::merge
