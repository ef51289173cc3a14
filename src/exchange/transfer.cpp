#include "exchange/transfer.h"

#include <string>

#include "exchange/register_workbook.h"
#include "exchange/working_folder.h"
#include "runtime/failure.h"
#include "toolkit/dialogs.h"

namespace exchange {

namespace {

struct ImportKind {
    const char* operation;
    const char* table;
    const char* ending;  // the chosen path must end in exactly this
    const char* success;
    const char* successTitle;
    const char* refusal;
};

const ImportKind kCadre = {"IMPCAD", "cadre", "cadre.dbf", "Cadre.dbf s-a importat cu succes", "Importare cadre",
                           "Importul nu s-a efectuat deoarece nu ati selectat cadre.dbf"};
const ImportKind kDiscipline = {"IMPDIS", "discipline", "discipline.dbf",
                                "Discipline.dbf s-a importat cu succes", "Importare discipline",
                                "Importul nu s-a efectuat deoarece nu ati selectat discipline.dbf"};

bool endsWith(const std::string& path, const std::string& ending)
{
    return !path.empty() && path.size() >= ending.size() &&
           path.compare(path.size() - ending.size(), ending.size(), ending) == 0;
}

// Why the chosen file cannot replace the register, in the user's words.
std::string refusalFor(const store::ImportCheck& check, const std::string& file, const std::string& table)
{
    using P = store::ImportCheck::Problem;
    const std::string head = "Importul nu s-a efectuat: ";
    switch (check.problem) {
    case P::None:
        break;
    case P::CannotOpen:
        return head + "fisierul " + file +
               (check.osCode == 32 ? " este folosit de alt program." : " nu poate fi deschis.");
    case P::NotATable:
        return head + "fisierul " + file + " nu este o tabela dBase sau este deteriorat.";
    case P::Damaged:
        return head + "fisierul " + file + " este deteriorat si nu poate fi citit in intregime.";
    case P::SameFile:
        return head + "fisierul ales este chiar tabela " + table + ".dbf a programului.";
    case P::NoCommonField:
        return head + "fisierul " + file + " nu are niciun camp al tabelei " + table + ".dbf.";
    case P::TypeDiffers:
        return head + "campul " + check.field + " din fisierul " + file + " are alt tip decat in tabela " + table +
               ".dbf.";
    case P::NumberTooWide:
        return head + "campul " + check.field + " din fisierul " + file + " are valori prea mari pentru tabela " +
               table + ".dbf.";
    }
    return {};
}

void importInto(store::Workspace& ws, const ImportKind& kind)
{
    runtime::OperationFrame frame(kind.operation);
    const std::filesystem::path working = currentFolder();
    const bool opened = ws.DBUSEAREA(true, kind.table);
    const std::filesystem::path chosen = toolkit::GetFile({{"dbf", kind.ending}}, "Open File",
                                                          toolkit::GetDesktopFolder() / "Inspectorat_");
    makeCurrent(working);

    const std::string path = chosen.string();
    if (!endsWith(path, kind.ending)) {
        toolkit::MsgStop(kind.refusal);
    } else if (!opened) {
        // Another program holds the working table: nothing can be replaced.
        toolkit::MsgStop(std::string("Importul nu s-a efectuat: tabela ") + kind.table +
                         ".dbf este folosita de alt program.");
    } else if (const store::ImportCheck check = ws.checkImportSource(path); !check.ok()) {
        toolkit::MsgStop(refusalFor(check, path, kind.table));
    } else if (ws.DBREPLACEFROM(path)) {
        toolkit::MsgInfo(kind.success, kind.successTitle);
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
    store::COPYFILE(table.string(), copy.string());
}

// One workbook. A workbook still open in the spreadsheet program is named to the
// user and left as it is, as a copy is; one that cannot be made is named with
// the reason, and the export goes on with the rest.
void workbookForSpreadsheet(store::Workspace& ws, const std::string& table, const std::filesystem::path& book)
{
    if (store::fileHeldElsewhere(book.string())) {
        toolkit::MsgStop("Fisierul " + book.string() +
                         " este deschis in alt program (de exemplu in programul de calcul tabelar)"
                         " si nu a fost inlocuit. Inchideti-l si repetati exportul.",
                         "Atentie !");
        return;
    }
    std::string reason;
    if (!writeRegisterWorkbook(ws, table, book, reason))
        toolkit::MsgStop("Fisierul " + book.string() + " nu a fost facut: " + reason + ".", "Atentie !");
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
    copyForSpreadsheet(working / "cadre.dbf", working / "cadre.xls");
    copyForSpreadsheet(working / "discipline.dbf", working / "discipline.xls");
    workbookForSpreadsheet(ws, "cadre", working / "cadre.xlsx");
    workbookForSpreadsheet(ws, "discipline", working / "discipline.xlsx");
    ws.DBCLOSEALL();
    ws.DBSELECTAREA(1);
    const std::filesystem::path chosen =
        toolkit::GetFile({{"Excel", "*.xlsx"}, {"xls Files", "*.xls"}},
                         "Selectati fisierul cadre.xls sau discipline.xls pentru a deschide", working);
    makeCurrent(working);
    if (!chosen.empty())
        toolkit::ShellOpen(chosen.string());
}

}  // namespace exchange
