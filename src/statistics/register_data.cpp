#include "statistics/register_data.h"

#include <string_view>
#include <unordered_map>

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
    std::unordered_map<std::string, std::size_t> firstOf;
    std::vector<std::size_t> nextSame;
    std::string key;
    cadre.select();
    firstOf.reserve(static_cast<std::size_t>(ws.LASTREC()));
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
            const auto [first, inserted] = firstOf.emplace(key, index);
            if (!inserted) {
                std::size_t last = first->second;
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
            if (const auto it = firstOf.find(key); it != firstOf.end()) {
                for (std::size_t i = it->second; i != kNone; i = nextSame[i]) {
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
