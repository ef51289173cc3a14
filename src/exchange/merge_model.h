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

// One school's file set as read: its live records in the register's layouts,
// or why it takes no part.
struct FileSet {
    std::filesystem::path folder;
    std::int64_t stamp = 0;  // seconds: the newer of its two files' dates
    std::string date;        // the same as dd/mm/yyyy hh:mm (UTC)
    std::string refusal;     // empty when it was read whole; a sentence otherwise
    Records cadre, discipline;
    bool accepted() const { return refusal.empty(); }
};

// A register teacher named by the CNP of a teacher coming in.
struct Holder {
    long school = 0;
    std::string name;  // NUME, trimmed
};

// What the comparison needs of the register: its layouts, the records of the
// schools the file sets bring, counts, the network and the master list.
struct RegisterView {
    RegisterLayout layout;
    std::map<long, Records> cadreOf;          // live teachers of each school a file set brings
    std::map<long, long> subjectsNow;         // live subjects of each of those schools
    std::map<long, std::uint64_t> subjectSum; // order-free sum of their records' hashes
    std::unordered_map<std::string, std::vector<Holder>> holders;  // by CNP, for the CNPs coming in
    std::set<long> network;                   // CODSC of retea
    std::map<long, std::string> master;       // CODSC -> DENSC of scoli
    std::map<long, std::string> networkNames; // CODSC -> DENSC of retea
    long teachersTotal = 0, subjectsTotal = 0; // live records of the whole register
};

struct FieldChange {
    std::string field, before, after;  // values as shown, stored bytes (Windows-1250)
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
    bool subjectsDiffer = false;
    bool inNetwork = false, inMaster = false, addToNetwork = false;
    std::vector<TeacherChange> changes;
    bool changesAnything() const { return added || removed || changed || subjectsDiffer || addToNetwork; }
};

struct Conflict {
    enum class Kind { SameSchool, SameCnp, OutsideNetwork, OrphanSubject };
    Kind kind = Kind::SameSchool;
    long school = 0;
    std::string text;  // Romanian, stored bytes
};

// The user's choices: which file set a school given by several comes from,
// and whether schools outside the network are added to it from scoli.
struct Choices {
    std::map<long, int> fileSetOf;
    bool addToNetwork = true;
};

struct Plan {
    std::vector<SchoolPlan> schools;  // by school code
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
