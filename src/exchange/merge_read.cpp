/*
 * Reads the file sets and the register for the merge. Each set's cadre and discipline tables are
 * read strictly in the register's layouts, and only digests are kept: hashes, record numbers, CNPs
 * and names, plus orphan subjects and the set's own school. readRegister walks the register's
 * cadre once and pairs each teacher of an offered school with the sets' teachers by CNP
 * occurrence, while discipline is counted per school, possibly on a second thread. Pairs whose
 * hashes differ are read again to list their field changes, and CNPs that several teachers bring,
 * or that staying schools hold, are gathered.
 */
#include "exchange/merge_read.h"

#include "exchange/merge_index.h"
#include "exchange/merge_subjects.h"

#include "exchange/working_folder.h"
#include "runtime/clock.h"
#include "runtime/text.h"
#include "runtime/value.h"
#include "store/field_codec.h"
#include "store/names.h"
#include "store/strict_read.h"
#include "store/table.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <tuple>
#include <system_error>
#include <thread>

namespace exchange::merge {

namespace {

int indexOf(const std::vector<store::Field>& fields, std::string_view name)
{
    // The name must match exactly, case included. A field that is not there gives -1.
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// The file of that name in `folder`, found without regard to case.
std::filesystem::path tableIn(const std::filesystem::path& folder, const char* name)
{
    return store::existingSpelling(folder / name);
}


std::string openProblem(const store::Table::OpenResult& opened, const std::string& file)
{
    // Opened gives an empty string. Header and field-type problems fall out of the switch and
    // share the last sentence.
    switch (opened.status) {
    case store::Table::OpenStatus::Opened:
        return {};
    case store::Table::OpenStatus::OsError:
        if (opened.osCode == 32)
            return file + " este folosit de alt program";
        if (opened.osCode == 2 || opened.osCode == 3)
            return file + " lipseste";
        return file + " nu poate fi deschis (eroarea " + std::to_string(opened.osCode) + ")";
    case store::Table::OpenStatus::BadHeader:
    case store::Table::OpenStatus::BadFieldType:
        break;
    }
    return file + " nu este o tabela dBase sau este deteriorat";
}

bool layoutOf(const std::filesystem::path& path, const char* file, Layout& layout, std::string& reason)
{
    store::Table::OpenResult opened = store::Table::open(path, true, true);
    if (!opened.table) {
        reason = "Registrul nu poate fi citit: " + openProblem(opened, file) + ".";
        return false;
    }
    layout.fields = opened.table->fields();
    layout.recordLength = opened.table->recordLength();
    layout.cnp = indexOf(layout.fields, "CNP");
    layout.codsc = indexOf(layout.fields, "CODSC");
    layout.nume = indexOf(layout.fields, "NUME");
    // CODSC must be numeric, because SchoolCodes and schoolOf parse it as a number.
    if (layout.cnp < 0 || layout.codsc < 0 || layout.nume < 0 || layout.field(layout.codsc).type != 'N') {
        reason = std::string("Registrul nu poate fi citit: ") + file + " nu are campurile CNP, CODSC si NUME.";
        return false;
    }
    return true;
}

// The file's date, kept when it is the newer of the set's two.
void noteStamp(const std::filesystem::path& path, std::int64_t& stamp)
{
    std::error_code ec;
    // A date that cannot be read leaves the stamp as it was, so the set keeps the other table's
    // date, or 0 when neither can be read.
    const auto written = std::filesystem::last_write_time(path, ec);
    if (!ec) {
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
            std::chrono::file_clock::to_sys(written).time_since_epoch());
        // Taking the maximum over both tables makes the set's stamp the newer file's date.
        stamp = std::max<std::int64_t>(stamp, seconds.count());
    }
}

// Reads a file set's table strictly into the register's layout, each live
// record handed to `each` with its number; false with the reason.
template <class Each>
bool readTable(const std::filesystem::path& path, const char* table, const Layout& layout, SetTable& into,
               std::int64_t& stamp, std::string& reason, const Each& each)
{
    // Records reach `each` in the register's fields and length. That is what lets their hashes and
    // bytes be compared with register records.
    const store::TableLayout target{layout.fields, layout.recordLength, table};
    const auto length = static_cast<std::size_t>(layout.recordLength);
    store::SourceSummary summary;
    const store::ImportCheck check = store::readStrictNumbered(
        path, target,
        [&](const char* records, const long* numbers, long count) {
            for (long k = 0; k < count; ++k)
                each(records + static_cast<std::size_t>(k) * length, numbers[k], summary.records);
            return true;
        },
        summary);
    if (!check.ok()) {
        reason = store::refusalReason(check, path.string(), table);
        return false;
    }
    // Without its keys a record cannot be told to a school or a teacher.
    for (const char* key : {"CNP", "CODSC"})
        if (std::find(summary.fieldNames.begin(), summary.fieldNames.end(), key) == summary.fieldNames.end()) {
            reason = "fisierul " + path.string() + " nu are campul " + key + ".";
            return false;
        }
    // A table's date is noted, and its file and live count kept, only when the table was read
    // whole.
    noteStamp(path, stamp);
    into.file = path;
    into.live = summary.live;
    return true;
}

// What the comparison keeps of a file set while its two tables are read.
class SetDigest {
public:
    // DENS, DISCIPLINA and CLASA may be missing. Their -1 index leaves them out of the name and
    // the orphan sentences.
    SetDigest(FileSet& set, const RegisterLayout& layout)
        : set_(set), cadre_(layout.cadre), discipline_(layout.discipline), teacherCodes_(cadre_),
          subjectCodes_(discipline_), dens_(indexOf(cadre_.fields, "DENS")),
          subject_(indexOf(discipline_.fields, "DISCIPLINA")), clasa_(indexOf(discipline_.fields, "CLASA"))
    {
    }

    void teacher(const char* record, long recno, long expected)
    {
        const long code = teacherCodes_.of(record);
        SetSchool& school = schoolOf(code, expected);
        Incoming t;
        t.hash = recordHash(record, cadre_.recordLength);
        t.recno = recno;
        const std::string_view cnp = cnpOf(cadre_, record);
        const std::string_view name = trimmedField(cadre_, cadre_.nume, record);
        // The CNP and the name are appended to the set's shared text and found again by offset and
        // length rather than by pointer, since the text grows and may move.
        t.cnp = set_.text.size();
        t.cnpLength = static_cast<std::uint16_t>(cnp.size());
        set_.text += cnp;
        t.name = set_.text.size();
        t.nameLength = static_cast<std::uint16_t>(name.size());
        set_.text += name;
        // DENS is taken only from the school's first teacher.
        if (school.teachers.empty() && dens_ >= 0)
            school.dens = shownValue(cadre_.field(dens_), record);
        school.teachers.push_back(t);
        school.teacherSum += t.hash;
        // The index is made on the first teacher and sized from the table's expected count, so it
        // seldom has to grow.
        if (!teachers_)
            teachers_ = std::make_unique<FlatIndex>(static_cast<std::size_t>(expected));
        // Each key copies the teacher's school and text span, so the index can compare and rehash
        // without going back to the SetSchool.
        keys_.push_back({code, t.cnp, t.cnpLength});
        // When the school and CNP are already indexed, insert keeps the earlier key. Subjects only
        // ask whether such a teacher exists at all.
        teachers_->insert(keyHash(code, cnp), static_cast<int>(keys_.size() - 1),
                          [&](int k) { return same(k, code, cnp); }, [&](int k) { return hashOf(k); });
    }

    void subject(const char* record, long recno, long)
    {
        const long code = subjectCodes_.of(record);
        // Subjects pass 0 as the expected count, so a school first met through a subject reserves
        // no teacher space.
        SetSchool& school = schoolOf(code, 0);
        ++school.subjects;
        const std::uint64_t hash = recordHash(record, discipline_.recordLength);
        school.subjectSum += hash;
        school.subjectStamps.push_back({hash, recno});
        const std::string_view cnp = cnpOf(discipline_, record);
        // Subjects mostly come by teacher: the last answer serves the next.
        if (!(known_ && code == lastCode_ && cnp == lastCnp_)) {
            // A set with no teachers has no index, so each of its subjects becomes an orphan.
            lastHasTeacher_ =
                teachers_ && teachers_->find(keyHash(code, cnp), [&](int k) { return same(k, code, cnp); }) >= 0;
            lastCode_ = code;
            lastCnp_.assign(cnp);
            known_ = true;
        }
        // A subject whose teacher is in the set's cadre adds nothing more. Any other subject gets
        // an orphan sentence that the plan may report.
        if (lastHasTeacher_)
            return;
        std::string text = "Disciplina";
        if (subject_ >= 0)
            text += " " + shownValue(discipline_.field(subject_), record);
        if (clasa_ >= 0)
            text += ", clasa " + shownValue(discipline_.field(clasa_), record);
        text += ", a lui " + nameOf(discipline_, record) + " (CNP " + std::string(cnp) + ", scoala " +
                std::to_string(code) + ") din " + set_.folder.string() +
                ": cadrul nu este in cadre.dbf al setului. Se pastreaza.";
        set_.orphans.push_back({code, std::move(text)});
    }

private:
    struct Key {
        long code;
        std::size_t cnp;
        std::uint16_t length;
    };
    bool same(int k, long code, std::string_view cnp) const
    {
        const Key& key = keys_[static_cast<std::size_t>(k)];
        // The key must match both the school code and the CNP text. Equal hashes alone are not
        // enough.
        return key.code == code && std::string_view(set_.text).substr(key.cnp, key.length) == cnp;
    }

    std::uint64_t hashOf(int k) const
    {
        const Key& key = keys_[static_cast<std::size_t>(k)];
        // This is called when the index doubles: each key's hash is recomputed from its stored
        // code and text span.
        return keyHash(key.code, std::string_view(set_.text).substr(key.cnp, key.length));
    }

    static std::string_view trimmedField(const Layout& layout, int index, const char* record)
    {
        const store::Field& f = layout.field(index);
        return runtime::trimmed(std::string_view(record + f.offset, static_cast<std::size_t>(f.width)));
    }

    SetSchool& schoolOf(long code, long expected)
    {
        // The school used last is returned straight away. Otherwise a linear scan finds the
        // school, or it is appended, which keeps schools in first-met order.
        if (current_ >= 0 && set_.schools[static_cast<std::size_t>(current_)].code == code)
            return set_.schools[static_cast<std::size_t>(current_)];
        for (std::size_t i = 0; i < set_.schools.size(); ++i)
            if (set_.schools[i].code == code) {
                current_ = static_cast<int>(i);
                return set_.schools[i];
            }
        current_ = static_cast<int>(set_.schools.size());
        SetSchool& school = set_.schools.emplace_back();
        school.code = code;
        // The first school of a set is most often its only one.
        if (current_ == 0 && expected > 0)
            school.teachers.reserve(static_cast<std::size_t>(expected));
        return school;
    }

    FileSet& set_;
    const Layout& cadre_;
    const Layout& discipline_;
    SchoolCodes teacherCodes_, subjectCodes_;
    const int dens_, subject_, clasa_;
    int current_ = -1;
    // The set's teachers by school and CNP, for its subjects' teachers.
    std::vector<Key> keys_;
    std::unique_ptr<FlatIndex> teachers_;
    bool known_ = false, lastHasTeacher_ = false;
    long lastCode_ = 0;
    std::string lastCnp_;
};

std::string dateText(std::int64_t stamp)
{
    // The stamp is shown in local time as day, month, year, hour and minute.
    const runtime::Moment local = runtime::localMoment(stamp);
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d", local.date.day, local.date.month,
                  local.date.year, local.time.hour, local.time.minute);
    return text;
}

// The school more than half of the set's teachers belong to (of its
// subjects, when it has no teacher), or 0.
long ownSchool(const FileSet& set)
{
    // A set with no live teachers is judged by its subjects. Example: with 10 teachers, a school
    // with 6 wins, since 12 > 10, while a school with 5 does not, since 10 is not over 10. With no
    // records at all, no school passes and the result is 0.
    const bool byTeachers = set.cadre.live > 0;
    const long total = byTeachers ? set.cadre.live : set.discipline.live;
    for (const SetSchool& school : set.schools) {
        const long n = byTeachers ? static_cast<long>(school.teachers.size()) : school.subjects;
        if (2 * n > total)
            return school.code;
    }
    return 0;
}

bool sameFolder(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code ec;
    // An error, such as a path that does not exist, counts as not the same folder.
    return std::filesystem::equivalent(a, b, ec);
}

}  // namespace

std::string shownValue(const store::Field& field, const char* record)
{
    const std::string_view bytes(record + field.offset, static_cast<std::size_t>(field.width));
    switch (field.type) {
    case 'D': {
        // An empty stored date shows as an empty string.
        const runtime::Date d = runtime::dateFromStored(bytes);
        return d.empty() ? std::string() : runtime::formatDate(d, "dd/mm/yyyy");
    }
    case 'L':
        // Only T, t, Y and y count as true. Anything else, a blank included, shows as Nu.
        return bytes == "T" || bytes == "t" || bytes == "Y" || bytes == "y" ? "Da" : "Nu";
    case 'N':
        // Numbers are trimmed on both sides. Other text is trimmed only on the right, so its
        // leading spaces stay.
        return std::string(runtime::trimmed(bytes));
    default:
        return std::string(runtime::trimmedRight(bytes));
    }
}

long schoolOf(const Layout& layout, const char* record)
{
    const store::Field& f = layout.field(layout.codsc);
    return static_cast<long>(runtime::parseNumber(std::string_view(record + f.offset, static_cast<std::size_t>(f.width))));
}

std::string_view cnpOf(const Layout& layout, const char* record)
{
    const store::Field& f = layout.field(layout.cnp);
    return runtime::trimmed(std::string_view(record + f.offset, static_cast<std::size_t>(f.width)));
}

std::string nameOf(const Layout& layout, const char* record)
{
    const store::Field& f = layout.field(layout.nume);
    return std::string(runtime::trimmed(std::string_view(record + f.offset, static_cast<std::size_t>(f.width))));
}

std::uint64_t recordHash(const char* record, int length)
{
    // Four words of eight bytes at a time, each lane mixed with a multiply
    // and a turn (the lanes do not wait on each other); the rest a word at a
    // time, the last bytes as one short word; then the whole mixed once more.
    constexpr std::uint64_t kPrime = 0x9e3779b97f4a7c15ull;
    constexpr std::uint64_t kPrime2 = 0xc2b2ae3d27d4eb4full;
    auto mix = [](std::uint64_t h, std::uint64_t word, std::uint64_t prime) {
        h = (h ^ word) * prime;
        return (h << 29) | (h >> 35);
    };
    // Lane a is seeded with the length, so records of different lengths start apart.
    std::uint64_t a = 1469598103934665603ull ^ static_cast<std::uint64_t>(length);
    std::uint64_t b = 0x243f6a8885a308d3ull, c = 0x13198a2e03707344ull, d = 0xa4093822299f31d0ull;
    // The first byte, the deleted mark, is skipped, so a record hashes the same whatever its mark.
    const char* at = record + 1;
    // A length of 0 or 1 leaves no bytes to hash.
    std::size_t left = length > 1 ? static_cast<std::size_t>(length - 1) : 0;
    for (; left >= 32; left -= 32, at += 32) {
        std::uint64_t w[4];
        std::memcpy(w, at, 32);
        a = mix(a, w[0], kPrime);
        b = mix(b, w[1], kPrime2);
        c = mix(c, w[2], kPrime);
        d = mix(d, w[3], kPrime2);
    }
    // The four lanes are folded into one before the tail. With fewer than 32 bytes after the mark,
    // the lanes still hold only their seeds.
    std::uint64_t h = mix(mix(mix(a, b, kPrime), c, kPrime), d, kPrime);
    for (; left >= 8; left -= 8, at += 8) {
        std::uint64_t word;
        std::memcpy(&word, at, 8);
        h = mix(h, word, kPrime);
    }
    if (left > 0) {
        std::uint64_t word = 0;
        std::memcpy(&word, at, left);
        // The tail's byte count goes into the top bits, so tails with the same bytes but different
        // lengths differ.
        h = (h ^ word ^ (static_cast<std::uint64_t>(left) << 59)) * kPrime;
    }
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return h;
}

bool readLayout(const std::filesystem::path& workdir, RegisterLayout& layout, std::string& reason)
{
    // cadre is read first. If it fails, discipline's layout is not read and cadre's reason stands.
    return layoutOf(tableIn(workdir, "cadre.dbf"), "cadre.dbf", layout.cadre, reason) &&
           layoutOf(tableIn(workdir, "discipline.dbf"), "discipline.dbf", layout.discipline, reason);
}

std::vector<std::filesystem::path> fileSetFolders(const std::filesystem::path& folder)
{
    auto holdsEither = [](const std::filesystem::path& f) {
        return holdsFile(f, "cadre.dbf") || holdsFile(f, "discipline.dbf");
    };
    // A folder that itself holds either table is one set, and its subfolders are not searched.
    if (holdsEither(folder))
        return {folder};
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    // Only direct subfolders are searched. An error while listing ends the scan with what was
    // found so far, and an entry whose kind cannot be read is skipped.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code ignored;
        if (it->is_directory(ignored) && holdsEither(it->path()))
            found.push_back(it->path());
    }
    // Sorting by path makes the set numbers independent of the order in which the directory lists
    // its entries.
    std::sort(found.begin(), found.end());
    return found;
}

FileSet readFileSet(const std::filesystem::path& folder, const RegisterLayout& layout)
{
    FileSet set;
    set.folder = folder;
    {
        SetDigest digest(set, layout);
        // discipline is read only after cadre succeeds, because each subject's teacher is looked
        // up in the index the teachers built.
        const bool read =
            readTable(tableIn(folder, "cadre.dbf"), "cadre", layout.cadre, set.cadre, set.stamp, set.refusal,
                      [&](const char* record, long recno, long expected) { digest.teacher(record, recno, expected); }) &&
            readTable(tableIn(folder, "discipline.dbf"), "discipline", layout.discipline, set.discipline, set.stamp,
                      set.refusal,
                      [&](const char* record, long recno, long expected) { digest.subject(record, recno, expected); });
        if (read) {
            set.own = ownSchool(set);
        } else {
            set.cadre = {};
            set.discipline = {};
            set.schools.clear();
            set.orphans.clear();
            set.text.clear();
        }
    }
    set.date = dateText(set.stamp);
    return set;
}

std::vector<FileSet> readFileSets(const std::vector<std::filesystem::path>& folders,
                                  const std::filesystem::path& workdir, const RegisterLayout& layout)
{
    std::vector<FileSet> sets;
    std::vector<std::size_t> toRead;
    for (const std::filesystem::path& folder : folders) {
        const std::vector<std::filesystem::path> found = fileSetFolders(folder);
        // A given folder with no set in it or under it still yields one refused set, so it can be
        // listed.
        if (found.empty()) {
            FileSet refused;
            refused.folder = folder;
            refused.refusal = "nu contine cadre.dbf si discipline.dbf.";
            sets.push_back(std::move(refused));
        }
        for (const std::filesystem::path& f : found) {
            FileSet set;
            set.folder = f;
            const bool cadre = holdsFile(f, "cadre.dbf"), discipline = holdsFile(f, "discipline.dbf");
            // The program's working folder is refused, never read as a set.
            if (sameFolder(f, workdir))
                set.refusal = "este chiar dosarul de lucru al programului.";
            else if (!cadre || !discipline)
                set.refusal = std::string("nu contine ") + (cadre ? "discipline.dbf" : "cadre.dbf") + " (are doar " +
                              (cadre ? "cadre.dbf" : "discipline.dbf") + ").";
            else
                toRead.push_back(sets.size());
            sets.push_back(std::move(set));
        }
    }

    // The file sets do not depend on each other: a second thread reads some
    // of them where the machine has a second core.
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureGuard;
    auto work = [&] {
        try {
            for (std::size_t i; (i = next.fetch_add(1)) < toRead.size();)
                sets[toRead[i]] = readFileSet(sets[toRead[i]].folder, layout);
        } catch (...) {
            const std::lock_guard<std::mutex> lock(failureGuard);
            if (!failure)
                failure = std::current_exception();
            // Only the first exception is kept. Moving the counter to the end makes the other
            // worker stop after its current set.
            next = toRead.size();
        }
    };
    std::vector<std::thread> helpers;
    // At most one helper thread is started, and only for two or more sets. The calling thread
    // always works too.
    if (toRead.size() > 1 && std::thread::hardware_concurrency() > 1) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            // No thread to be had: this one reads them all.
        }
    }
    work();
    for (std::thread& t : helpers)
        t.join();
    // The exception is rethrown only after every helper has been joined.
    if (failure)
        std::rethrow_exception(failure);
    return sets;
}

std::map<long, std::vector<int>> schoolsOffered(const std::vector<FileSet>& sets)
{
    std::map<long, std::vector<int>> offered;
    // Refused sets offer nothing. Each school lists the indexes of the sets holding it, in set
    // order.
    for (std::size_t s = 0; s < sets.size(); ++s)
        if (sets[s].accepted())
            for (const SetSchool& school : sets[s].schools)
                offered[school.code].push_back(static_cast<int>(s));
    return offered;
}

const SetSchool* FileSet::school(long code) const
{
    for (const SetSchool& s : schools)
        if (s.code == code)
            return &s;
    return nullptr;
}

namespace {

// One file set's teachers of one school found by CNP, each register teacher
// of the school paired with the file set's teacher with the same CNP (the
// k-th of the register's with a CNP with the k-th of the file set's).
class SchoolIndex {
public:
    SchoolIndex(const FileSet& set, const SetSchool& school)
        : set_(set), school_(school), byCnp_(school.teachers.size()), next_(school.teachers.size(), -1),
          last_(school.teachers.size(), -1), seen_(school.teachers.size(), 0)
    {
        // Teachers sharing a CNP form a chain. The index holds the first one, next_ links each to
        // the following one, and last_ on the first holds the chain's end. Example: CNPs A, B, A
        // give A→0 and B→1 in the index, and next_[0] = 2.
        for (std::size_t i = 0; i < school.teachers.size(); ++i) {
            const int t = static_cast<int>(i);
            const std::string_view cnp = set.cnp(school.teachers[i]);
            const int f = byCnp_.insert(
                keyHash(0, cnp), t, [&](int k) { return cnpAt(k) == cnp; }, [&](int k) { return keyHash(0, cnpAt(k)); });
            if (f != t)
                next_[static_cast<std::size_t>(last_[static_cast<std::size_t>(f)])] = t;
            last_[static_cast<std::size_t>(f)] = t;
        }
    }

    // The teacher the next register teacher with `cnp` pairs with, or -1.
    int pair(std::string_view cnp)
    {
        int t = byCnp_.find(keyHash(0, cnp), [&](int k) { return cnpAt(k) == cnp; });
        if (t < 0)
            return -1;
        // seen_ on the chain's first teacher counts the register teachers that already asked, and
        // the k-th asker walks k links. A fourth asker for a CNP the set has three times walks
        // 0→1→2→-1 and gets -1.
        for (int k = seen_[static_cast<std::size_t>(t)]++; k > 0 && t >= 0; --k)
            t = next_[static_cast<std::size_t>(t)];
        return t;
    }

private:
    std::string_view cnpAt(int k) const { return set_.cnp(school_.teachers[static_cast<std::size_t>(k)]); }

    const FileSet& set_;
    const SetSchool& school_;
    FlatIndex byCnp_;
    std::vector<int> next_, last_, seen_;
};

// Every teacher coming in, by the hash of his CNP: the CNPs that more than
// one teacher brings, and those a register teacher at a school that stays
// may share.
class IncomingCnps {
public:
    struct Entry {
        std::uint64_t hash;
        int set, school, teacher;
    };

    explicit IncomingCnps(const std::vector<FileSet>& sets) : sets_(sets)
    {
        for (std::size_t s = 0; s < sets.size(); ++s) {
            if (!sets[s].accepted())
                continue;
            for (std::size_t j = 0; j < sets[s].schools.size(); ++j) {
                const SetSchool& school = sets[s].schools[j];
                for (std::size_t i = 0; i < school.teachers.size(); ++i)
                    entries_.push_back({keyHash(0, sets[s].cnp(school.teachers[i])), static_cast<int>(s),
                                        static_cast<int>(j), static_cast<int>(i)});
            }
        }
        // Sorting by hash, then set, school and teacher, puts equal CNPs next to each other in set
        // and file order, unless another CNP shares their hash.
        std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
            return std::tie(a.hash, a.set, a.school, a.teacher) < std::tie(b.hash, b.set, b.school, b.teacher);
        });
    }

    std::string_view cnp(const Entry& e) const
    {
        const FileSet& set = sets_[static_cast<std::size_t>(e.set)];
        return set.cnp(set.schools[static_cast<std::size_t>(e.school)].teachers[static_cast<std::size_t>(e.teacher)]);
    }

    // The first entry with `cnp`, or -1.
    int find(std::string_view wanted)
    {
        if (!index_) {
            // Made when the first teacher of a school that stays asks.
            index_ = std::make_unique<FlatIndex>(entries_.size());
            // A new CNP starts where it differs from the entry before. If a CNP turns up again
            // after an interleaved colliding one, insert's comparison keeps its first entry, so
            // find always returns a CNP's first entry.
            for (std::size_t e = 0; e < entries_.size(); ++e)
                if (e == 0 || cnp(entries_[e]) != cnp(entries_[e - 1]))
                    index_->insert(
                        entries_[e].hash, static_cast<int>(e),
                        [&](int k) { return cnp(entries_[static_cast<std::size_t>(k)]) == cnp(entries_[e]); },
                        [&](int k) { return entries_[static_cast<std::size_t>(k)].hash; });
        }
        return index_->find(keyHash(0, wanted),
                            [&](int k) { return cnp(entries_[static_cast<std::size_t>(k)]) == wanted; });
    }

    const std::vector<Entry>& entries() const { return entries_; }

private:
    const std::vector<FileSet>& sets_;
    std::vector<Entry> entries_;
    std::unique_ptr<FlatIndex> index_;
};

// Reads every live record of a register table in the file's order, as
// strictly as a file set's (a table whose header and length disagree, or with
// a value that does not read as its field, stops the merge); false with the
// reason.
template <class Each>
bool walkTable(const std::filesystem::path& workdir, const char* file, const Layout& layout, std::string& reason,
               const Each& each)
{
    const std::filesystem::path path = tableIn(workdir, file);
    const auto length = static_cast<std::size_t>(layout.recordLength);
    store::SourceSummary summary;
    const store::ImportCheck check = store::readStrictNumbered(
        path, {layout.fields, layout.recordLength, std::filesystem::path(file).stem().string()},
        [&](const char* records, const long* numbers, long count) {
            for (long k = 0; k < count; ++k)
                each(records + static_cast<std::size_t>(k) * length, numbers[k]);
            return true;
        },
        summary);
    if (check.ok())
        return true;
    const std::string why = store::refusalReason(check, path.string(), std::filesystem::path(file).stem().string());
    // A table that cannot be opened gets a short reason. Any other problem is reported as a
    // damaged register, with nothing changed.
    reason = check.problem == store::ImportCheck::Problem::CannotOpen
                 ? "Registrul nu poate fi citit: " + why
                 : "Registrul " + std::string(file) + " este deteriorat: " + why +
                       " Preluarea nu se poate face; nu s-a schimbat nimic.";
    return false;
}

}  // namespace

bool readRegister(const std::filesystem::path& workdir, const std::vector<FileSet>& sets, RegisterView& view,
                  std::string& reason)
{
    if (!readLayout(workdir, view.layout, reason))
        return false;
    const Layout& cadre = view.layout.cadre;
    const Layout& discipline = view.layout.discipline;

    const std::map<long, std::vector<int>> offered = schoolsOffered(sets);
    for (const auto& [code, by] : offered) {
        // Every offered school starts at zero, so a school absent from the register still has
        // counts and a sum.
        view.teachersNow[code] = 0;
        view.subjectsNow[code] = 0;
        view.subjectSum[code] = 0;
        // Every teacher of each offering set starts as kAdded. The pairing below overwrites those
        // the register also has.
        for (const int s : by)
            view.matches[{s, code}].paired.assign(sets[static_cast<std::size_t>(s)].school(code)->teachers.size(),
                                                  Match::kAdded);
    }
    // There is one CNP index per set and school. Map nodes do not move, so the pointers that
    // `matches` keeps below stay valid.
    std::map<std::pair<int, long>, SchoolIndex> indexes;
    for (const auto& [key, match] : view.matches) {
        const FileSet& set = sets[static_cast<std::size_t>(key.first)];
        indexes.emplace(std::piecewise_construct, std::forward_as_tuple(key),
                        std::forward_as_tuple(set, *set.school(key.second)));
    }
    IncomingCnps cnps(sets);

    // A pair whose records differ keeps the register's record, and the file
    // set's is read again below. Teachers of other schools with a CNP coming
    // in are kept by name.
    struct Wanted {
        long recno;
        std::uint64_t hash;
        Match* match;
        std::size_t pair;    // in match->changed
        std::size_t before;  // the register's record in `before`
    };
    std::map<int, std::vector<Wanted>> wanted;   // by file set
    Records before;
    before.length = cadre.recordLength;
    // Holders are keyed by the entry index that cnps.find returns, which is the first entry of
    // their CNP.
    std::map<int, std::vector<Holder>> staying;  // by the first entry of the CNP in `cnps`
    SchoolCodes teacherCodes(cadre);
    long lastCode = 0;
    bool first = true;
    const std::vector<int>* by = nullptr;
    std::vector<std::pair<Match*, SchoolIndex*>> matches;
    long* now = nullptr;
    // The register's subjects are counted (and their records' hashes summed)
    // for each school coming in; on a second thread while the teachers are
    // paired, where the machine has a second core.
    std::string subjectsReason;
    std::map<long, std::vector<Stamp>> subjectStamps;  // of the schools coming in
    // Keys in subjectsNow and subjectSum all exist already, so only values change. The teacher
    // walk meanwhile touches teachersNow, matches and teachersTotal, while subjectStamps belongs
    // to this reader until it is joined.
    auto readSubjects = [&view, &workdir, &discipline, &subjectsReason, &subjectStamps]() -> bool {
        SchoolCodes subjectCodes(discipline);
        bool started = false;
        long current = 0;
        long* subjects = nullptr;
        std::uint64_t* sum = nullptr;
        std::vector<Stamp>* stamps = nullptr;
        return walkTable(workdir, "discipline.dbf", discipline, subjectsReason, [&](const char* record, long recno) {
            const long code = subjectCodes.of(record);
            ++view.subjectsTotal;
            if (!started || code != current) {
                started = true;
                current = code;
                const auto it = view.subjectsNow.find(code);
                subjects = it == view.subjectsNow.end() ? nullptr : &it->second;
                // subjectSum has every key that subjectsNow has, so this find always succeeds.
                sum = subjects ? &view.subjectSum.find(code)->second : nullptr;
                stamps = subjects ? &subjectStamps[code] : nullptr;
            }
            if (subjects) {
                ++*subjects;
                const std::uint64_t hash = recordHash(record, discipline.recordLength);
                *sum += hash;
                stamps->push_back({hash, recno});
            }
        });
    };
    std::thread subjectsThread;
    bool subjectsOk = false;
    std::exception_ptr subjectsFailure;
    if (std::thread::hardware_concurrency() > 1) {
        try {
            subjectsThread = std::thread([&] {
                try {
                    subjectsOk = readSubjects();
                } catch (...) {
                    subjectsFailure = std::current_exception();
                }
            });
        } catch (const std::system_error&) {
            // No thread to be had: the subjects are read after the teachers.
        }
    }
    const bool threaded = subjectsThread.joinable();
    // The joiner joins the thread on every way out, including an early return when the teacher
    // walk fails, so the thread never outlives the locals it uses.
    struct Joiner {
        std::thread& t;
        ~Joiner()
        {
            if (t.joinable())
                t.join();
        }
    } joiner{subjectsThread};
    // This is called once after the teachers. Without a thread, the subjects are read here, in
    // sequence.
    auto subjectsDone = [&] {
        if (threaded) {
            subjectsThread.join();
            if (subjectsFailure)
                std::rethrow_exception(subjectsFailure);
            return subjectsOk;
        }
        return readSubjects();
    };

    const bool teachersRead = walkTable(workdir, "cadre.dbf", cadre, reason, [&](const char* record, long) {
        const long code = teacherCodes.of(record);
        ++view.teachersTotal;
        // On a change of school, the school's offering sets, matches, indexes and counter are
        // looked up once for the run of records that follows.
        if (first || code != lastCode) {
            first = false;
            lastCode = code;
            const auto it = offered.find(code);
            by = it == offered.end() ? nullptr : &it->second;
            matches.clear();
            now = nullptr;
            if (by) {
                for (int s : *by)
                    matches.push_back({&view.matches[{s, code}], &indexes.at({s, code})});
                now = &view.teachersNow[code];
            }
        }
        const std::string_view cnp = cnpOf(cadre, record);
        if (!by) {
            // Teachers at schools no set brings only matter when their CNP is coming in, and then
            // they are kept by name.
            if (const int c = cnps.find(cnp); c >= 0)
                staying[c].push_back({code, nameOf(cadre, record)});
            return;
        }
        ++*now;
        std::uint64_t hash = 0;
        bool hashed = false;
        // A register teacher is paired separately against each set that offers his school.
        for (std::size_t n = 0; n < by->size(); ++n) {
            const int s = (*by)[n];
            Match& match = *matches[n].first;
            const int t = matches[n].second->pair(cnp);
            // No set teacher is left with this CNP, so the register teacher is listed as removed
            // for that set.
            if (t < 0) {
                match.removed.push_back({std::string(cnp), nameOf(cadre, record)});
                continue;
            }
            // The register record is hashed at most once and shared by every set that pairs with
            // it.
            if (!hashed) {
                hash = recordHash(record, cadre.recordLength);
                hashed = true;
            }
            const Incoming& in = sets[static_cast<std::size_t>(s)].school(code)->teachers[static_cast<std::size_t>(t)];
            int& paired = match.paired[static_cast<std::size_t>(t)];
            // Equal hashes are taken as equal records, without reading the set's record again.
            if (in.hash == hash) {
                paired = Match::kSame;
                continue;
            }
            // A differing pair reserves an empty field list now, filled when the set's record is
            // read again. The register record is copied into `before` so it can be compared after
            // the walk.
            paired = static_cast<int>(match.changed.size());
            match.changed.emplace_back();
            wanted[s].push_back({in.recno, in.hash, &match, match.changed.size() - 1, before.size()});
            before.add(record);
        }
    });
    if (!teachersRead)
        return false;
    const bool subjectsRead = subjectsDone();
    if (!subjectsRead) {
        reason = subjectsReason;
        return false;
    }

    // The subjects of each school a file set brings that differ from the register's.
    for (const auto& [key, match] : view.matches) {
        const FileSet& set = sets[static_cast<std::size_t>(key.first)];
        const SetSchool& in = *set.school(key.second);
        // With the same count and the same sum, the school's subjects are taken as unchanged and
        // are not compared record by record.
        if (in.subjects == view.subjectsNow[key.second] && in.subjectSum == view.subjectSum[key.second])
            continue;
        if (!compareSubjects(discipline, tableIn(workdir, "discipline.dbf"), subjectStamps[key.second],
                             set.discipline.file, in.subjectStamps, view.subjectChanges[key], reason))
            return false;
    }

    // The file sets' records of the pairs that differ, read again.
    for (auto& [s, records] : wanted) {
        const FileSet& set = sets[static_cast<std::size_t>(s)];
        // The records are sorted by record number so they can be asked for in file order. The
        // callback then takes `records` in that same order through `next`.
        std::sort(records.begin(), records.end(), [](const Wanted& a, const Wanted& b) { return a.recno < b.recno; });
        std::vector<long> numbers;
        numbers.reserve(records.size());
        for (const Wanted& w : records)
            numbers.push_back(w.recno);
        std::size_t next = 0;
        bool same = true;
        const store::ImportCheck check = store::readStrictAt(
            set.cadre.file, {cadre.fields, cadre.recordLength, "cadre"}, numbers,
            [&](const char* record, const long*, long) {
                const Wanted& w = records[next++];
                // A hash that no longer matches the one taken when the set was read means the file
                // changed. From then on the callback returns false.
                same = same && recordHash(record, cadre.recordLength) == w.hash;
                const char* old = before.at(w.before);
                std::vector<FieldChange>& fields = w.match->changed[w.pair];
                for (const store::Field& f : cadre.fields)
                    if (std::memcmp(old + f.offset, record + f.offset, static_cast<std::size_t>(f.width)) != 0)
                        fields.push_back({f.name, shownValue(f, old), shownValue(f, record)});
                return same;
            });
        if (!check.ok() || !same) {
            reason = "Setul de fisiere din " + set.folder.string() +
                     " s-a schimbat in timpul citirii; adaugati-l din nou.";
            return false;
        }
    }

    // The CNPs two schools may name: more than one teacher coming in with
    // it, or a teacher with it at a school that stays.
    const auto& entries = cnps.entries();
    // Entries with the same hash form one group, which may mix several CNPs.
    for (std::size_t e = 0; e < entries.size();) {
        std::size_t end = e + 1;
        while (end < entries.size() && entries[end].hash == entries[e].hash)
            ++end;
        // A lone entry with no holder at a staying school needs no SharedCnp.
        if (end == e + 1 && !staying.count(static_cast<int>(e))) {
            e = end;  // one teacher with his CNP, and no one elsewhere
            continue;
        }
        // One hash may stand for several CNPs: each is taken apart.
        std::vector<bool> taken(end - e, false);
        for (std::size_t a = e; a < end; ++a) {
            if (taken[a - e])
                continue;
            const std::string_view cnp = cnps.cnp(entries[a]);
            std::vector<std::size_t> with;
            for (std::size_t b = a; b < end; ++b)
                if (!taken[b - e] && cnps.cnp(entries[b]) == cnp) {
                    taken[b - e] = true;
                    with.push_back(b);
                }
            // `a` is this CNP's first entry in the group, the same entry that find returned when
            // the holders were keyed.
            const auto holders = staying.find(static_cast<int>(a));
            // A CNP with a single incoming teacher is kept only when it also has holders at
            // staying schools.
            if (with.size() < 2 && holders == staying.end())
                continue;
            SharedCnp& shared = view.shared.emplace_back();
            shared.cnp = std::string(cnp);
            for (std::size_t b : with) {
                const IncomingCnps::Entry& x = entries[b];
                const FileSet& set = sets[static_cast<std::size_t>(x.set)];
                const SetSchool& school = set.schools[static_cast<std::size_t>(x.school)];
                shared.incoming.push_back(
                    {x.set, school.code, std::string(set.name(school.teachers[static_cast<std::size_t>(x.teacher)]))});
            }
            if (holders != staying.end())
                shared.staying = std::move(holders->second);
        }
        e = end;
    }
    // Sorting by CNP gives the plan its conflicts in CNP order.
    std::sort(view.shared.begin(), view.shared.end(),
              [](const SharedCnp& a, const SharedCnp& b) { return a.cnp < b.cnp; });

    // The network and the master list; a register without them merges all the same.
    auto schools = [&](const char* file, auto&& each) {
        // retea and scoli are optional. A missing file, a missing CODSC or DENSC, or a record that
        // cannot be viewed ends that table's reading quietly, keeping what was read.
        store::Table::OpenResult opened = store::Table::open(tableIn(workdir, file), true, true);
        if (!opened.table)
            return;
        const auto& fields = opened.table->fields();
        const int code = indexOf(fields, "CODSC"), name = indexOf(fields, "DENSC");
        if (code < 0 || name < 0)
            return;
        for (long r = 1; r <= opened.table->recordCount(); ++r) {
            int osCode = 0;
            const char* record = opened.table->view(r, osCode);
            if (!record)
                return;
            // Records marked deleted are skipped.
            if (record[0] == '*')
                continue;
            each(static_cast<long>(runtime::numberOf(store::fieldValue(fields[static_cast<std::size_t>(code)], record))),
                 shownValue(fields[static_cast<std::size_t>(name)], record));
        }
    };
    schools("retea.dbf", [&](long code, std::string name) {
        view.network.insert(code);
        // emplace keeps the first name when a code appears twice. The network set takes each code
        // once.
        view.networkNames.emplace(code, std::move(name));
    });
    schools("scoli.dbf", [&](long code, std::string name) { view.master.emplace(code, std::move(name)); });
    return true;
}

}  // namespace exchange::merge
