#include "exchange/frmpreluare.h"

#include <algorithm>

#include "exchange/merge_apply.h"
#include "exchange/merge_plan.h"
#include "exchange/merge_read.h"
#include "exchange/merge_report.h"
#include "exchange/merge_summary.h"
#include "exchange/register_copies.h"
#include "exchange/working_folder.h"
#include "runtime/failure.h"
#include "toolkit/control_defs.h"
#include "toolkit/dialogs.h"

namespace exchange {

namespace {

const char* const kTitle = "Preluare fisiere de la scoli";
const char* const kNoFileSets = "Adaugati dosarele cu fisierele de la scoli (cadre.dbf si discipline.dbf).";
constexpr std::size_t kReportWidth = 110;

std::string number(long n) { return std::to_string(n); }

const char* conflictKind(merge::Conflict::Kind kind)
{
    switch (kind) {
    case merge::Conflict::Kind::SameSchool:
        return "Scoala in doua seturi";
    case merge::Conflict::Kind::SameCnp:
        return "CNP cu alt nume";
    case merge::Conflict::Kind::OutsideNetwork:
        return "In afara retelei";
    case merge::Conflict::Kind::OrphanSubject:
        break;
    }
    return "Disciplina fara cadru";
}

}  // namespace

Frmpreluare::Frmpreluare(store::Workspace& ws, runtime::PrintReport print) : ws_(ws), print_(std::move(print)) {}

toolkit::Action Frmpreluare::action(void (Frmpreluare::*operation)())
{
    return toolkit::blockAction("PRELUARE", this, operation);
}

void Frmpreluare::define()
{
    using toolkit::arial;
    workdir_ = currentFolder();
    window_ = toolkit::Window::define({.name = "frmPreluare",
                                       .title = kTitle,
                                       .rect = {0, 0, 800, 600},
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
                            .tooltip = "Scoala selectata se preia din alt set care o contine",
                            .onClick = action(&Frmpreluare::SURSA)});
    bar.button("PBtpreia", {.caption = "&Preluare", .picture = "editar.bmp",
                            .tooltip = "Aplica preluarea in registru", .onClick = action(&Frmpreluare::PREIA)});
    bar.button("PBttipar", {.caption = "&Tiparire", .picture = "imprim.bmp",
                            .tooltip = "Tipareste raportul preluarii", .onClick = action(&Frmpreluare::TIPARIRE)});
    bar.button("PBtiesire", {.caption = "&Iesire", .picture = "Cerrar.bmp", .onClick = action(&Frmpreluare::IESIRE)});

    window_.label("Lbseturi", {10, 36, 300, 18}, {.caption = "Seturi de fisiere", .font = arial(9, true)});
    window_.list("brSeturi", {10, 54, 775, 86},
                 {.columns = {{"Dosar", 380}, {"Data", 110}, {"Stare", 280}}, .font = arial(8)});
    window_.label("Lbscoli", {10, 146, 300, 18}, {.caption = "Scoli", .font = arial(9, true)});
    window_.checkBox("ChkRetea", {420, 144, 365, 20},
                     {.caption = "Scolile din afara retelei se adauga in &retea", .font = arial(8), .value = true,
                      .onChange = action(&Frmpreluare::RETEA)});
    window_.list("brScoli", {10, 164, 775, 130},
                 {.columns = {{"Cod", 50}, {"Scoala", 215}, {"Acum", 45}, {"In fisier", 60}, {"Adaugate", 60},
                              {"Eliminate", 60}, {"Modificate", 65}, {"Disc. acum", 65}, {"Disc. fisier", 70},
                              {"Setul", 80}},
                  .font = arial(8),
                  .onChange = action(&Frmpreluare::SCHIMBARE)});
    window_.label("Lbdetalii", {10, 300, 500, 18}, {.caption = "Detaliile scolii selectate", .font = arial(9, true)});
    window_.list("brDetalii", {10, 318, 775, 120},
                 {.columns = {{"Schimbare", 75}, {"Numele si prenumele", 190}, {"CNP", 100}, {"Campul", 90},
                              {"Inainte", 150}, {"Dupa", 150}},
                  .font = arial(8)});
    window_.label("Lbconflicte", {10, 444, 300, 18}, {.caption = "Conflicte", .font = arial(9, true)});
    window_.list("brConflicte", {10, 462, 775, 80},
                 {.columns = {{"Tipul", 140}, {"Descriere", 620}}, .font = arial(8)});
    window_.label("Lbstare", {10, 548, 775, 22}, {.caption = kNoFileSets, .font = arial(9, true)});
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
    std::filesystem::path start = toolkit::GetDesktopFolder() / "Inspectorat_";
    std::error_code ec;
    if (!std::filesystem::is_directory(start, ec))
        start = toolkit::GetDesktopFolder();
    const std::filesystem::path chosen = toolkit::GetFolder("Alegeti dosarul cu fisierele de la scoli", start);
    makeCurrent(workdir_);
    if (!chosen.empty())
        addFolder(chosen);
}

void Frmpreluare::addFolder(const std::filesystem::path& folder)
{
    folders_.push_back(folder);
    if (COMPARA())
        showPlan();
}

void Frmpreluare::ELIMINA()
{
    runtime::OperationFrame frame("ELIMINA");
    const long row = static_cast<long>(window_.control("brSeturi").Value().number());
    if (row < 1 || row > static_cast<long>(sets_.size()))
        return;
    // A folder of several file sets leaves as a whole; the rest stay.
    const std::filesystem::path folder = sets_[static_cast<std::size_t>(row - 1)].folder;
    folders_.erase(std::remove_if(folders_.begin(), folders_.end(),
                                  [&](const std::filesystem::path& f) {
                                      return f == folder || f == folder.parent_path();
                                  }),
                   folders_.end());
    choices_ = {};
    COMPARA();
    showPlan();
}

void Frmpreluare::SURSA()
{
    runtime::OperationFrame frame("SURSA");
    const long row = static_cast<long>(window_.control("brScoli").Value().number());
    if (row < 1 || row > static_cast<long>(plan_.schools.size()))
        return;
    const merge::SchoolPlan& school = plan_.schools[static_cast<std::size_t>(row - 1)];
    if (school.offeredBy.size() < 2) {
        toolkit::MsgInfo("Scoala " + number(school.code) + " se afla intr-un singur set de fisiere.", kTitle);
        return;
    }
    auto at = std::find(school.offeredBy.begin(), school.offeredBy.end(), school.fileSet);
    const int next = (at == school.offeredBy.end() || at + 1 == school.offeredBy.end()) ? school.offeredBy.front()
                                                                                         : *(at + 1);
    choices_.fileSetOf[school.code] = next;
    plan_ = merge::makePlan(view_, sets_, choices_);
    showPlan();
    window_.control("brScoli").SetValue(row);
}

void Frmpreluare::RETEA()
{
    runtime::OperationFrame frame("RETEA");
    choices_.addToNetwork = window_.control("ChkRetea").Value().logical();
    if (sets_.empty())
        return;
    plan_ = merge::makePlan(view_, sets_, choices_);
    showPlan();
}

bool Frmpreluare::COMPARA()
{
    runtime::OperationFrame frame("COMPARA");
    ws_.DBCLOSEALL();
    std::string reason;
    if (!merge::readLayout(workdir_, layout_, reason)) {
        toolkit::MsgStop(reason, "Atentie !");
        return false;
    }
    sets_ = merge::readFileSets(folders_, workdir_, layout_);
    view_ = {};
    if (!merge::readRegister(workdir_, sets_, view_, reason)) {
        toolkit::MsgStop(reason, "Atentie !");
        sets_.clear();
        plan_ = {};
        return false;
    }
    // A choice made earlier stands while its file set still holds the school.
    merge::Choices chosen = merge::defaultChoices(view_, sets_);
    chosen.addToNetwork = window_.control("ChkRetea").Value().logical();
    for (auto& [code, set] : chosen.fileSetOf)
        if (auto it = choices_.fileSetOf.find(code); it != choices_.fileSetOf.end())
            set = it->second;
    choices_ = chosen;
    plan_ = merge::makePlan(view_, sets_, choices_);
    return true;
}

void Frmpreluare::showPlan()
{
    std::vector<std::vector<std::string>> rows;
    for (const merge::FileSet& s : sets_)
        rows.push_back({s.folder.string(), s.accepted() ? s.date : std::string(),
                        s.accepted() ? "Citit: " + number(static_cast<long>(s.cadre.size())) + " cadre, " +
                                           number(static_cast<long>(s.discipline.size())) + " discipline"
                                     : "Refuzat: " + s.refusal});
    window_.control("brSeturi").SetRows(rows);

    rows.clear();
    for (const merge::SchoolPlan& s : plan_.schools)
        rows.push_back({number(s.code), s.name, number(s.teachersNow), number(s.teachersIn), number(s.added),
                        number(s.removed), number(s.changed), number(s.subjectsNow), number(s.subjectsIn),
                        sets_[static_cast<std::size_t>(s.fileSet)].folder.filename().string()});
    window_.control("brScoli").SetRows(rows);
    window_.control("brDetalii").SetRows({});

    rows.clear();
    for (const merge::Conflict& c : plan_.conflicts)
        rows.push_back({conflictKind(c.kind), c.text});
    window_.control("brConflicte").SetRows(rows);

    std::string status;
    if (sets_.empty())
        status = kNoFileSets;
    else if (plan_.schools.empty())
        status = "Niciun set de fisiere nu a putut fi citit.";
    else if (plan_.nothingToChange())
        status = "Nu este nimic de schimbat: registrul are deja datele acestor scoli.";
    else
        status = "Dupa preluare registrul va avea " + number(plan_.teachersAfter) + " cadre si " +
                 number(plan_.subjectsAfter) + " discipline.";
    window_.control("Lbstare").SetValue(status);
    if (!plan_.schools.empty())
        window_.control("brScoli").SetValue(1);
}

void Frmpreluare::SCHIMBARE()
{
    runtime::OperationFrame frame("SCHIMBARE");
    const long row = static_cast<long>(window_.control("brScoli").Value().number());
    std::vector<std::vector<std::string>> rows;
    if (row >= 1 && row <= static_cast<long>(plan_.schools.size())) {
        for (const merge::TeacherChange& c : plan_.schools[static_cast<std::size_t>(row - 1)].changes) {
            const char* kind = c.kind == merge::TeacherChange::Kind::Added     ? "Adaugat"
                               : c.kind == merge::TeacherChange::Kind::Removed ? "Eliminat"
                                                                               : "Modificat";
            if (c.fields.empty())
                rows.push_back({kind, c.name, c.cnp});
            for (const merge::FieldChange& f : c.fields)
                rows.push_back({kind, c.name, c.cnp, f.field, f.before, f.after});
        }
    }
    window_.control("brDetalii").SetRows(rows);
}

void Frmpreluare::PREIA()
{
    runtime::OperationFrame frame("PREIA");
    if (plan_.schools.empty()) {
        toolkit::MsgStop(kNoFileSets, "Atentie !");
        return;
    }
    // The file sets and the register are read again: what is applied is what is shown.
    if (!COMPARA())
        return;
    showPlan();
    if (plan_.nothingToChange()) {
        toolkit::MsgInfo("Nu este nimic de schimbat.", kTitle);
        return;
    }
    if (!toolkit::MsgNoYes(merge::applyQuestion(plan_), kTitle))
        return;
    ws_.DBCLOSEALL();
    std::string reason;
    if (!merge::applyMerge(workdir_, view_, sets_, plan_, reason, keepRegisterCopies)) {
        toolkit::MsgStop(reason, "Atentie !");
        return;
    }
    toolkit::MsgInfo("Preluarea s-a efectuat: registrul are " + number(plan_.teachersAfter) + " cadre si " +
                         number(plan_.subjectsAfter) + " discipline.",
                     kTitle);
    if (COMPARA())
        showPlan();
}

void Frmpreluare::TIPARIRE()
{
    runtime::OperationFrame frame("TIPARIRE");
    if (plan_.schools.empty() && sets_.empty()) {
        toolkit::MsgStop(kNoFileSets, "Atentie !");
        return;
    }
    if (!ws_.DBUSEAREA(true, "preluare"))
        return;
    ws_.DBZAP();
    for (const merge::ReportLine& line : merge::reportLines(plan_, sets_, kReportWidth)) {
        ws_.DBAPPEND();
        ws_.FIELDPUT("GRUP", line.group);
        ws_.FIELDPUT("TEXT", line.text);
    }
    ws_.DBGOTOP();
    if (print_)
        print_("preluare");
    ws_.DBSELECTAREA("preluare");
    ws_.DBCLOSEAREA();
}

void Frmpreluare::IESIRE()
{
    runtime::OperationFrame frame("IESIRE");
    window_.Release();
}

}  // namespace exchange
