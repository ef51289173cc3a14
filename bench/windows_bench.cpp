// The viewer and the subjects window timed on a large register (100,000
// teachers, 500,000 subject records) on Qt's offscreen platform: a selection
// change in the viewer (UPDATEIT: filter, total, list) and a recomputation in
// the subjects window (UPDATEITEMS), each beside the floor of reading the
// subject table's bytes once; Ctrl+End and Ctrl+Home in the viewer's teacher
// list, sent as keys, repaint included; and the windows' opening times, which
// must not grow with the register beyond building the name order (no list
// reads its table whole: the teacher lists know their rows by place). Then
// the staff window's PgDn and a click on a row, the viewer's search, a
// subject's add, delete and in-place edit; the staff window's Cautare and its
// code check beside one read of the teachers' table, and its close unchanged,
// after Adaugare and Abandon (cadre packed) and after a teacher's deletion
// (both tables packed); Statistici opened on the register, and the parts of
// that: reading the register and counting its figures. With --prepare the register is written and the program ends; with
// --memory it opens every window on a register written before and reports the
// process's peak memory.
#include "ratio_report.h"
#include "smoke.h"

#include "runtime/failure.h"
#include "runtime/program_state.h"
#include "runtime/value.h"
#include "staff/frmcad.h"
#include "store/workspace.h"
#include "statistics/frmstat.h"
#include "statistics/register_data.h"
#include "subjects/frmtant.h"
#include "toolkit/application.h"
#include "toolkit/entries.h"
#include "toolkit/print_surface_qt.h"
#include "toolkit/prompter.h"
#include "toolkit/scripted_prompter.h"
#include "toolkit/settings.h"
#include "tools/dbf_writer.h"
#include "tools/supplied_tables.h"
#include "viewer/frmviz.h"

#include <benchmark/benchmark.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QItemSelectionModel>
#include <QTableView>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sys/resource.h>
#include <string>
#include <vector>

namespace stdfs = std::filesystem;
using namespace bench;

namespace {

// The register's size: 100,000 teachers and 500,000 subjects, or a few in a smoke run.
long kTeachers = 100000;
long kSubjects = 500000;
constexpr int kSchools = 60;

const char* const kPictures[] = {"nuevo.bmp", "editar.bmp", "borrar.bmp", "buscar.bmp", "imprim.bmp",
                                 "Cerrar.bmp", "select.bmp", "readme.bmp", "Cadre.Ico"};

void writeTable(const tools::Table& table)
{
    const std::string bytes = tools::encodeDbf(table, runtime::Date{2024, 3, 15});
    std::ofstream out(table.name + ".dbf", std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void setRecord(tools::Table& table, std::vector<std::string>& record, const char* field, std::string value)
{
    record[static_cast<std::size_t>(table.fieldIndex(field))] = std::move(value);
}

std::string cnpOf(long teacher)
{
    char text[32];
    std::snprintf(text, sizeof text, "1%012ld", 700000000000L + teacher);
    return text;
}

// The supplied tables, with a network of kSchools schools, kTeachers teachers
// and kSubjects subjects (five per teacher, in random stored order).
void writeRegister()
{
    std::vector<tools::Table> tables = tools::loadSuppliedTables(TARVELIS_DATA_DIR, false);
    std::mt19937 random(7);
    const char* const surnames[] = {"POPESCU", "IONESCU", "POPA", "MARIN", "ALBU", "STAN", "DUMITRU", "RADU"};
    const char* const given[] = {"ION", "MARIA", "ANA", "DAN", "ELENA", "MIHAI", "ANDREI", "IOANA"};
    for (tools::Table& table : tables) {
        table.records.clear();
        if (table.name == "retea") {
            for (int s = 0; s < kSchools; ++s) {
                std::vector<std::string> record(table.fields.size());
                setRecord(table, record, "CODSC", std::to_string(1000 + s));
                setRecord(table, record, "DENSC", "SCOALA NR. " + std::to_string(s + 1));
                table.records.push_back(std::move(record));
            }
        } else if (table.name == "cadre") {
            for (long t = 0; t < kTeachers; ++t) {
                std::vector<std::string> record(table.fields.size());
                setRecord(table, record, "NUME",
                          std::string(surnames[random() % 8]) + " " + given[random() % 8] + " " + std::to_string(t));
                setRecord(table, record, "CNP", cnpOf(t));
                setRecord(table, record, "CODSC", std::to_string(1000 + t % kSchools));
                setRecord(table, record, "DENS", "SCOALA NR. " + std::to_string(t % kSchools + 1));
                setRecord(table, record, "NROREN", "18");
                table.records.push_back(std::move(record));
            }
        } else if (table.name == "discipline") {
            std::vector<long> owners;
            for (long s = 0; s < kSubjects; ++s) owners.push_back(s % kTeachers);
            std::shuffle(owners.begin(), owners.end(), random);
            for (long t : owners) {
                std::vector<std::string> record(table.fields.size());
                setRecord(table, record, "CNP", cnpOf(t));
                setRecord(table, record, "NUME", "TEACHER " + std::to_string(t));
                setRecord(table, record, "DISCIPLINA", "MATEMATICA");
                setRecord(table, record, "NRORE", std::to_string(1 + random() % 8) + ".5");
                setRecord(table, record, "CLASA", "10A");
                setRecord(table, record, "SECTIA", "ROMANA");
                setRecord(table, record, "CODSC", std::to_string(1000 + t % kSchools));
                table.records.push_back(std::move(record));
            }
        } else {
            continue;  // the lookup tables keep their supplied records
        }
        table.recordLines.assign(table.records.size(), 0);
    }
    for (const tools::Table& table : tools::loadSuppliedTables(TARVELIS_DATA_DIR, false))
        if (table.name != "retea" && table.name != "cadre" && table.name != "discipline") writeTable(table);
    for (const tools::Table& table : tables)
        if (table.name == "retea" || table.name == "cadre" || table.name == "discipline") writeTable(table);
    for (const char* picture : kPictures)
        stdfs::copy_file(stdfs::path(TARVELIS_SUPPLIED_DIR) / picture, picture,
                         stdfs::copy_options::overwrite_existing);
}

// The bench runs no event loop: what closed windows left to be deleted later
// is deleted here, outside the timing, so that it does not pile up and slow
// every later benchmark (each left widget keeps its timers registered).
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void setRecords(benchmark::State& state)
{
    state.counters["records"] = static_cast<double>(kSubjects);
}

// The floor: the subject table's bytes read once.
void readSubjectBytes(benchmark::State& state)
{
    std::vector<char> block(1 << 20);
    for (auto _ : state) {
        std::FILE* in = std::fopen("discipline.dbf", "rb");
        std::size_t total = 0;
        for (std::size_t got; (got = std::fread(block.data(), 1, block.size(), in)) > 0;) total += got;
        std::fclose(in);
        benchmark::DoNotOptimize(total);
    }
    setRecords(state);
}

// The teachers a run selects one after the other, spread over the table.
long teacherRecord(long iteration)
{
    return 1 + (iteration * 7919) % kTeachers;
}

// The user moves the selection to the next teacher of the list, as a click
// or the Down key does: the teacher becomes current in cadre and UPDATEIT runs.
void viewerSelect(benchmark::State& state)
{
    store::Workspace ws;
    ws.SET(store::setting::DELETED, true);
    viewer::Frmviz frmviz(ws);
    frmviz.build();
    frmviz.window().Show();
    auto* list = qobject_cast<QTableView*>(frmviz.window().control("BrCadre").entry()->widget);
    int row = 0;
    for (auto _ : state) {
        row = (row + 1) % static_cast<int>(std::min<long>(200, kTeachers));
        list->selectionModel()->setCurrentIndex(list->model()->index(row, 0),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    frmviz.window().Release();
    setRecords(state);
}

// The user presses Ctrl+End, then Ctrl+Home, in the viewer's teacher list:
// each reaches the true last or first teacher (the subjects follow), and the
// list is repainted.
void viewerEndHome(benchmark::State& state)
{
    store::Workspace ws;
    ws.SET(store::setting::DELETED, true);
    viewer::Frmviz frmviz(ws);
    frmviz.build();
    frmviz.window().Show();
    auto* list = qobject_cast<QTableView*>(frmviz.window().control("BrCadre").entry()->widget);
    bool toEnd = true;
    bool reached = true;
    for (auto _ : state) {
        QKeyEvent key(QEvent::KeyPress, toEnd ? Qt::Key_End : Qt::Key_Home, Qt::ControlModifier);
        QApplication::sendEvent(list, &key);
        list->viewport()->repaint();
        const int wanted = toEnd ? list->model()->rowCount() - 1 : 0;
        reached = reached && list->currentIndex().row() == wanted;
        toEnd = !toEnd;
    }
    state.counters["teacher rows"] = list->model()->rowCount();
    state.counters["ends reached"] = reached ? 1 : 0;
    frmviz.window().Release();
    setRecords(state);
}

// The staff window open on the large register, released when it goes.
struct StaffOpen {
    store::Workspace ws;
    runtime::ProgramState programState;
    staff::Frmcad frmcad{ws, programState};

    StaffOpen()
    {
        ws.SET(store::setting::DELETED, true);
        frmcad.build();
        frmcad.window().Show();
    }
    ~StaffOpen() { frmcad.window().Release(); }
};

void subjectsTotals(benchmark::State& state)
{
    StaffOpen staff;
    auto& [ws, programState, frmcad] = staff;
    long iteration = 0;
    for (auto _ : state) {
        state.PauseTiming();
        frmcad.window().control("brnume").SetValue(teacherRecord(++iteration));
        subjects::Frmtant frmtant(ws, programState);
        frmtant.build();
        frmtant.window().Show();
        state.ResumeTiming();
        frmtant.UPDATEITEMS();
        state.PauseTiming();
        frmtant.IESID();
        settle();
        state.ResumeTiming();
    }
    setRecords(state);
}

// Opening each window on the large register, and how many rows its lists read.
template <class Open>
void opening(benchmark::State& state, Open open)
{
    store::Workspace ws;
    ws.SET(store::setting::DELETED, true);
    for (auto _ : state) {
        open(ws, state);
        state.PauseTiming();
        settle();
        state.ResumeTiming();
    }
    setRecords(state);
}

int listRows(toolkit::Window& window, const char* name)
{
    auto* view = qobject_cast<QTableView*>(window.control(name).entry()->widget);
    return view ? view->model()->rowCount() : -1;
}

void viewerOpen(benchmark::State& state)
{
    opening(state, [](store::Workspace& ws, benchmark::State& s) {
        viewer::Frmviz frmviz(ws);
        frmviz.build();
        frmviz.window().Show();
        s.counters["teacher rows listed"] = listRows(frmviz.window(), "BrCadre");
        frmviz.window().Release();
    });
}

void staffAndSubjectsOpen(benchmark::State& state)
{
    opening(state, [](store::Workspace& ws, benchmark::State& s) {
        runtime::ProgramState programState;
        staff::Frmcad frmcad(ws, programState);
        frmcad.build();
        frmcad.window().Show();
        subjects::Frmtant frmtant(ws, programState);
        frmtant.build();
        frmtant.window().Show();
        s.counters["teacher rows listed"] = listRows(frmcad.window(), "brnume");
        frmtant.IESID();
        frmcad.window().Release();
    });
}

QTableView* tableOf(toolkit::Window& window, const char* name)
{
    return qobject_cast<QTableView*>(window.control(name).entry()->widget);
}

// A key pressed in a list, the list repainted.
void press(QTableView* list, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(list, &event);
    list->viewport()->repaint();
}

void staffOpen(benchmark::State& state)
{
    opening(state, [](store::Workspace& ws, benchmark::State& s) {
        runtime::ProgramState programState;
        staff::Frmcad frmcad(ws, programState);
        frmcad.build();
        frmcad.window().Show();
        frmcad.window().control("brnume").entry()->widget->repaint();
        s.counters["teacher rows listed"] = listRows(frmcad.window(), "brnume");
        frmcad.window().Release();
    });
}

// PgDn in the staff window's list, the form following the teacher it reaches.
void staffPageDown(benchmark::State& state)
{
    StaffOpen staff;
    auto& [ws, programState, frmcad] = staff;
    QTableView* list = tableOf(frmcad.window(), "brnume");
    list->setFocus();
    long moves = 0;
    for (auto _ : state) {
        if (++moves % 1000 == 0) press(list, Qt::Key_Home, Qt::ControlModifier);
        press(list, Qt::Key_PageDown);
    }
    state.counters["row reached"] = list->currentIndex().row();
    setRecords(state);
}

// A click on a row of the staff window's list.
void staffClick(benchmark::State& state)
{
    StaffOpen staff;
    auto& [ws, programState, frmcad] = staff;
    QTableView* list = tableOf(frmcad.window(), "brnume");
    int row = 0;
    const int rows = std::max(1, std::min(list->model()->rowCount(), 10));
    for (auto _ : state) {
        row = (row + 1) % rows;
        const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
        QMouseEvent down(QEvent::MouseButtonPress, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
        QMouseEvent up(QEvent::MouseButtonRelease, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &down);
        QApplication::sendEvent(list->viewport(), &up);
        list->viewport()->repaint();
    }
    state.counters["row reached"] = list->currentIndex().row();
    setRecords(state);
}

// The viewer's search by the beginning of a name.
void viewerSearch(benchmark::State& state)
{
    auto prompter = std::make_shared<toolkit::ScriptedPrompter>();
    auto previous = toolkit::installPrompter(prompter);
    store::Workspace ws;
    ws.SET(store::setting::DELETED, true);
    viewer::Frmviz frmviz(ws);
    frmviz.build();
    frmviz.window().Show();
    QTableView* list = tableOf(frmviz.window(), "BrCadre");
    const char* const names[] = {"STAN MIHAI", "ALBU", "RADU IOANA 9", "POPESCU ION 1"};
    long iteration = 0;
    for (auto _ : state) {
        prompter->answerInput(names[iteration++ % 4]);
        frmviz.VCAUTA();
        list->viewport()->repaint();
    }
    state.counters["not found"] = static_cast<double>(prompter->shown().size()) - static_cast<double>(iteration);
    frmviz.window().Release();
    toolkit::installPrompter(previous);
    setRecords(state);
}

// The subjects window open over the staff window on a teacher far down the table.
struct SubjectsOpen {
    store::Workspace ws;
    runtime::ProgramState programState;
    std::shared_ptr<toolkit::ScriptedPrompter> prompter = std::make_shared<toolkit::ScriptedPrompter>();
    std::shared_ptr<toolkit::Prompter> previous = toolkit::installPrompter(prompter);
    staff::Frmcad frmcad{ws, programState};
    subjects::Frmtant frmtant{ws, programState};

    SubjectsOpen()
    {
        ws.SET(store::setting::DELETED, true);
        frmcad.build();
        frmcad.window().Show();
        frmcad.window().control("brnume").SetValue(teacherRecord(kTeachers / 2));
        frmtant.build();
        frmtant.window().Show();
    }
    ~SubjectsOpen()
    {
        frmtant.IESID();
        // The deletes are left marked: the close of the staff window packs only where it is timed.
        programState.ASTERS = false;
        frmcad.window().Release();
        toolkit::installPrompter(previous);
    }
    void add()
    {
        frmtant.window().control("CBODIS").SetValue(6);
        frmtant.window().control("TXTNRORE").SetValue(2.0);
        frmtant.window().control("TXTCLASA").SetValue("8C");
        frmtant.SAVET();
        repaint();
    }
    void repaint() { tableOf(frmtant.window(), "BRDIS")->viewport()->repaint(); }
    int rows() { return tableOf(frmtant.window(), "BRDIS")->model()->rowCount(); }
};

void subjectAdd(benchmark::State& state)
{
    SubjectsOpen open;
    for (auto _ : state) open.add();
    state.counters["subject rows"] = open.rows();
    setRecords(state);
}

void subjectDelete(benchmark::State& state)
{
    SubjectsOpen open;
    for (auto _ : state) {
        state.PauseTiming();
        open.add();
        open.prompter->answerYesNo(true);
        state.ResumeTiming();
        open.frmtant.DELETET();
        open.repaint();
    }
    state.counters["subject rows"] = open.rows();
    setRecords(state);
}

// The hours of the first subject edited in place, the teacher's total with them.
void subjectEdit(benchmark::State& state)
{
    SubjectsOpen open;
    QAbstractItemModel* model = tableOf(open.frmtant.window(), "BRDIS")->model();
    long iteration = 0;
    bool written = true;
    for (auto _ : state) {
        written = model->setData(model->index(0, 1), QString::number(1 + iteration++ % 5), Qt::EditRole) && written;
        open.repaint();
    }
    state.counters["written"] = written ? 1 : 0;
    setRecords(state);
}

// The staff window closed after `before` ran in it (not timed).
void staffClose(benchmark::State& state, const std::function<void(staff::Frmcad&, toolkit::ScriptedPrompter&)>& before)
{
    auto prompter = std::make_shared<toolkit::ScriptedPrompter>();
    auto previous = toolkit::installPrompter(prompter);
    store::Workspace ws;
    ws.SET(store::setting::DELETED, true);
    for (auto _ : state) {
        state.PauseTiming();
        runtime::ProgramState programState;
        auto frmcad = std::make_unique<staff::Frmcad>(ws, programState);
        frmcad->build();
        frmcad->window().Show();
        before(*frmcad, *prompter);
        state.ResumeTiming();
        frmcad->window().Release();
        state.PauseTiming();
        frmcad.reset();
        settle();
        state.ResumeTiming();
    }
    toolkit::installPrompter(previous);
    setRecords(state);
}

// A teacher with his subjects deleted: both tables packed.
void staffClosePack(benchmark::State& state)
{
    staffClose(state, [](staff::Frmcad& frmcad, toolkit::ScriptedPrompter& prompter) {
        prompter.answerYesNo(true);
        frmcad.DEL();
    });
}

// Adaugare then Abandon: the blank teacher deleted, the subjects untouched.
void staffCloseAbandon(benchmark::State& state)
{
    staffClose(state, [](staff::Frmcad& frmcad, toolkit::ScriptedPrompter&) {
        frmcad.NEW();
        frmcad.CANCEL();
    });
}

// Nothing changed.
void staffCloseUnchanged(benchmark::State& state)
{
    staffClose(state, [](staff::Frmcad&, toolkit::ScriptedPrompter&) {});
}

// The floor of a search or a check on the teachers: their table's bytes read once.
void readTeacherBytes(benchmark::State& state)
{
    std::vector<char> block(1 << 20);
    for (auto _ : state) {
        std::FILE* in = std::fopen("cadre.dbf", "rb");
        std::size_t total = 0;
        for (std::size_t got; (got = std::fread(block.data(), 1, block.size(), in)) > 0;) total += got;
        std::fclose(in);
        benchmark::DoNotOptimize(total);
    }
    setRecords(state);
}

// The staff window's Cautare of names near the end of the name order (the
// surname STAN and the given name MIHAI come last), the list repainted.
void staffSearch(benchmark::State& state)
{
    auto prompter = std::make_shared<toolkit::ScriptedPrompter>();
    auto previous = toolkit::installPrompter(prompter);
    {
        StaffOpen staff;
        QTableView* list = tableOf(staff.frmcad.window(), "brnume");
        const char* const names[] = {"stan mihai 9", "STAN MIHAI 1", "zz"};
        long iteration = 0;
        for (auto _ : state) {
            prompter->answerInput(names[iteration++ % 3]);
            staff.frmcad.CAUTA();
            list->viewport()->repaint();
        }
        state.counters["not found"] = static_cast<double>(prompter->shown().size()) - static_cast<double>(iteration);
    }
    toolkit::installPrompter(previous);
    setRecords(state);
}

// The code check on leaving the school box or the code box while adding a
// teacher: the code typed is that of the teacher last in name order, the
// school another one, so nothing is found and no message stops the loop.
// Once after the timing, at his own school, the check must warn.
void staffCheck(benchmark::State& state, const char* box)
{
    auto prompter = std::make_shared<toolkit::ScriptedPrompter>();
    auto previous = toolkit::installPrompter(prompter);
    {
        StaffOpen staff;
        auto& [ws, programState, frmcad] = staff;
        ws.DBSELECTAREA("cadre");
        ws.DBGOBOTTOM();
        const std::string code = runtime::textOf(ws.FIELDGET("CNP"));
        const long ownPlace = static_cast<long>(runtime::numberOf(ws.FIELDGET("CODSC"))) - 1000 + 1;
        frmcad.NEW();
        toolkit::Window& window = frmcad.window();
        window.control("CboRetea").SetValue(ownPlace == 1 ? 2 : 1);
        window.control("Txtcnp").SetValue(code);
        QWidget* left = window.control(box).entry()->widget;
        QWidget* next = window.control("Txtnume").entry()->widget;
        QApplication::setActiveWindow(left->window());
        for (auto _ : state) {
            left->setFocus();
            next->setFocus();  // the box loses the focus: the check runs
        }
        const std::size_t before = prompter->shown().size();
        window.control("CboRetea").SetValue(ownPlace);
        left->setFocus();
        next->setFocus();
        state.counters["warned at his school"] = static_cast<double>(prompter->shown().size() - before);
        frmcad.CANCEL();
        programState.ASTERS = false;  // the blank teacher stays marked: the close packs only where it is timed
    }
    toolkit::installPrompter(previous);
    setRecords(state);
}

void staffCheckSchool(benchmark::State& state) { staffCheck(state, "CboRetea"); }
void staffCheckCode(benchmark::State& state) { staffCheck(state, "Txtcnp"); }

// Statistici opened on the register: the register read, the figures counted,
// every chart drawn, the window painted.
void statisticsOpen(benchmark::State& state)
{
    toolkit::QtPrintSurface surface;
    opening(state, [&surface](store::Workspace& ws, benchmark::State&) {
        statistics::Frmstat frmstat(ws, surface);
        frmstat.build();
        frmstat.window().Show();
        frmstat.window().control("Graf1").entry()->widget->window()->repaint();
        frmstat.window().Release();
    });
}

// The part of it that reads the register.
void statisticsRead(benchmark::State& state)
{
    store::Workspace ws;
    ws.SET(store::setting::DELETED, true);
    for (auto _ : state) {
        statistics::Register reg;
        statistics::readRegister(ws, reg);
        benchmark::DoNotOptimize(reg.teachers.size());
    }
    setRecords(state);
}

// The part that counts the figures of the whole network.
void statisticsCount(benchmark::State& state)
{
    store::Workspace ws;
    ws.SET(store::setting::DELETED, true);
    statistics::Register reg;
    statistics::readRegister(ws, reg);
    for (auto _ : state) {
        statistics::Figures figures = statistics::countFigures(reg, std::nullopt, runtime::Date{2024, 9, 1});
        benchmark::DoNotOptimize(figures.schools.size());
    }
    setRecords(state);
}

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Every window open on the register written by --prepare: the staff window
// with the subjects window over it, then the viewer; the peak memory.
int reportMemory()
{
    const long before = peakKilobytes();
    {
        SubjectsOpen open;
        open.add();
    }
    {
        store::Workspace ws;
        ws.SET(store::setting::DELETED, true);
        viewer::Frmviz frmviz(ws);
        frmviz.build();
        frmviz.window().Show();
        press(tableOf(frmviz.window(), "BrCadre"), Qt::Key_End, Qt::ControlModifier);
        frmviz.window().Release();
    }
    const long after = peakKilobytes();
    std::printf("windows on %ld teachers and %ld subjects: peak memory before %ld KB, after %ld KB "
                "(target under 100 MB)\n",
                kTeachers, kSubjects, before, after);
    return after < 100 * 1024 || smoke() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    takeSmokeFlag(argc, argv);
    if (smoke()) {
        kTeachers = 12;
        kSubjects = 60;
    }
    const stdfs::path folder = workFolder("tarvelis-windows-bench");
    stdfs::create_directories(folder);
    stdfs::current_path(folder);
    runtime::installFailureHandler([](const runtime::Error& e) -> runtime::Reply {
        std::fprintf(stderr, "failure %d %s %s\n", e.genCode, e.operation.c_str(), e.fileName.c_str());
        std::abort();
    });
    toolkit::Application application(argc, argv);
    toolkit::SetBrowseSync(true);
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--memory") {
        const int status = reportMemory();
        std::error_code ignored;
        stdfs::remove_all(folder, ignored);
        return status;
    }
    writeRegister();
    if (mode == "--prepare") return 0;

    benchmark::Initialize(&argc, argv);
    const auto add = [](const char* name, void (*run)(benchmark::State&)) {
        const auto runAndSettle = [run](benchmark::State& state) {
            run(state);
            settle();
        };
        timed(benchmark::RegisterBenchmark(name, runAndSettle)->Arg(kSubjects)->Unit(benchmark::kMillisecond), 0.5);
    };
    add("viewer-select/ours", viewerSelect);
    add("viewer-select/bytes", readSubjectBytes);
    add("viewer-end-home/ours", viewerEndHome);
    add("viewer-end-home/bytes", readSubjectBytes);
    add("subjects-totals/ours", subjectsTotals);
    add("subjects-totals/bytes", readSubjectBytes);
    add("viewer-open/ours", viewerOpen);
    add("viewer-open/bytes", readSubjectBytes);
    add("staff-subjects-open/ours", staffAndSubjectsOpen);
    add("staff-subjects-open/bytes", readSubjectBytes);
    add("staff-open/ours", staffOpen);
    add("staff-open/bytes", readSubjectBytes);
    add("staff-pgdn/ours", staffPageDown);
    add("staff-pgdn/bytes", readSubjectBytes);
    add("staff-click/ours", staffClick);
    add("staff-click/bytes", readSubjectBytes);
    add("viewer-search/ours", viewerSearch);
    add("viewer-search/bytes", readSubjectBytes);
    add("subject-add/ours", subjectAdd);
    add("subject-add/bytes", readSubjectBytes);
    add("subject-delete/ours", subjectDelete);
    add("subject-delete/bytes", readSubjectBytes);
    add("subject-edit/ours", subjectEdit);
    add("subject-edit/bytes", readSubjectBytes);
    add("staff-search/ours", staffSearch);
    add("staff-search/cadre-bytes", readTeacherBytes);
    add("staff-check-school/ours", staffCheckSchool);
    add("staff-check-school/cadre-bytes", readTeacherBytes);
    add("staff-check-code/ours", staffCheckCode);
    add("staff-check-code/cadre-bytes", readTeacherBytes);
    add("staff-close/ours", staffCloseUnchanged);
    add("staff-close/cadre-bytes", readTeacherBytes);
    add("staff-close-abandon/ours", staffCloseAbandon);
    add("staff-close-abandon/bytes", readSubjectBytes);
    add("staff-close-pack/ours", staffClosePack);
    add("staff-close-pack/bytes", readSubjectBytes);
    add("statistics-open/ours", statisticsOpen);
    add("statistics-open/bytes", readSubjectBytes);
    add("statistics-read/ours", statisticsRead);
    add("statistics-read/bytes", readSubjectBytes);
    add("statistics-count/ours", statisticsCount);
    add("statistics-count/bytes", readSubjectBytes);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const bool met = reporter.printTable({
        {"viewer-select", "bytes", 3},
        {"viewer-end-home", "bytes", 3},
        {"subjects-totals", "bytes", 3},
        {"viewer-open", "bytes", 0},
        {"staff-subjects-open", "bytes", 0},
        {"staff-open", "bytes", 1},
        {"staff-pgdn", "bytes", 1},
        {"staff-click", "bytes", 1},
        {"viewer-search", "bytes", 1},
        {"subject-add", "bytes", 1},
        {"subject-delete", "bytes", 1},
        {"subject-edit", "bytes", 1},
        // Under one read of the teachers' table and under 0.1 s: no walk of the table.
        {"staff-search", "cadre-bytes", 1, false, {}, false, 100},
        {"staff-check-school", "cadre-bytes", 1, false, {}, false, 100},
        {"staff-check-code", "cadre-bytes", 1, false, {}, false, 100},
        // An unchanged register closes at once: nothing packed.
        {"staff-close", "cadre-bytes", 1, true, {}, false, 100},
        {"staff-close-abandon", "bytes", 0, true},
        {"staff-close-pack", "bytes", 0, true},
        // Statistici on the whole register, and the parts of it: the reading and the count.
        {"statistics-open", "bytes", 0, true, {}, false, 500},
        {"statistics-read", "bytes", 0},
        {"statistics-count", "bytes", 0},
    });
    benchmark::Shutdown();
    if (smoke()) reportMemory();  // the memory report's path, on the small register
    std::error_code ignored;
    stdfs::remove_all(folder, ignored);
    return exitStatus(met);
}
