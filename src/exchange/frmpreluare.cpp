/*
 * Lets the user gather folders of school file sets, compare them with the register, and apply the
 * merge. ADAUGA and ELIMINA edit folders_. COMPARA rereads the layout, every set in folders_ and
 * the register into layout_, sets_ and view_, then rebuilds choices_ and plan_. showPlan writes
 * sets_ and plan_ into the four lists and the status label, and SCHIMBARE fills the details of the
 * selected school. SURSA and RETEA change choices_ and make plan_ again without reading any file.
 * PREIA rereads before applying, so the plan applied is the one shown. TIPARIRE writes plan_ as
 * report lines into the preluare table and hands it to print_.
 */
#include "exchange/frmpreluare.h"

#include <algorithm>

#include "exchange/merge_apply.h"
#include "exchange/merge_plan.h"
#include "exchange/merge_read.h"
#include "exchange/merge_report.h"
#include "exchange/merge_summary.h"
#include "exchange/preluare_history.h"
#include "exchange/register_copies.h"
#include "exchange/working_folder.h"
#include "runtime/counted.h"
#include "runtime/failure.h"
#include "toolkit/control_defs.h"
#include "toolkit/dialogs.h"

namespace exchange {

namespace {

const char* const kTitle = "Preluare fisiere de la scoli";
// Shown in the status label while no set is loaded, and as the warning of PREIA and TIPARIRE when
// there is nothing to work on.
const char* const kNoFileSets = "Adaugati dosarele cu fisierele de la scoli (cadre.dbf si discipline.dbf).";
// The line width handed to merge::reportLines for the printed report.
constexpr std::size_t kReportWidth = 110;

std::string number(long n) { return std::to_string(n); }

// OrphanSubject, and any value the switch does not name, fall through to the last label.
const char* conflictKind(merge::Conflict::Kind kind)
{
    switch (kind) {
    case merge::Conflict::Kind::SameSchool:
        return "Scoala in doua seturi";
    case merge::Conflict::Kind::SameCnp:
        return "CNP cu alt nume";
    case merge::Conflict::Kind::OutsideNetwork:
        return "In afara retelei";
    case merge::Conflict::Kind::OtherSchool:
        return "Cadre de la alta scoala";
    case merge::Conflict::Kind::OrphanSubject:
        break;
    }
    return "Disciplina fara cadru";
}

}  // namespace

Frmpreluare::Frmpreluare(store::Workspace& ws, runtime::PrintReport print) : ws_(ws), print_(std::move(print)) {}

// Every toolbar button, and Escape through IESIRE, goes through blockAction under the name
// PRELUARE.
toolkit::Action Frmpreluare::action(void (Frmpreluare::*operation)())
{
    return toolkit::blockAction("PRELUARE", this, operation);
}

void Frmpreluare::define()
{
    using toolkit::arial;
    // Captured when the window is built; every reread and the merge use this folder, and ADAUGA
    // makes it current again.
    workdir_ = currentFolder();
    window_ = toolkit::Window::define({.name = "frmPreluare",
                                       .title = kTitle,
                                       .rect = {0, 0, 1000, 600},
                                       .icon = "Cadre.Ico",
                                       .systemMenu = true,
                                       .minimizeBox = false,
                                       .maximizeBox = false,
                                       .resizable = true,
                                       .onEscape = action(&Frmpreluare::IESIRE),
                                       .workspace = &ws_});
    toolkit::Toolbar bar = window_.toolbar("PTolb", {.buttonWidth = 100,
                                                     .buttonHeight = 18,
                                                     .imageWidth = 18,
                                                     .imageHeight = 18,
                                                     .flat = true,
                                                     .captionRight = true,
                                                     .sunken = true,
                                                     .autoSize = true});
    bar.button("PBtadauga", {.caption = "&Adauga set", .picture = "nuevo.bmp",
                             .tooltip = "Adauga un dosar cu fisiere de la scoli", .onClick = action(&Frmpreluare::ADAUGA)});
    bar.button("PBtelimina", {.caption = "&Elimina set", .picture = "borrar.bmp",
                              .tooltip = "Scoate setul de fisiere selectat", .onClick = action(&Frmpreluare::ELIMINA)});
    bar.button("PBtsursa", {.caption = "Alt &set", .picture = "buscar.bmp",
                            .tooltip = "Scoala selectata se preia din alt set care o contine sau isi pastreaza inregistrarile",
                            .onClick = action(&Frmpreluare::SURSA)});
    bar.button("PBtpreia", {.caption = "&Preluare", .picture = "editar.bmp",
                            .tooltip = "Aplica preluarea in registru", .onClick = action(&Frmpreluare::PREIA)});
    bar.button("PBttipar", {.caption = "&Tiparire", .picture = "imprim.bmp",
                            .tooltip = "Tipareste raportul preluarii", .onClick = action(&Frmpreluare::TIPARIRE)});
    bar.button("PBtiesire", {.caption = "&Iesire", .picture = "Cerrar.bmp", .onClick = action(&Frmpreluare::IESIRE)});

    window_.label("Lbseturi", {10, 36, 300, 18}, {.caption = "Seturi de fisiere", .font = arial(9, true)});
    window_.list("brSeturi", {10, 54, 975, 86},
                 {.columns = {{"Dosar", 380}, {"Data", 110}, {"Stare", 460}}, .font = arial(8), .wrap = true});
    window_.label("Lbscoli", {10, 146, 300, 18}, {.caption = "Scoli", .font = arial(9, true)});
    window_.checkBox("ChkRetea", {620, 144, 365, 20},
                     {.caption = "Scolile din afara retelei se adauga in &retea", .font = arial(8), .value = true,
                      .onChange = action(&Frmpreluare::RETEA)});
    window_.list("brScoli", {10, 164, 975, 130},
                 {.columns = {{"Cod", 50}, {"Scoala", 190}, {"Acum", 45}, {"In fisier", 60}, {"Adaugate", 60},
                              {"Eliminate", 60}, {"Modificate", 65}, {"Disc. acum", 65}, {"Disc. fisier", 70},
                              {"Disc. adaug.", 75}, {"Disc. elim.", 70}, {"Disc. modif.", 75}, {"Setul", 80}},
                  .font = arial(8),
                  .wrap = true,
                  .onChange = action(&Frmpreluare::SCHIMBARE)});
    window_.label("Lbdetalii", {10, 300, 500, 18}, {.caption = "Detaliile scolii selectate", .font = arial(9, true)});
    window_.list("brDetalii", {10, 318, 975, 120},
                 {.columns = {{"Schimbare", 105}, {"Numele si prenumele", 190}, {"CNP", 100},
                              {"Disciplina, clasa", 190}, {"Campul", 90}, {"Inainte", 140}, {"Dupa", 140}},
                  .font = arial(8),
                  .wrap = true});
    window_.label("Lbconflicte", {10, 444, 300, 18}, {.caption = "Conflicte", .font = arial(9, true)});
    window_.list("brConflicte", {10, 462, 975, 80},
                 {.columns = {{"Tipul", 140}, {"Descriere", 820}}, .font = arial(8), .wrap = true});
    window_.label("Lbstare", {10, 548, 975, 22}, {.caption = kNoFileSets, .font = arial(9, true)});
    // The lists share the room the window gains, each moved down by what
    // those above it gained.
    const struct {
        const char* name;
        // moveY and growY are fractions of the height the window gains, and growX of the width it
        // gains.
        double moveY, growY;
        double growX;
    } stretches[] = {
        {"brSeturi", 0, 0.15, 1},   {"Lbscoli", 0.15, 0, 0},      {"ChkRetea", 0.15, 0, 0},
        {"brScoli", 0.15, 0.3, 1},  {"Lbdetalii", 0.45, 0, 0},    {"brDetalii", 0.45, 0.3, 1},
        {"Lbconflicte", 0.75, 0, 0}, {"brConflicte", 0.75, 0.25, 1}, {"Lbstare", 1, 0, 1},
    };
    // If the window gains 100 pixels of height, brSeturi grows 15. Lbscoli and ChkRetea move 15,
    // and brScoli moves 15 and grows 30. brDetalii moves 45 and grows 30, and brConflicte moves 75
    // and grows 25. Lbstare moves 100, so the list growths add up to all 100.
    for (const auto& s : stretches)
        window_.control(s.name).SetStretch({.moveX = 0, .moveY = s.moveY, .growX = s.growX, .growY = s.growY});
    window_.Center();
}

void Frmpreluare::PRELUARE()
{
    toolkit::openModal("PRELUARE", window_, [this] { define(); });
}

void PRELUARE(store::Workspace& ws, runtime::PrintReport print)
{
    Frmpreluare frmPreluare(ws, std::move(print));
    frmPreluare.PRELUARE();
}

void Frmpreluare::ADAUGA()
{
    runtime::OperationFrame frame("ADAUGA");
    // The search starts in the desktop's Inspectorat_ when it exists, which is where FISIER leaves
    // its file set, and otherwise on the desktop itself.
    std::filesystem::path start = toolkit::GetDesktopFolder() / "Inspectorat_";
    std::error_code ec;
    if (!std::filesystem::is_directory(start, ec))
        start = toolkit::GetDesktopFolder();
    const std::filesystem::path chosen = toolkit::GetFolder("Alegeti dosarul cu fisierele de la scoli", start);
    // The working folder is made current again after the dialog, whatever was chosen.
    makeCurrent(workdir_);
    // An empty result adds nothing.
    if (!chosen.empty())
        addFolder(chosen);
}

void Frmpreluare::addFolder(const std::filesystem::path& folder)
{
    // The folder stays in folders_ even when COMPARA fails; showPlan runs only when COMPARA
    // succeeds.
    folders_.push_back(folder);
    if (COMPARA())
        showPlan();
}

void Frmpreluare::ELIMINA()
{
    runtime::OperationFrame frame("ELIMINA");
    const long row = static_cast<long>(window_.control("brSeturi").Value().number());
    // Rows of brSeturi follow sets_ one for one, in order, as showPlan writes them.
    if (row < 1 || row > static_cast<long>(sets_.size()))
        return;
    // A folder of several file sets leaves as a whole; the rest stay.
    const std::filesystem::path folder = sets_[static_cast<std::size_t>(row - 1)].folder;
    folders_.erase(std::remove_if(folders_.begin(), folders_.end(),
                                  [&](const std::filesystem::path& f) {
                                      // A file set's folder, or its parent when the user added a
                                      // folder that holds several sets. If F holds F/s1 and F/s2,
                                      // removing the row of F/s1 removes F, so both sets leave.
                                      return f == folder || f == folder.parent_path();
                                  }),
                   folders_.end());
    // Earlier per-school choices are dropped, so COMPARA starts from the default choices.
    choices_ = {};
    COMPARA();
    // showPlan runs whatever COMPARA returns, so the lists are refreshed even after a failed
    // reread.
    showPlan();
}

void Frmpreluare::SURSA()
{
    runtime::OperationFrame frame("SURSA");
    const long row = static_cast<long>(window_.control("brScoli").Value().number());
    const merge::SchoolPlan* school = rowSchool(row);
    if (!school)
        return;
    // Each file set that holds the school in turn, then the register's own records.
    std::vector<int> options = school->offeredBy;
    options.push_back(merge::Choices::kKept);
    auto at = std::find(options.begin(), options.end(), school->fileSet);
    const int next = at == options.end() || at + 1 == options.end() ? options.front() : *(at + 1);
    const long code = school->code;
    choices_.fileSetOf[code] = next;
    // Only the plan is remade; no file is read again.
    plan_ = merge::makePlan(view_, sets_, choices_);
    showPlan();
    // The school may change row, for example between the taken and the kept part, so its row is
    // found again by code.
    for (long r = 1; rowSchool(r); ++r)
        if (rowSchool(r)->code == code)
            window_.control("brScoli").SetValue(r);
}

// Rows number the taken schools first and the kept schools after them. With 3 schools and 2 kept,
// row 4 is kept[0] and row 6 gives nullptr, as does any row below 1.
const merge::SchoolPlan* Frmpreluare::rowSchool(long row) const
{
    if (row < 1)
        return nullptr;
    const auto i = static_cast<std::size_t>(row - 1);
    if (i < plan_.schools.size())
        return &plan_.schools[i];
    if (i - plan_.schools.size() < plan_.kept.size())
        return &plan_.kept[i - plan_.schools.size()];
    return nullptr;
}

void Frmpreluare::RETEA()
{
    runtime::OperationFrame frame("RETEA");
    choices_.addToNetwork = window_.control("ChkRetea").Value().logical();
    // With no sets there is no plan to remake; COMPARA reads the box itself when sets arrive.
    if (sets_.empty())
        return;
    plan_ = merge::makePlan(view_, sets_, choices_);
    showPlan();
}

bool Frmpreluare::COMPARA()
{
    runtime::OperationFrame frame("COMPARA");
    // Every work area is closed before the tables and file sets are read.
    ws_.DBCLOSEALL();
    std::string reason;
    // A layout failure returns before anything else changes, so sets_, view_ and plan_ stay as
    // they were.
    if (!merge::readLayout(workdir_, layout_, reason)) {
        toolkit::MsgStop(reason, "Atentie !");
        return false;
    }
    sets_ = merge::readFileSets(folders_, workdir_, layout_);
    view_ = {};
    if (!merge::readRegister(workdir_, sets_, view_, reason)) {
        toolkit::MsgStop(reason, "Atentie !");
        // A register that cannot be read also empties sets_ and plan_, so PREIA finds nothing to
        // apply.
        sets_.clear();
        plan_ = {};
        return false;
    }
    // A choice made earlier stands while its file set still holds the school.
    merge::Choices chosen = merge::defaultChoices(view_, sets_);
    chosen.addToNetwork = window_.control("ChkRetea").Value().logical();
    const auto offered = merge::schoolsOffered(sets_);
    // An earlier choice is kept only when the school is still offered and the chosen set is among
    // its offerers, or is kKept. Any other choice falls back to the default.
    for (const auto& [code, set] : choices_.fileSetOf)
        if (const auto by = offered.find(code); by != offered.end() &&
            (set == merge::Choices::kKept || std::find(by->second.begin(), by->second.end(), set) != by->second.end()))
            chosen.fileSetOf[code] = set;
    choices_ = chosen;
    plan_ = merge::makePlan(view_, sets_, choices_);
    return true;
}

void Frmpreluare::showPlan()
{
    std::vector<std::vector<std::string>> rows;
    // Each set gets one row. A refused set shows no date and its refusal instead of the counts.
    for (const merge::FileSet& s : sets_)
        rows.push_back({s.folder.string(), s.accepted() ? s.date : std::string(),
                        s.accepted() ? "Citit: " + runtime::counted(s.cadre.live, runtime::nouns::kCadre) + ", " +
                                           runtime::counted(s.discipline.live, runtime::nouns::kDiscipline)
                                     : "Refuzat: " + s.refusal});
    window_.control("brSeturi").SetRows(rows);

    rows.clear();
    for (const merge::SchoolPlan& s : plan_.schools)
        rows.push_back({number(s.code), s.name, number(s.teachersNow), number(s.teachersIn), number(s.added),
                        number(s.removed), number(s.changed), number(s.subjectsNow), number(s.subjectsIn),
                        number(s.subjectsAdded), number(s.subjectsRemoved), number(s.subjectsChanged),
                        sets_[static_cast<std::size_t>(s.fileSet)].folder.filename().string()});
    // Kept schools follow the taken ones with blank file columns; rowSchool relies on this order.
    for (const merge::SchoolPlan& s : plan_.kept)
        rows.push_back({number(s.code), s.name, number(s.teachersNow), "", "", "", "", number(s.subjectsNow), "", "",
                        "", "", "se pastreaza"});
    window_.control("brScoli").SetRows(rows);
    // The details are emptied because the plan they came from has changed.
    window_.control("brDetalii").SetRows({});

    rows.clear();
    for (const merge::Conflict& c : plan_.conflicts)
        rows.push_back({conflictKind(c.kind), c.text});
    window_.control("brConflicte").SetRows(rows);

    std::string status;
    // The first case that matches wins: no sets, then no schools at all, then only kept schools,
    // then no change, and otherwise the totals after the merge.
    if (sets_.empty())
        status = kNoFileSets;
    else if (plan_.schools.empty() && plan_.kept.empty())
        status = "Niciun set de fisiere nu a putut fi citit.";
    else if (plan_.schools.empty())
        status = "Nu se preia nicio scoala: seturile contin doar cadre ale altor scoli (vedeti conflictele).";
    else if (plan_.nothingToChange())
        status = "Nu este nimic de schimbat: registrul are deja datele acestor scoli.";
    else
        status = "Dupa preluare registrul va avea " + runtime::counted(plan_.teachersAfter, runtime::nouns::kCadre) +
                 " si " + runtime::counted(plan_.subjectsAfter, runtime::nouns::kDiscipline) + ".";
    window_.control("Lbstare").SetValue(status);
    // The first row is selected whenever there is one.
    if (rowSchool(1))
        window_.control("brScoli").SetValue(1);
}

void Frmpreluare::SCHIMBARE()
{
    runtime::OperationFrame frame("SCHIMBARE");
    const long row = static_cast<long>(window_.control("brScoli").Value().number());
    std::vector<std::vector<std::string>> rows;
    // Only taken schools have details; a kept school's row leaves brDetalii empty.
    if (row >= 1 && row <= static_cast<long>(plan_.schools.size())) {
        for (const merge::TeacherChange& c : plan_.schools[static_cast<std::size_t>(row - 1)].changes) {
            const char* kind = c.kind == merge::TeacherChange::Kind::Added     ? "Adaugat"
                               : c.kind == merge::TeacherChange::Kind::Removed ? "Eliminat"
                                                                               : "Modificat";
            // A change with no field changes gets one row; otherwise there is one row per changed
            // field.
            if (c.fields.empty())
                rows.push_back({kind, c.name, c.cnp});
            for (const merge::FieldChange& f : c.fields)
                rows.push_back({kind, c.name, c.cnp, "", f.field, f.before, f.after});
        }
        for (const merge::SubjectChange& c : plan_.schools[static_cast<std::size_t>(row - 1)].subjectChanges) {
            const char* kind = c.kind == merge::SubjectChange::Kind::Added     ? "Disc. adaugata"
                               : c.kind == merge::SubjectChange::Kind::Removed ? "Disc. eliminata"
                                                                               : "Disc. modificata";
            const std::string subject = c.subject + ", clasa " + c.clasa;
            if (c.fields.empty())
                rows.push_back({kind, c.name, c.cnp, subject});
            for (const merge::FieldChange& f : c.fields)
                rows.push_back({kind, c.name, c.cnp, subject, f.field, f.before, f.after});
        }
    }
    window_.control("brDetalii").SetRows(rows);
}

void Frmpreluare::PREIA()
{
    runtime::OperationFrame frame("PREIA");
    if (sets_.empty()) {
        toolkit::MsgStop(kNoFileSets, "Atentie !");
        return;
    }
    // The file sets and the register are read again: what is applied is what is shown.
    if (!COMPARA())
        return;
    // The fresh plan is shown before the question, so the user confirms what will be applied.
    showPlan();
    if (plan_.nothingToChange()) {
        toolkit::MsgInfo("Nu este nimic de schimbat.", kTitle);
        return;
    }
    if (!toolkit::MsgNoYes(merge::applyQuestion(plan_), kTitle))
        return;
    // All areas are closed again before the register files are written.
    ws_.DBCLOSEALL();
    std::string reason;
    // On failure the reason is shown and the window keeps the plan it had.
    if (!applyMergeWithHistory(workdir_, view_, sets_, plan_, reason, keepRegisterCopies)) {
        toolkit::MsgStop(reason, "Atentie !");
        return;
    }
    toolkit::MsgInfo("Preluarea s-a efectuat: registrul are " +
                         runtime::counted(plan_.teachersAfter, runtime::nouns::kCadre) + " si " +
                         runtime::counted(plan_.subjectsAfter, runtime::nouns::kDiscipline) + ".",
                     kTitle);
    // The sets and register are read again, so the window compares them with the register as it
    // now stands.
    if (COMPARA())
        showPlan();
}

void Frmpreluare::TIPARIRE()
{
    runtime::OperationFrame frame("TIPARIRE");
    // The report needs either a plan or at least one set.
    if (plan_.schools.empty() && sets_.empty()) {
        toolkit::MsgStop(kNoFileSets, "Atentie !");
        return;
    }
    // If the preluare table cannot be opened, nothing is printed.
    if (!ws_.DBUSEAREA(true, "preluare"))
        return;
    // The lines of an earlier report are removed first.
    ws_.DBZAP();
    for (const merge::ReportLine& line : merge::reportLines(plan_, sets_, kReportWidth)) {
        ws_.DBAPPEND();
        ws_.FIELDPUT("GRUP", line.group);
        ws_.FIELDPUT("TEXT", line.text);
    }
    // Moves to the first line before printing.
    ws_.DBGOTOP();
    // Without a print_ the table is still filled but nothing is printed.
    if (print_)
        print_("preluare");
    // The preluare area is selected again, so it is the one closed whatever area print_ left
    // selected.
    ws_.DBSELECTAREA("preluare");
    ws_.DBCLOSEAREA();
}

void Frmpreluare::IESIRE()
{
    runtime::OperationFrame frame("IESIRE");
    // Releasing the window ends the modal display that PRELUARE opened.
    window_.Release();
}

}  // namespace exchange
