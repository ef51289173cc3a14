// Every window of the program on the demo register, opened as the program
// opens it: no label, button, check box, frame title or list column shows its
// text cut at the program's fonts, no label runs into a neighbour, no list
// needs a horizontal scroll bar, and every box the windows show fits its title.
// Each window is kept as a picture in the test output folder for a look.
#include <QApplication>
#include <QFontMetrics>
#include <QInputDialog>
#include <QMessageBox>
#include <QTableView>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "caption_check.h"
#include "every_window.h"
#include "shell/principal.h"
#include "staff/cnp_question.h"
#include "statistics/verificare.h"
#include "store/history.h"
#include "toolkit/dialog_boxes.h"
#include "viewer/frmviz.h"

namespace {

namespace fs = std::filesystem;

// The rows of the staff form have no room for these drop-down lists' longest
// items while closed (each is as wide as its row allows, and its open list
// shows them whole); they wait for a new layout of the form.
const std::set<std::string> kCutClosedInTheStaffForm = {
    "QComboBox \"ROMANO-CATOLIC\"",
    "QComboBox \"EDUCATIE PROGRESIVA\"",
    "QComboBox \"PROFESOR INVATAMANT PRESCOLAR LIMBA MAGHIARA\"",
    "QComboBox \"DEGREVARE 1/4 NORMA\"",
};

// A cut text without its figures, which differ a pixel or two between fonts.
std::string whatIsCut(const std::string& text) { return text.substr(0, text.find(" needs ")); }

class WindowTexts : public windowtest::EveryWindowTest {
protected:
    // Keeps a picture of the window and checks its texts.
    void look(QWidget* top, const std::string& name)
    {
        QApplication::processEvents();
        const fs::path picture = fs::path(TARVELIS_TEST_OUTPUT_DIR) / (name + ".png");
        top->grab().save(QString::fromStdString(picture.string()));
        if (name != "Frmcad") {
            windowtest::expectEveryTextWhole(top, name);
            return;
        }
        std::set<std::string> cut;
        for (const std::string& text : windowtest::cutTexts(top)) {
            if (!kCutClosedInTheStaffForm.count(whatIsCut(text))) ADD_FAILURE() << name << ": " << text;
            cut.insert(whatIsCut(text));
        }
#ifndef Q_OS_WIN  // Windows' fonts leave the longest a few pixels to spare
        for (const std::string& text : kCutClosedInTheStaffForm)
            EXPECT_TRUE(cut.count(text)) << "no longer cut: " << text;
#endif
    }

    // Two changes of the teacher the staff window has selected, their values as
    // long as the register's fields hold.
    void addHistoryOfTheSelectedTeacher()
    {
        const auto change = [this](const char* operation, const char* field, const std::string& before,
                                   const std::string& after) {
            return store::HistoryEntry{.operation = operation, .cnp = state.VCNP.value_or(""),
                                       .codsc = state.VCODSC.value_or(0), .nume = state.VNUME.value_or(""),
                                       .table = "cadre", .field = field, .before = before, .after = after};
        };
        store::Workspace::Change step(ws);
        ASSERT_TRUE(store::appendHistory(
            ws,
            {change("Salveaza", "ADRESA", "STR. MIHAIL KOGALNICEANU NR. 112, BL. C4, SC. B, AP. 27, VALDORA",
                    "STR. BULEVARDUL REVOLUTIEI DIN DECEMBRIE 1989 NR. 7, VALDORA"),
             change("Adaugare disciplina", "TOTALORE", "18.00", "22.00")},
            {{2026, 9, 1}, {10, 30, 0}}));
        ASSERT_TRUE(step.commit());
    }

    // Runs `open`, which shows the window `name` modally as the program does;
    // when it shows, looks at it, runs `inside` and releases it.
    void lookAtModal(const std::function<void()>& open, const std::string& name,
                     const std::function<void()>& inside = {})
    {
        const bool seen = whileShown(open, name, [this, name, inside] {
            look(widget(toolkit::window(name)), name);
            if (inside) inside();
        });
        EXPECT_TRUE(seen) << name << " was not shown";
    }
};

TEST_F(WindowTexts, EveryWindowShowsEachTextWholeAndEveryListWithoutAHorizontalScrollBar)
{
    shell::Principal principal(ws, {}, {"Ana Pop", "0256 123 456", "ana.pop@example.org"});
    principal.window().Show();
    look(widget(principal.window()), "Principal");

    // What each window shows besides its first look.
    const std::map<std::string, std::function<void()>> inside = {
        {"Frmcad",
         [this] {
             toolkit::control("Frmcad", "Pfrcad").SetValue(2);
             look(widget(toolkit::window("Frmcad")), "Frmcad-2");
             toolkit::control("Frmcad", "Pfrcad").SetValue(1);
             click("Frmcad", "Cautare");
             lookAtModal([] { click("Frmcad", "Adauga Discipline"); }, "frmTant");
             // The selected teacher's history: first he has none, then two changes.
             EXPECT_TRUE(whileShown([] { click("Frmcad", "Istoric"); }, "frmIstoric",
                                    [this] { look(widget(toolkit::window("frmIstoric")), "frmIstoric-none"); }));
             addHistoryOfTheSelectedTeacher();
             lookAtModal([] { click("Frmcad", "Istoric"); }, "frmIstoric");
         }},
        {"frmViz",
         [this] {
             // Each teacher in turn: his school's name and his totals show whole.
             auto* teachers = qobject_cast<QTableView*>(widget(toolkit::control("frmViz", "BrCadre")));
             ASSERT_NE(teachers, nullptr);
             for (int row = 0; row < teachers->model()->rowCount(); ++row) {
                 teachers->selectRow(row);
                 SCOPED_TRACE(teachers->model()->index(row, 0).data().toString().toStdString());
                 windowtest::expectEveryTextWhole(widget(toolkit::window("frmViz")), "frmViz");
             }
             click("frmViz", "Cautare");
         }},
    };
    for (const Opening& opening : openings()) {
        SCOPED_TRACE(opening.window);
        const auto more = inside.find(opening.window);
        lookAtModal(opening.open, opening.window, more != inside.end() ? more->second : std::function<void()>());
    }
    principal.window().Release();
}

TEST_F(WindowTexts, EveryBoxTheWindowsAskWithFitsItsTitleAndShowsItsTextWhole)
{
    // The boxes are asked through the scripted prompter; each is then built as
    // the program's prompter builds it.
    staff::keepPersonalCode("1234567890123");
    statistics::VERIFICARE(ws, [](const std::string&) {});
    lookAtModal([this] { viewer::VIZUALIZARE(ws, [](const std::string&) {}); }, "frmViz",
                [] { click("frmViz", "Cautare"); });
    failures.clear();

    ASSERT_GE(prompter->shown().size(), 3u);
    int k = 0;
    for (const auto& shown : prompter->shown()) {
        SCOPED_TRACE(shown.what + " " + shown.title);
        std::unique_ptr<QDialog> box;
        if (shown.what == "InputBox")
            box = toolkit::detail::inputBoxFor(shown.text, shown.title, nullptr);
        else if (shown.what == "MsgYesNo" || shown.what == "MsgNoYes")
            box = toolkit::detail::messageBoxFor(toolkit::BoxKind::NoYes, shown.text, shown.title, nullptr);
        else if (shown.what == "MsgInfo" || shown.what == "MsgStop" || shown.what == "MsgBox")
            box = toolkit::detail::messageBoxFor(toolkit::BoxKind::Info, shown.text, shown.title, nullptr);
        if (!box) continue;
        box->show();
        look(box.get(), "box" + std::to_string(++k));
        // The system draws the title beside the window's icon and its buttons.
        QFont titleFont = QApplication::font();
        titleFont.setBold(true);
        const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(box->windowTitle());
        EXPECT_GE(box->width(), titleWidth + 120) << box->windowTitle().toStdString();
        box->close();
    }
}

}  // namespace
