// Building and closing Frmcad: the tables, the lookup lists, the dependent
// fields, and the commands of other windows.
#include "staff/frmcad.h"
#include "store/history.h"

#include "runtime/disk_full.h"
#include "runtime/failure.h"
#include "toolkit/dialogs.h"
#include "toolkit/busy.h"
#include "toolkit/settings.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace staff {

namespace {

// Above this many records in the two tables the pack at the close is shown in a box.
constexpr long kPackNoticeRecords = 20000;

// The lookup tables in the order they are opened, each read into its list.
struct LookupSource {
    const char* table;
    const char* field;
    LookupList Frmcad::*list;
    std::size_t places;
};

const LookupSource kLookups[] = {
    {"calif", "CALIFICATI", &Frmcad::ACALIF, 5},   {"grad", "GRADUL", &Frmcad::AGRAD, 6},
    {"incad", "INCADRAT", &Frmcad::AINCAD, 7},     {"stud", "STUDII", &Frmcad::ASTUD, 5},
    {"nat", "NATIONALIT", &Frmcad::ANAT, 4},       {"profil", "POST", &Frmcad::APOST, 160},
    {"alternat", "TIPAL", &Frmcad::AALTERNAT, 10}, {"degr", "DEG", &Frmcad::ADEG, 5},
    {"avculte", "TIPCULT", &Frmcad::AAVCULTE, 10},
};

}  // namespace

Frmcad::Frmcad(store::Workspace& ws, runtime::ProgramState& state, toolkit::Action subjects,
               runtime::PrintReport print)
    : ws_(ws), state_(state), subjects_(std::move(subjects)), form_(makeForm()), print_(std::move(print))
{
}

toolkit::Action Frmcad::action(void (Frmcad::*operation)())
{
    return toolkit::blockAction("CADRE", this, operation);
}

void Frmcad::build()
{
    state_.ASTERS = false;
    for (const LookupSource& source : kLookups) this->*source.list = LookupList(source.places);
    ARETEA = LookupList();
    A = {};
    OLDCNP.clear();
    OLDCODSC = 0;
    OLDNUME.clear();
    ED = false;
    toolkit::SetEnterNavigation(true);
    defineWindow();
    DEACTIVARE();
    control("brnume").SetFocus();
    window_.Center();
}

void Frmcad::CADRE()
{
    toolkit::openModal("CADRE", window_, [this] { build(); });
}

void CADRE(store::Workspace& ws, runtime::ProgramState& state, toolkit::Action subjects,
           runtime::PrintReport print)
{
    Frmcad frmcad(ws, state, std::move(subjects), std::move(print));
    frmcad.CADRE();
}

void Frmcad::OPENTABLES()
{
    runtime::OperationFrame frame("OPENTABLES");
    packed_ = false;
    for (const LookupSource& source : kLookups) {
        ws_.DBUSEAREA(true, source.table);
        (this->*source.list).fill(ws_, source.field);
    }
    ws_.DBUSEAREA(true, "discipline");
    ws_.DBUSEAREA(true, "specialit");
    store::openHistory(ws_);

    // The school list holds every network school, however many there are.
    ws_.DBUSEAREA(true, "retea");
    ARETEA = LookupList(static_cast<std::size_t>(ws_.LASTREC()));
    ARETEA.fill(ws_, "CODSC", true);

    ws_.DBUSEAREA(true, "cadre");
    // A teacher that Adaugare appended in a run that ended before Salveaza or
    // Abandon holds nothing typed; it goes as Abandon would have taken it.
    // Such records are found on the walk that builds the name order.
    store::RecordTally blanks{"", [](std::string_view bytes) { return bytes.find_first_not_of(' ') == bytes.npos; }};
    blanks.keepRecords = true;
    ws_.learnRecordsBy("CNP");  // for the duplicate check of the code
    ws_.DBCREATEINDEX("idnume", "NUME", {}, blanks);
    if (ws_.INDEXORD() == 0) {
        // No order was built (its file could not be made): the records are found by a walk.
        ws_.DBEVAL([this, &blanks] { blanks.records.push_back(ws_.RECNO()); }, [this] { return ws_.recordBlank(); });
    }
    if (!blanks.records.empty()) {
        runtime::OperationFrame block("(b)OPENTABLES");
        for (const long recno : blanks.records) {
            ws_.DBGOTO(recno);
            ws_.DBDELETE();
        }
        state_.ASTERS = true;
        ws_.DBGOTOP();
    }
    selectTeacher(ws_.RECNO());
}

bool Frmcad::packTables()
{
    if (!state_.ASTERS.value_or(false) || packed_) return true;
    // Only a table that holds deleted records is rewritten: a teacher
    // abandoned or deleted without subjects leaves discipline as it is.
    std::vector<const char*> tables;
    long records = 0;
    for (const char* table : {"discipline", "cadre"}) {
        ws_.DBSELECTAREA(table);
        if (!ws_.holdsDeleted()) continue;
        tables.push_back(table);
        records += ws_.LASTREC();
    }
    // Packing rewrites the table: on a large register that takes a while,
    // and a box says what is being done meanwhile.
    std::optional<toolkit::Busy> busy;
    if (!tables.empty())
        busy.emplace(std::string("Se compacteaza tabela ") + tables.front() + "...", "Actualizarea cadrelor didactice",
                     records > kPackNoticeRecords);
    // Each pack is a step of its own; a disk without room for one leaves that
    // table as it was, its deleted records hidden, and the next close packs it.
    for (const char* table : tables) {
        busy->say(std::string("Se compacteaza tabela ") + table + "...");
        runtime::DiskFullWatch noRoom;
        ws_.DBSELECTAREA(table);
        ws_.DBPACK();
        if (noRoom.happened()) {
            busy.reset();
            toolkit::MsgStop(runtime::noRoomMessage(std::string("compactarea tabelei ") + table), "Atentie");
            return false;
        }
    }
    packed_ = true;
    return true;
}

void Frmcad::CLOSETABLES()
{
    runtime::OperationFrame frame("CLOSETABLES");
    // Released in edit mode, as when the program is ended by the system: what
    // was typed is abandoned, and a record appended by NEW goes as CANCEL does it.
    if (control("BtSave").Enabled()) CANCEL();
    packTables();
    ws_.DBCLOSEALL();
    ws_.DBSELECTAREA("1");
}

void Frmcad::IESI()
{
    runtime::OperationFrame frame("IESI");
    // Packed before the release, so that a disk without room keeps the window
    // open: the user frees space and leaves again (the close box closes anyway).
    if (!packTables()) {
        BROWSECHANGE();  // the areas back on the teacher the list shows
        return;
    }
    window_.Release();
}

void Frmcad::ESCAPE()
{
    runtime::OperationFrame frame("ESCAPE");
    // In edit mode what was typed would be lost: Salveaza or Abandon first.
    if (!editMode_) IESI();
}

void Frmcad::VALTOZIK()
{
    runtime::OperationFrame frame("VALTOZIK");
    // In browse mode the list shows its value and takes no choice.
    control("Cbodeg").SetEnabled(editMode_ && control("Chkdi").Value().logical());
}

void Frmcad::VALTCAS()
{
    runtime::OperationFrame frame("VALTCAS");
    // In browse mode the box shows its text and takes no typing.
    control("TxtSot").SetEnabled(editMode_ && control("ChkCas").Value().logical());
}

void Frmcad::DISCIPLINE()
{
    runtime::OperationFrame frame("DISCIPLINE");
    if (!subjects_) return;
    subjects_();
    // The subjects window has stored the teacher's new total: the "Ore" column shows it.
    control("brnume").Refresh();
}

void Frmcad::selectTeacher(long recno)
{
    toolkit::Control list = control("brnume");
    list.Refresh();
    list.SetValue(recno);
}

void Frmcad::selectTeacherOrFirst(long recno)
{
    if (recno == 0) {
        ws_.DBSELECTAREA("cadre");
        ws_.DBGOTOP();
        recno = ws_.RECNO();
    }
    selectTeacher(recno);
}

void Frmcad::enable(std::initializer_list<const char*> names, bool enabled)
{
    for (const char* name : names) control(name).SetEnabled(enabled);
}

}  // namespace staff
