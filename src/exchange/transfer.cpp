#include "exchange/transfer.h"
#include "exchange/import_history.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

#include "exchange/register_workbook.h"
#include "exchange/working_folder.h"
#include "runtime/clock.h"
#include "runtime/counted.h"
#include "runtime/disk_full.h"
#include "runtime/failure.h"
#include "toolkit/busy.h"
#include "toolkit/dialogs.h"
#include "toolkit/progress_box.h"

namespace exchange {

namespace {

struct ImportKind {
    const char* operation;
    const char* table;
    const char* ending;  // the chosen path must end in exactly this
    const char* success;
    const char* successTitle;
    const char* refusal;
    const char* other;  // the other register table
};

const ImportKind kCadre = {"IMPCAD", "cadre", "cadre.dbf", "Cadre.dbf s-a importat cu succes", "Importare cadre",
                           "Importul nu s-a efectuat deoarece nu ati selectat cadre.dbf", "discipline"};
const ImportKind kDiscipline = {"IMPDIS", "discipline", "discipline.dbf",
                                "Discipline.dbf s-a importat cu succes", "Importare discipline",
                                "Importul nu s-a efectuat deoarece nu ati selectat discipline.dbf", "cadre"};

bool endsWith(const std::string& path, const std::string& ending)
{
    return !path.empty() && path.size() >= ending.size() &&
           path.compare(path.size() - ending.size(), ending.size(), ending) == 0;
}

// The question before the register is replaced: what the file brings, from
// how many schools, and what the register holds now.
std::string questionFor(const store::ImportPlan& plan, const std::string& file, const ImportKind& kind,
                        const std::vector<std::string>& ownFields, const std::vector<std::string>& otherFields)
{
    const std::string table = std::string(kind.table) + ".dbf";
    std::string text;
    // A file whose fields are rather those of the other table is named as such.
    long ours = 0, theirs = 0;
    for (const std::string& name : plan.source.fieldNames) {
        ours += static_cast<long>(std::count(ownFields.begin(), ownFields.end(), name));
        theirs += static_cast<long>(std::count(otherFields.begin(), otherFields.end(), name));
    }
    if (theirs > ours)
        text += "Atentie: fisierul " + file + " pare sa fie tabela " + kind.other + ".dbf, nu " + table +
                " (are " + runtime::counted(theirs, runtime::nouns::kCampuri) + " ale tabelei " + kind.other + ".dbf si doar " +
                std::to_string(ours) + " ale tabelei " + table + ").\n\n";
    if (plan.source.live == 0)
        text += "Fisierul " + file + " nu are nicio inregistrare: tabela " + table + " va ramane goala.\n\n";
    else
        text += "Fisierul " + file + " aduce " + runtime::counted(plan.source.live, runtime::nouns::kInregistrari) +
                " de la " + runtime::counted(plan.distinct, runtime::nouns::kScoli) + ".\n\n";
    text += "Tabela " + table + " are acum " + runtime::counted(plan.tableLive, runtime::nouns::kInregistrari) +
            (plan.tableLive == 1 ? ", care va fi inlocuita.\n" : ", care vor fi inlocuite toate.\n") +
            std::string("Tabela de acum se pastreaza ca o copie in dosarul Copii (Program > Restaurare copie).\n\n"
            "Continuati importul?");
    return text;
}

// The fields of the other register table, from its header, or none.
std::vector<std::string> fieldsOf(store::Workspace& ws, const char* table)
{
    std::vector<std::string> names;
    if (!ws.DBUSEAREA(true, table, std::string("ALTATABELA"), true, true))
        return names;
    for (const store::Field& f : ws.layout(table).fields)
        names.push_back(f.name);
    ws.DBCLOSEAREA();
    return names;
}

void importInto(store::Workspace& ws, const ImportKind& kind)
{
    runtime::OperationFrame frame(kind.operation);
    const std::filesystem::path working = currentFolder();
    const std::vector<std::string> otherFields = fieldsOf(ws, kind.other);
    const bool opened = ws.DBUSEAREA(true, kind.table);
    // The file set's folder on the desktop when it exists, else the documents
    // folder (a new user may have no desktop folder at all).
    const std::filesystem::path fileSet = toolkit::GetDesktopFolder() / "Inspectorat_";
    std::error_code ec;
    const std::filesystem::path start =
        std::filesystem::is_directory(fileSet, ec) ? fileSet : toolkit::GetDocumentsFolder();
    const std::filesystem::path chosen = toolkit::GetFile({{"dbf", kind.ending}}, "Open File", start);
    makeCurrent(working);

    const std::string path = chosen.string();
    if (!endsWith(path, kind.ending)) {
        toolkit::MsgStop(kind.refusal);
    } else if (!opened) {
        // Another program holds the working table: nothing can be replaced.
        toolkit::MsgStop(std::string("Importul nu s-a efectuat: tabela ") + kind.table +
                         ".dbf este folosita de alt program.");
    } else {
        // A disk without room for the new table or the dated copy leaves the
        // register as it was: the user is told, nothing is left beside it.
        runtime::DiskFullWatch noRoom;
        const std::string noRoomText = runtime::noRoomMessage(std::string("importul tabelei ") + kind.table + ".dbf");
        store::ImportPlan plan;
        {
            toolkit::Busy busy("Se citeste fisierul " + path + "...", kind.successTitle);
            plan = ws.prepareImport(path, "CODSC", [&busy](double done) { busy.progress(done); });
        }
        std::vector<std::string> ownFields;
        for (const store::Field& f : ws.layout(kind.table).fields)
            ownFields.push_back(f.name);
        if (!plan.ok() && noRoom.happened()) {
            ws.discardImport(plan);
            toolkit::MsgStop(noRoomText);
        } else if (!plan.ok()) {
            // A write failure was raised and reported already.
            if (plan.check.problem != store::ImportCheck::Problem::Stopped)
                toolkit::MsgStop("Importul nu s-a efectuat: " + store::refusalReason(plan.check, path, kind.table));
        } else if (!toolkit::MsgNoYes(questionFor(plan, path, kind, ownFields, otherFields), kind.successTitle)) {
            ws.discardImport(plan);
        } else {
            bool done = false;
            {
                toolkit::Busy busy("Se inlocuieste tabela " + std::string(kind.table) + ".dbf...", kind.successTitle);
                plan.history = importHistory(ws, plan, std::string(kind.table) == "cadre" ? "Importare Cadre"
                                                                                          : "Importare Discipline",
                                             kind.table, path);
                plan.when = runtime::Clock::now();
                done = ws.commitImport(plan);
            }
            if (done)
                toolkit::MsgInfo(kind.success, kind.successTitle);
            else if (noRoom.happened())
                toolkit::MsgStop(noRoomText);
        }
    }
    ws.DBCLOSEALL();
    ws.DBSELECTAREA(1);
}

// One spreadsheet copy. A copy still open in the spreadsheet program is named
// to the user and left as it is.
void copyForSpreadsheet(const std::filesystem::path& table, const std::filesystem::path& copy)
{
    if (store::fileHeldElsewhere(copy.string())) {
        toolkit::MsgStop("Fisierul " + copy.string() +
                         " este deschis in alt program (de exemplu in programul de calcul tabelar)"
                         " si nu a fost inlocuit. Inchideti-l si repetati exportul.",
                         "Atentie !");
        return;
    }
    // A source table held by another program is skipped quietly by the copy:
    // the user is told, so as not to open an old copy unawares.
    if (!store::COPYFILE(table.string(), copy.string()))
        toolkit::MsgStop("Tabela " + table.filename().string() +
                             " este folosita de alt program si nu a fost copiata. Fisierul " + copy.string() +
                             (std::filesystem::exists(copy) ? " este copia veche." : " nu exista."),
                         "Atentie !");
}

constexpr const char* kExportTitle = "Exportare Excel";

// One workbook of the export: written beside its place while the progress box
// shows, put in place with the others once all are written.
struct Workbook {
    const char* table;
    std::filesystem::path target;
    PreparedWorkbook prepared;
    std::string problem;  // told to the user after the box: why it is not made
};

// Writes the workbooks beside their places under a progress box shown at once.
// A workbook still open in the spreadsheet program, or one that cannot be
// made, gets its problem and the others go on. False when the user stopped
// the export: nothing written is left then.
bool prepareWorkbooks(store::Workspace& ws, std::vector<Workbook>& books)
{
    toolkit::ProgressBox box(kExportTitle, "Se pregateste exportul...", {.showNow = true, .cancel = "Renunta"});
    const long parts = static_cast<long>(books.size());
    bool stopped = false;
    for (long i = 0; i < parts && !stopped; ++i) {
        Workbook& b = books[static_cast<std::size_t>(i)];
        if (store::fileHeldElsewhere(b.target.string())) {
            b.problem = "Fisierul " + b.target.string() +
                        " este deschis in alt program (de exemplu in programul de calcul tabelar)"
                        " si nu a fost inlocuit. Inchideti-l si repetati exportul.";
            continue;
        }
        box.say("Se scrie fisierul " + b.target.filename().string() + "...");
        std::string reason;
        const auto progress = [&](long done, long total) {
            return box.step(i * 1000 + (total > 0 ? done * 1000 / total : 1000), parts * 1000);
        };
        if (!prepareRegisterWorkbook(ws, b.table, b.target, b.prepared, reason, progress)) {
            if (reason.empty()) stopped = true;
            else b.problem = "Fisierul " + b.target.string() + " nu a fost facut: " + reason + ".";
        }
    }
    if (!stopped && !box.step(parts * 1000, parts * 1000)) stopped = true;
    if (stopped)
        for (Workbook& b : books) discardRegisterWorkbook(b.prepared);
    return !stopped;
}

}  // namespace

void IMPCAD(store::Workspace& ws)
{
    importInto(ws, kCadre);
}

void IMPDIS(store::Workspace& ws)
{
    importInto(ws, kDiscipline);
}

void EXPORT(store::Workspace& ws)
{
    runtime::OperationFrame frame("EXPORT");
    const std::filesystem::path working = currentFolder();
    ws.DBCLOSEALL();
    ws.DBSELECTAREA(1);
    std::vector<Workbook> books = {{"cadre", working / "cadre.xlsx", {}, {}},
                                   {"discipline", working / "discipline.xlsx", {}, {}}};
    const bool written = prepareWorkbooks(ws, books);
    ws.DBCLOSEALL();
    ws.DBSELECTAREA(1);
    if (!written) {
        toolkit::MsgInfo("Exportul a fost oprit. Fisierele facute la exportul anterior au ramas neschimbate.",
                         kExportTitle);
        return;
    }
    copyForSpreadsheet(working / "cadre.dbf", working / "cadre.xls");
    copyForSpreadsheet(working / "discipline.dbf", working / "discipline.xls");
    for (Workbook& b : books) {
        std::string reason;
        if (b.problem.empty() && !placeRegisterWorkbook(b.prepared, reason))
            b.problem = "Fisierul " + b.target.string() + " nu a fost facut: " + reason + ".";
        if (!b.problem.empty())
            toolkit::MsgStop(b.problem, "Atentie !");
    }
    // The byte copies open with wrong letters in LibreOffice, which reads a
    // dBase file as code page 850: the closing dialog points to the workbooks.
    const std::filesystem::path chosen = toolkit::GetFile({{"Excel", "*.xlsx"}, {"xls Files", "*.xls"}},
                                                          kExportDialogTitle, working);
    makeCurrent(working);
    if (!chosen.empty())
        toolkit::ShellOpen(chosen.string());
}

}  // namespace exchange
