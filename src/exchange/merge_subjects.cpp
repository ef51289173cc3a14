/*
 * Compares one school's subject records in the register with those of a file set. unmatched first
 * cancels records with equal hashes, counted as multisets, so only records without an identical
 * twin are read again by record number from both files. Those left over are paired in passes that
 * share the `taken` flags of both Sides, which lets each record pair at most once. A pair becomes
 * a Changed entry listing every field whose bytes differ, and records still unpaired become Added
 * or Removed.
 */
#include "exchange/merge_subjects.h"

#include "store/strict_read.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>

namespace exchange::merge {

namespace {

// Gives -1 when the layout has no field of that name. Callers then treat the field as absent, and
// agree() makes an absent field match anything.
int indexOf(const Layout& layout, std::string_view name)
{
    for (std::size_t i = 0; i < layout.fields.size(); ++i)
        if (layout.fields[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// The stamps of `from` that no stamp of `other` matches by hash, each hash
// matched as many times as it comes in both.
std::vector<long> unmatched(const std::vector<Stamp>& from, const std::vector<Stamp>& other)
{
    std::map<std::uint64_t, long> left;
    for (const Stamp& s : other)
        ++left[s.hash];
    std::vector<long> out;
    for (const Stamp& s : from) {
        auto it = left.find(s.hash);
        if (it != left.end() && it->second > 0)
            --it->second;
        else
            out.push_back(s.recno);
    }
    return out;
}

// The records numbered `numbers` (ascending) of `file`, in the layout.
bool readAt(const std::filesystem::path& file, const Layout& layout, const std::vector<long>& numbers,
            Records& records)
{
    // The length is set even when there is nothing to read, so an empty Records still carries the
    // layout's record length.
    records.length = layout.recordLength;
    if (numbers.empty())
        return true;
    const store::ImportCheck check = store::readStrictAt(
        file, {layout.fields, layout.recordLength, "discipline"}, numbers,
        [&](const char* record, const long*, long) {
            records.add(record);
            return true;
        });
    // One record must come back for each number. Fewer means the file no longer holds a record it
    // was stamped with.
    return check.ok() && records.size() == numbers.size();
}

// The records read for one side and one flag per record, set once the record is paired, so a later
// pass skips it.
struct Side {
    Records records;
    std::vector<bool> taken;
};

}  // namespace

bool compareSubjects(const Layout& layout, const std::filesystem::path& registerFile, const std::vector<Stamp>& now,
                     const std::filesystem::path& setFile, const std::vector<Stamp>& in,
                     std::vector<SubjectChange>& changes, std::string& reason)
{
    // `gone` holds the register's records with no twin in the set, and `coming` holds the set's
    // records with no twin in the register. When both are empty the two multisets are equal,
    // nothing is read, and `changes` is left untouched.
    std::vector<long> gone = unmatched(now, in), coming = unmatched(in, now);
    if (gone.empty() && coming.empty())
        return true;
    // readAt needs its record numbers in ascending order.
    std::sort(gone.begin(), gone.end());
    std::sort(coming.begin(), coming.end());
    Side before, after;
    if (!readAt(registerFile, layout, gone, before.records)) {
        reason = "Registrul s-a schimbat in timpul citirii (discipline.dbf); incercati din nou.";
        return false;
    }
    if (!readAt(setFile, layout, coming, after.records)) {
        reason = "Setul de fisiere cu " + setFile.string() + " s-a schimbat in timpul citirii; adaugati-l din nou.";
        return false;
    }
    before.taken.assign(before.records.size(), false);
    after.taken.assign(after.records.size(), false);

    // Either field may be missing from the layout, which gives -1.
    const int subject = indexOf(layout, "DISCIPLINA"), clasa = indexOf(layout, "CLASA");
    auto text = [&](int field, const char* record) {
        return field < 0 ? std::string() : shownValue(layout.field(field), record);
    };
    auto describe = [&](SubjectChange::Kind kind, const char* record) {
        SubjectChange c;
        c.kind = kind;
        c.cnp = std::string(cnpOf(layout, record));
        c.name = nameOf(layout, record);
        c.subject = text(subject, record);
        c.clasa = text(clasa, record);
        return c;
    };
    // The register's records left, by teacher.
    std::map<std::string_view, std::vector<std::size_t>> byTeacher;
    // The buckets hold indices in ascending order, so a pass pairs the earliest unpaired register
    // record of that teacher.
    for (std::size_t b = 0; b < before.records.size(); ++b)
        byTeacher[cnpOf(layout, before.records.at(b))].push_back(b);
    // An empty list to loop over when no register record of the teacher is left.
    static const std::vector<std::size_t> kNone;
    // Pairs the records of one teacher left on both sides that agree on
    // `same`, in their files' order.
    auto pair = [&](auto same) {
        // For each unpaired set record, the first matching unpaired register record of the same
        // CNP is claimed. The break stops after one pair.
        for (std::size_t a = 0; a < after.records.size(); ++a) {
            if (after.taken[a])
                continue;
            const auto bucket = byTeacher.find(cnpOf(layout, after.records.at(a)));
            for (std::size_t b : bucket == byTeacher.end() ? kNone : bucket->second) {
                if (before.taken[b] || !same(before.records.at(b), after.records.at(a)))
                    continue;
                before.taken[b] = after.taken[a] = true;
                SubjectChange c = describe(SubjectChange::Kind::Changed, after.records.at(a));
                for (const store::Field& f : layout.fields)
                    if (std::memcmp(before.records.at(b) + f.offset, after.records.at(a) + f.offset,
                                    static_cast<std::size_t>(f.width)) != 0)
                        c.fields.push_back({f.name, shownValue(f, before.records.at(b)), shownValue(f, after.records.at(a))});
                changes.push_back(std::move(c));
                break;
            }
        }
    };
    // The returned lambda is called after agree returns, so it copies `field` and keeps only
    // `layout` by reference. Bytes are compared raw, not as shown values.
    auto agree = [&](int field) {
        return [&layout, field](const char* x, const char* y) {
            if (field < 0)
                return true;
            const store::Field& f = layout.field(field);
            return std::memcmp(x + f.offset, y + f.offset, static_cast<std::size_t>(f.width)) == 0;
        };
    };
    const auto sameSubject = agree(subject), sameClass = agree(clasa);
    // The strictest pass runs first, so a set record (MATE, 6B) meets its own register twin before
    // a subject-only pass could pair it with (MATE, 5A). When both fields are missing no pass
    // runs, and every leftover is Added or Removed.
    if (subject >= 0 && clasa >= 0)
        pair([&](const char* x, const char* y) { return sameSubject(x, y) && sameClass(x, y); });
    if (subject >= 0)
        pair(sameSubject);
    if (clasa >= 0)
        pair(sameClass);
    // The set's leftovers are added and the register's leftovers are removed.
    for (std::size_t a = 0; a < after.records.size(); ++a)
        if (!after.taken[a])
            changes.push_back(describe(SubjectChange::Kind::Added, after.records.at(a)));
    for (std::size_t b = 0; b < before.records.size(); ++b)
        if (!before.taken[b])
            changes.push_back(describe(SubjectChange::Kind::Removed, before.records.at(b)));
    // Sorts the whole of `changes`, including any entries it held before the call. The stable sort
    // keeps the Changed, Added, Removed order among entries with equal keys.
    std::stable_sort(changes.begin(), changes.end(), [](const SubjectChange& x, const SubjectChange& y) {
        return std::tie(x.name, x.cnp, x.subject, x.clasa) < std::tie(y.name, y.cnp, y.subject, y.clasa);
    });
    return true;
}

}  // namespace exchange::merge
