#include "statistics/register_data.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "runtime/failure.h"
#include "runtime/text.h"
#include "store/workspace.h"

namespace statistics {

namespace {

// A teacher's identity as one text: the code's 13 stored bytes and the bytes
// of the school code, matched exactly.
void makeKey(std::string& key, std::string_view cnp, double codsc)
{
    key.assign(cnp);
    key.append(reinterpret_cast<const char*>(&codsc), sizeof codsc);
}

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// The first teacher of each identity, found by the identity's bytes. Open
// addressing over slots holding each key's hash, the keys kept one after the
// other: a look-up touches a slot and, on a matching hash, its key, where a
// map of strings touches a bucket, its nodes and their separate texts.
class Identities {
public:
    // At most `count` identities are added.
    explicit Identities(std::size_t count)
    {
        std::size_t size = 16;
        while (size < 2 * count + 1) size *= 2;
        slots_.resize(size);
    }

    // The teacher first added under `key`; kNone when none was.
    std::size_t find(std::string_view key) const
    {
        const std::uint64_t hash = hashOf(key);
        for (std::size_t at = hash & (slots_.size() - 1);; at = (at + 1) & (slots_.size() - 1)) {
            const Slot& slot = slots_[at];
            if (slot.teacher == kNone) return kNone;
            if (slot.hash == hash && keyAt(slot) == key) return slot.teacher;
        }
    }

    // Adds `teacher` under `key` unless a teacher is there already; returns the one there first.
    std::size_t add(std::string_view key, std::size_t teacher)
    {
        const std::uint64_t hash = hashOf(key);
        for (std::size_t at = hash & (slots_.size() - 1);; at = (at + 1) & (slots_.size() - 1)) {
            Slot& slot = slots_[at];
            if (slot.teacher == kNone) {
                slot = {hash, teacher, keys_.size(), key.size()};
                keys_.append(key);
                return teacher;
            }
            if (slot.hash == hash && keyAt(slot) == key) return slot.teacher;
        }
    }

private:
    struct Slot {
        std::uint64_t hash = 0;
        std::size_t teacher = kNone;
        std::size_t offset = 0;
        std::size_t length = 0;
    };
    static std::uint64_t hashOf(std::string_view key)
    {
        std::uint64_t hash = 14695981039346656037ull;
        for (const char c : key) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        return hash ^ (hash >> 29);
    }
    std::string_view keyAt(const Slot& slot) const { return std::string_view(keys_).substr(slot.offset, slot.length); }

    std::vector<Slot> slots_;
    std::string keys_;
};

// Positions of the fields a walk reads, looked up once per table.
class Fields {
public:
    Fields(store::Workspace& ws) : ws_(ws) {}
    int at(const char* name) const { return ws_.FIELDPOS(name); }
    std::string text(int position) const
    {
        return position ? std::string(runtime::trimmed(ws_.fieldBytes(position))) : std::string();
    }
    double number(int position) const { return position ? runtime::numberOf(ws_.FIELDGET(position)) : 0.0; }

private:
    store::Workspace& ws_;
};

// Opens `table` in a new work area; closes it when the object goes.
class OpenTable {
public:
    OpenTable(store::Workspace& ws, const char* table) : ws_(ws), previous_(ws.currentArea())
    {
        open_ = ws_.DBUSEAREA(true, table);
        if (open_) area_ = ws_.currentArea();
        else ws_.DBSELECTAREA(previous_);
    }
    ~OpenTable()
    {
        if (!open_) return;
        ws_.DBSELECTAREA(area_);
        ws_.DBCLOSEAREA();
        ws_.DBSELECTAREA(previous_);
    }
    OpenTable(const OpenTable&) = delete;
    OpenTable& operator=(const OpenTable&) = delete;
    bool ok() const { return open_; }
    void select() { ws_.DBSELECTAREA(area_); }

private:
    store::Workspace& ws_;
    int previous_;
    int area_ = 0;
    bool open_ = false;
};

}  // namespace

std::string Register::schoolName(double codsc) const
{
    if (const auto it = network.find(codsc); it != network.end()) return it->second;
    for (const Teacher& t : teachers)
        if (t.codsc == codsc && !t.dens.empty()) return t.dens;
    return "";
}

bool readRegister(store::Workspace& ws, Register& into, const ReadProgress& progress)
{
    runtime::OperationFrame frame("readRegister");
    OpenTable retea(ws, "retea");
    if (!retea.ok()) return false;
    OpenTable cadre(ws, "cadre");
    if (!cadre.ok()) return false;
    OpenTable discipline(ws, "discipline");
    if (!discipline.ok()) return false;

    long total = 0;
    for (OpenTable* t : {&retea, &cadre, &discipline}) {
        t->select();
        total += ws.LASTREC();
    }
    long done = 0;
    const auto tell = [&] {
        ++done;
        return !progress || (done % 4096 != 0) || progress(done, total);
    };
    const Fields f(ws);

    retea.select();
    {
        const int codsc = f.at("CODSC"), densc = f.at("DENSC");
        for (ws.DBGOTOP(); !ws.EOF_(); ws.DBSKIP()) {
            if (!tell()) return false;
            if (ws.DELETED()) continue;
            into.network.emplace(f.number(codsc), f.text(densc));
        }
    }

    // The first teacher of each identity; further ones (two live records of one
    // code at one school) are chained through `nextSame`.
    cadre.select();
    Identities firstOf(static_cast<std::size_t>(ws.LASTREC()));
    std::vector<std::size_t> nextSame;
    std::string key;
    into.teachers.reserve(static_cast<std::size_t>(ws.LASTREC()));
    {
        const int codsc = f.at("CODSC"), dens = f.at("DENS"), nume = f.at("NUME"), cnp = f.at("CNP"),
                  graddid = f.at("GRADDID"), modincad = f.at("MODINCAD"), nivelstud = f.at("NIVELSTUD"),
                  vechime = f.at("VECHIME"), vechimei = f.at("VECHIMEI"), vechimeu = f.at("VECHIMEU"),
                  angrad = f.at("ANGRAD"), ancurs = f.at("ANCURS"), andip = f.at("ANDIP"),
                  nroren = f.at("NROREN"), totalore = f.at("TOTALORE");
        for (ws.DBGOTOP(); !ws.EOF_(); ws.DBSKIP()) {
            if (!tell()) return false;
            if (ws.DELETED()) continue;
            Teacher t;
            t.recno = ws.RECNO();
            t.codsc = f.number(codsc);
            t.dens = f.text(dens);
            t.nume = f.text(nume);
            t.cnp = f.text(cnp);
            t.graddid = f.text(graddid);
            t.modincad = f.text(modincad);
            t.nivelstud = f.text(nivelstud);
            t.vechime = f.number(vechime);
            t.vechimei = f.number(vechimei);
            t.vechimeu = f.number(vechimeu);
            t.angrad = f.number(angrad);
            t.ancurs = f.number(ancurs);
            t.andip = f.number(andip);
            t.nroren = f.number(nroren);
            t.totalore = f.number(totalore);
            makeKey(key, ws.fieldBytes(cnp), t.codsc);
            const std::size_t index = into.teachers.size();
            nextSame.push_back(kNone);
            const std::size_t first = firstOf.add(key, index);
            if (first != index) {
                std::size_t last = first;
                while (nextSame[last] != kNone) last = nextSame[last];
                nextSame[last] = index;
            }
            into.teachers.push_back(std::move(t));
        }
    }

    discipline.select();
    {
        const int codsc = f.at("CODSC"), nume = f.at("NUME"), cnp = f.at("CNP"), disciplina = f.at("DISCIPLINA"),
                  clasa = f.at("CLASA"), nrore = f.at("NRORE");
        for (ws.DBGOTOP(); !ws.EOF_(); ws.DBSKIP()) {
            if (!tell()) return false;
            if (ws.DELETED()) continue;
            const double school = f.number(codsc);
            makeKey(key, ws.fieldBytes(cnp), school);
            const double hours = f.number(nrore);
            if (const std::size_t first = firstOf.find(key); first != kNone) {
                for (std::size_t i = first; i != kNone; i = nextSame[i]) {
                    into.teachers[i].subjectHours += hours;
                    ++into.teachers[i].subjects;
                }
            } else {
                into.orphans.push_back({ws.RECNO(), school, f.text(nume), f.text(cnp), f.text(disciplina),
                                        f.text(clasa), hours});
            }
        }
    }
    if (progress) progress(total, total);
    return true;
}

}  // namespace statistics
