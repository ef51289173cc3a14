/*
 * Builds the file set for the inspectorate from the working folder's cadre and discipline tables.
 * OK checks that both tables are there, recomputes overtime on cadre, and copies both into the
 * desktop folder with store::COPYFILES. It then calls FLOPY, which copies them again onto drive
 * NDISK through CHECKDRIVE, IS_READY and LCHECK. LACTIVE keeps CHECKDRIVE from running inside
 * itself, and LDISPERR decides whether a drive that cannot be reached is reported; define resets
 * both. Every failed copy is shown in Lbstare and a message, with disk-full or held-table details.
 */
#include "exchange/frmfisier.h"

#include <system_error>

#include "exchange/overtime.h"
#include "exchange/working_folder.h"
#include "runtime/disk_full.h"
#include "runtime/failure.h"
#include "store/replace_together.h"
#include "toolkit/busy.h"
#include "toolkit/control_defs.h"
#include "toolkit/dialogs.h"
#include "toolkit/drives.h"

namespace exchange {

namespace {
// The texts of Lbstare as the work goes on; kInsert is the starting text.
const char* const kInsert = "Introduceti discheta.";
const char* const kCopying = "Copierea datelor pe discheta...";
const char* const kCopied = "Datele au fost copiate cu succes.";
const char* const kNotCopied = "Copierea nu s-a efectuat.";

// The working tables another program holds, named so the user knows what to close.
std::string heldTables(const std::filesystem::path& working)
{
    // One line per working table that fileHeldElsewhere reports, each starting with CR LF so it
    // can be appended to a message. The result is empty when neither table is held.
    std::string text;
    for (const char* table : {"cadre.dbf", "discipline.dbf"})
        if (store::fileHeldElsewhere((working / table).string()))
            text += "\r\nTabela " + std::string(table) + " este folosita de alt program: inchideti-l si repetati.";
    return text;
}
}  // namespace

// Both OK and settleDesktopFileSet use this folder, so the desktop set is always looked for in the
// same place.
std::filesystem::path desktopFileSetFolder() { return toolkit::GetDesktopFolder() / "Inspectorat_"; }

void settleDesktopFileSet()
{
    std::error_code ec;
    int osCode = 0;
    // Nothing is done when the folder is absent; osCode and the result of the settle are not
    // looked at.
    if (std::filesystem::is_directory(desktopFileSetFolder(), ec))
        store::settleReplacement(desktopFileSetFolder(), osCode);
}

Frmfisier::Frmfisier(store::Workspace& ws, std::vector<std::string> drives)
    : ws_(ws), drives_(std::move(drives))
{
}

toolkit::Action Frmfisier::action(void (Frmfisier::*operation)())
{
    return toolkit::blockAction("FISIER", this, operation);
}

void Frmfisier::define()
{
    using toolkit::arial;
    // The flags are reset each time the window is built, so an earlier use of the object cannot
    // leave LACTIVE set.
    NDISK = 1;
    LDISPERR = true;
    LACTIVE = false;
    // The constructor's list comes first, then the system's diskette drives, then "A:", so drive 1
    // always exists after define.
    if (drives_.empty())
        drives_ = toolkit::DisketteDrives();
    if (drives_.empty())
        drives_ = {"A:"};

    window_ = toolkit::Window::define({.name = "frmFisier",
                                       .title = "Creare fisier pentru inspectorat",
                                       .rect = {0, 0, 300, 200},
                                       .icon = "Cadre.Ico",
                                       .systemMenu = true,
                                       .minimizeBox = false,
                                       .maximizeBox = false,
                                       .resizable = true,
                                       .onEscape = toolkit::blockAction("FISIER", [this] { window_.Release(); }),
                                       .workspace = &ws_});
    window_.button("cmdOk", {5, 136, 100, 30},
                   {.caption = "&Ok", .font = arial(9), .onClick = action(&Frmfisier::OK)});
    window_.button("cmdCan", {187, 136, 100, 30},
                   {.caption = "&Iesire", .font = arial(9), .onClick = toolkit::blockAction("FISIER", [this] { window_.Release(); })});
    window_.label("Lbstare", {5, 50, 280, 25}, {.caption = kInsert, .font = arial(13, true)});
    window_.frame("CONTROL_1", {0, 10, 290, 100}, {});
    window_.Center();
}

void Frmfisier::FISIER()
{
    // openModal builds the window through define.
    toolkit::openModal("FISIER", window_, [this] { define(); });
}

void FISIER(store::Workspace& ws)
{
    // The object lives on this frame while the window is shown, so the actions that capture this
    // stay valid.
    Frmfisier frmFisier(ws);
    frmFisier.FISIER();
}

void Frmfisier::OK()
{
    runtime::OperationFrame frame("OK");
    const std::filesystem::path working = currentFolder();
    const std::filesystem::path target = desktopFileSetFolder();

    // Both tables must be present before anything is changed or copied.
    if (!holdsFile(working, "CADRE.DBF") || !holdsFile(working, "discipline.DBF")) {
        toolkit::MsgStop("Nu gasesc fisierele : cadre.dbf si discipline.dbf");
        return;
    }

    // Overtime is recomputed only when cadre opens, and the area is closed again before the copy.
    if (ws_.DBUSEAREA(false, "cadre")) {
        recomputeOvertime(ws_);
        ws_.DBCLOSEAREA();
    }

    std::error_code ignored;
    // A failure here is not reported itself; it shows up as a failed COPYFILES below.
    std::filesystem::create_directories(target, ignored);
    // Both copies replace the ones before only once both are whole: a copy that
    // fails leaves the previous file set as it was, and the user is told.
    runtime::DiskFullWatch noRoom;
    const bool copied = store::COPYFILES(
        {{"Cadre.dbf", (target / "cadre.dbf").string()}, {"discipline.dbf", (target / "discipline.dbf").string()}});
    // The working folder is made current again before any message or further step.
    makeCurrent(working);
    if (!copied) {
        window_.control("Lbstare").SetValue(std::string(kNotCopied));
        // With no room the user is asked to free space; otherwise the lines from heldTables name
        // any table another program holds.
        toolkit::MsgStop("Fisierele pentru inspectorat nu au putut fi copiate in " + target.string() +
                             (noRoom.happened() ? ": nu este spatiu pe disc" : "") +
                             ".\r\nFisierele copiate inainte au ramas neschimbate." +
                             (noRoom.happened() ? " Eliberati spatiu si repetati." : heldTables(working)),
                         "Eroare");
        return;
    }

    // FLOPY only reports its failures, and the working folder is made current again after it as
    // well.
    FLOPY();
    makeCurrent(working);
}

void Frmfisier::FLOPY()
{
    runtime::OperationFrame frame("FLOPY");
    // NDISK counts from 1. With drives {"A:"}, an NDISK of 0 or 2 skips the diskette step without
    // a message.
    if (NDISK >= 1 && static_cast<std::size_t>(NDISK) <= drives_.size())
        CHECKDRIVE(drives_[static_cast<std::size_t>(NDISK - 1)]);
}

void Frmfisier::CHECKDRIVE(const std::string& drive)
{
    runtime::OperationFrame frame("CHECKDRIVE");
    // A call that arrives while an earlier one has not returned does nothing.
    if (LACTIVE)
        return;
    LACTIVE = true;
    // IS_READY returns false only when the drive root cannot be made current; copy failures there
    // report themselves and return true.
    if (!IS_READY(drive) && LDISPERR)
        toolkit::MsgStop("Eroare la citirea dischetei.\n\rFisierele pentru inspectorat le gasiti pe desktop",
                         "Eroare");
    LACTIVE = false;
}

bool Frmfisier::IS_READY(const std::string& drive)
{
    runtime::OperationFrame frame("IS_READY");
    const std::filesystem::path root = toolkit::DriveRoot(drive);
    // If the root cannot be made current, no copy is tried and the caller decides whether to
    // report it.
    if (!LCHECK(root / "."))
        return false;
    toolkit::Control status = window_.control("Lbstare");
    status.SetValue(std::string(kCopying));
    // The window is painted now so the copying text is visible while the copy blocks.
    toolkit::PaintNow();
    // The copies go to the drive that was tested: "A:\" for the diskette.
    runtime::DiskFullWatch noRoom;
    if (!store::COPYFILES(
            {{"Cadre.dbf", (root / "cadre.dbf").string()}, {"discipline.dbf", (root / "discipline.dbf").string()}})) {
        status.SetValue(std::string(kNotCopied));
        toolkit::MsgStop(std::string("Copierea pe discheta nu s-a efectuat") +
                             (noRoom.happened() ? ": nu este spatiu pe discheta" : "") +
                             ".\r\nFisierele de pe discheta au ramas cele de dinainte; cele noi le gasiti pe desktop.",
                         "Eroare");
        return true;  // the drive was ready: no second message
    }
    status.SetValue(std::string(kCopied));
    return true;
}

bool Frmfisier::LCHECK(const std::filesystem::path& folder)
{
    runtime::OperationFrame frame("LCHECK");
    const std::filesystem::path previous = currentFolder();
    // The test is whether the folder can be made current. On success the previous folder is made
    // current again; on failure it is not restored here, and OK restores the working folder after
    // FLOPY.
    if (!makeCurrent(folder))
        return false;
    makeCurrent(previous);
    return true;
}

}  // namespace exchange
