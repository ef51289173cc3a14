/*
 * Lists the dated copies that store::listDatedCopies finds in the working folder and puts a chosen
 * one back in place of its table. define builds the window and ends by calling LISTA. LISTA fills
 * copies_ and the list together, so list row r is always copies_[r-1], and RESTORE relies on that.
 * RESTORE checks the table and the copy, asks the user, and closes every work area. It then calls
 * store::restoreDatedCopy with at most one history entry and refills the list. working_ is
 * captured once in define and used by both LISTA and RESTORE.
 */
#include "exchange/frmcopii.h"

#include <string>

#include "exchange/working_folder.h"
#include "runtime/counted.h"
#include "runtime/failure.h"
#include "store/names.h"
#include "toolkit/busy.h"
#include "toolkit/control_defs.h"
#include "toolkit/dialogs.h"

namespace exchange {

namespace {

// The title of the window and of every message and busy box here.
const char* const kTitle = "Restaurare copie";

// The last two decimal digits, zero-padded: 7 gives "07", 123 gives 12%10=2 and 3, so "23".
std::string twoDigits(int n) { return std::string(1, static_cast<char>('0' + n / 10 % 10)) + static_cast<char>('0' + n % 10); }

// Day and month take two digits each and the year is written in full, followed by hour:minute.
std::string when(const store::DatedCopy& c)
{
    return twoDigits(c.made.date.day) + "." + twoDigits(c.made.date.month) + "." + std::to_string(c.made.date.year) +
           " " + twoDigits(c.made.time.hour) + ":" + twoDigits(c.made.time.minute);
}

// A negative count is treated as an unreadable file, here and in RESTORE, and shows as the word
// "deteriorata" instead of a number.
std::string records(long n)
{
    return n < 0 ? std::string("deteriorata") : runtime::counted(n, runtime::nouns::kInregistrari);
}

}  // namespace

Frmcopii::Frmcopii(store::Workspace& ws) : ws_(ws) {}

void Frmcopii::define()
{
    using toolkit::arial;
    // Captured when the window is built; LISTA and RESTORE use it even if the current folder
    // changes later.
    working_ = currentFolder();
    window_ = toolkit::Window::define({.name = "frmCopii",
                                       .title = kTitle,
                                       .rect = {0, 0, 500, 380},
                                       .icon = "Cadre.Ico",
                                       .systemMenu = true,
                                       .minimizeBox = false,
                                       .maximizeBox = false,
                                       .resizable = true,
                                       .onEscape = toolkit::blockAction("RESTAURARE", [this] { window_.Release(); }),
                                       .workspace = &ws_});
    window_.label("Lbinfo", {5, 8, 480, 20},
                  {.caption = "Copiile pastrate inainte de importuri si de stergeri, cele mai noi primele:",
                   .font = arial(9)});
    window_.list("Lstcopii", {5, 30, 480, 260},
                 {.columns = {{"Tabela", 110}, {"Data copiei", 140}, {"Inregistrari", 200}},
                  .font = arial(9),
                  .onDblClick = toolkit::blockAction("RESTAURARE", this, &Frmcopii::RESTORE)});
    window_.button("cmdRestaurare", {5, 300, 120, 30},
                   {.caption = "&Restaurare", .font = arial(9),
                    .onClick = toolkit::blockAction("RESTAURARE", this, &Frmcopii::RESTORE)});
    window_.button("cmdCan", {365, 300, 120, 30},
                   {.caption = "&Iesire", .font = arial(9),
                    .onClick = toolkit::blockAction("RESTAURARE", [this] { window_.Release(); })});
    window_.Center();
    // The list is filled before the window is shown, so copies_ is set before any click can reach
    // RESTORE.
    LISTA();
}

void Frmcopii::RESTAURARE()
{
    // openModal builds the window through define.
    toolkit::openModal("RESTAURARE", window_, [this] { define(); });
}

void RESTAURARE(store::Workspace& ws)
{
    // The object lives on this frame for as long as the modal window is shown, so the actions that
    // capture this stay valid.
    Frmcopii frmCopii(ws);
    frmCopii.RESTAURARE();
}

void Frmcopii::LISTA()
{
    runtime::OperationFrame frame("LISTA");
    toolkit::Busy busy("Se citesc copiile...", kTitle);
    // copies_ is replaced as a whole; the rows follow it in order, so row i+1 shows copies_[i].
    copies_ = store::listDatedCopies(working_);
    std::vector<std::vector<std::string>> rows;
    for (std::size_t i = 0; i < copies_.size(); ++i) {
        const store::DatedCopy& c = copies_[i];
        // liveRecordsOf opens each copy, one file read per row, which is why progress is reported.
        rows.push_back({c.table, when(c), records(store::liveRecordsOf(c.path))});
        // With 3 copies the bar goes to 1/3, 2/3 and then 1.
        busy.progress(static_cast<double>(i + 1) / static_cast<double>(copies_.size()));
    }
    // The placeholder row has no copy behind it: the button is disabled and RESTORE's range check
    // rejects row 1 when copies_ is empty.
    if (rows.empty())
        rows.push_back({"Nu exista nicio copie."});
    toolkit::Control list = window_.control("Lstcopii");
    list.SetRows(rows);
    // The newest copy is chosen, ready for Enter.
    if (!copies_.empty())
        list.SetValue(1);
    window_.control("cmdRestaurare").SetEnabled(!copies_.empty());
}

void Frmcopii::RESTORE()
{
    runtime::OperationFrame frame("RESTORE");
    // The list value is the 1-based row. Zero, or row 1 when only the placeholder is shown (1 > 0
    // copies), returns without action.
    const auto chosen = static_cast<std::size_t>(window_.control("Lstcopii").Value().number());
    if (chosen < 1 || chosen > copies_.size())
        return;
    const store::DatedCopy copy = copies_[chosen - 1];
    const std::string table = copy.table + ".dbf";
    const std::filesystem::path tableFile = store::existingSpelling(working_ / table);
    std::error_code ec;
    // A copy is only put back over a table that still exists in the working folder.
    if (!std::filesystem::exists(tableFile, ec)) {
        toolkit::MsgStop("Copia nu s-a restaurat: tabela " + table + " nu exista in dosarul de lucru.", kTitle);
        return;
    }
    // The copy is checked before the question, so the user is never asked about a copy that cannot
    // be restored.
    const long copied = store::liveRecordsOf(copy.path);
    if (copied < 0) {
        toolkit::MsgStop("Copia " + copy.path.filename().string() +
                             " este deteriorata si nu poate fi restaurata. Tabela " + table + " nu s-a schimbat.",
                         kTitle);
        return;
    }
    // A negative result here leaves the count out of the question and leaves the history's before
    // field empty.
    const long now = store::liveRecordsOf(tableFile);
    const std::string question = "Tabela " + table + (now < 0 ? std::string() : " (acum " + records(now) + ")") +
                                 " va fi inlocuita cu copia din " + when(copy) + " (" + records(copied) +
                                 ").\nTabela de acum se pastreaza si ea ca o copie.\n\nRestaurati copia?";
    if (!toolkit::MsgNoYes(question, kTitle))
        return;
    // Every work area is closed before the table file is replaced.
    ws_.DBCLOSEALL();
    // What was put back, as one operation of the history (the history's own copies excepted).
    std::vector<store::HistoryEntry> history;
    // A copy of the history table itself adds no entry, so history is passed empty.
    if (copy.table != store::kHistoryTable)
        history.push_back({.operation = "Restaurare copie",
                           .table = copy.table,
                           .before = now < 0 ? std::string() : records(now),
                           .after = "copia din " + when(copy) + " (" + records(copied) + ")",
                           .source = copy.path.filename().string()});
    std::string refusal;
    bool restored = false;
    {
        // The busy box lives only in this block, so it is gone before either message below
        // appears.
        toolkit::Busy busy("Se restaureaza tabela " + table + "...", kTitle);
        restored = store::restoreDatedCopy(copy.path, tableFile, refusal, history);
    }
    if (!restored) {
        toolkit::MsgStop(refusal, kTitle);
        return;
    }
    toolkit::MsgInfo("Tabela " + table + " a fost restaurata din copia din " + when(copy) + ".", kTitle);
    // Copii/ is read again so the list shows the folder as it is after the restore.
    LISTA();
}

}  // namespace exchange
