// Every window of the program on the demo register, opened as the program
// opens it: no label, button, check box, frame title or list column shows its
// text cut at the program's fonts, no label runs into a neighbour, no list
// needs a horizontal scroll bar, and every box the windows show fits its title.
// Each window is kept as a picture in the test output folder for a look.
#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QInputDialog>
#include <QMessageBox>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "caption_check.h"
#include "exchange/frmcopii.h"
#include "exchange/frmfisier.h"
#include "exchange/frmpreluare.h"
#include "network/frminit.h"
#include "runtime/program_state.h"
#include "shell/principal.h"
#include "shell/run_settings.h"
#include "staff/cnp_question.h"
#include "staff/frmcad.h"
#include "statistics/frmstat.h"
#include "statistics/verificare.h"
#include "subjects/frmtant.h"
#include "toolkit/dialog_boxes.h"
#include "toolkit/print_surface_qt.h"
#include "tools/workdir.h"
#include "viewer/frmviz.h"
#include "window_test_base.h"

namespace {

namespace fs = std::filesystem;

class WindowTexts : public windowtest::WindowTestBase {
protected:
    void SetUp() override
    {
        WindowTestBase::SetUp();
        tools::WorkdirOptions options;
        options.data = TARVELIS_DATA_DIR;
        options.out = folder;
        options.demo = true;
        options.supplied = fs::path(TARVELIS_SUPPLIED_DIR);
        options.date = runtime::Date{2026, 9, 1};
        tools::buildWorkdir(options);
        shell::applyRunSettings(ws);
        // One dated copy, so that the restore window lists something.
        fs::create_directories(folder / "Copii");
        fs::copy_file(folder / "cadre.dbf", folder / "Copii" / "cadre-2026-09-01-0800.dbf");
    }

    // Keeps a picture of the window and checks its texts.
    void look(QWidget* top, const std::string& name)
    {
        QApplication::processEvents();
        const fs::path picture = fs::path(TARVELIS_TEST_OUTPUT_DIR) / (name + ".png");
        top->grab().save(QString::fromStdString(picture.string()));
        windowtest::expectEveryTextWhole(top, name);
    }

    // Runs `open`, which shows the window `name` modally as the program does;
    // when it shows, looks at it, runs `inside` and releases it.
    void lookAtModal(const std::function<void()>& open, const std::string& name,
                     const std::function<void()>& inside = {})
    {
        auto waiting = std::make_shared<bool>(true);
        bool seen = false;
        auto poll = std::make_shared<std::function<void()>>();
        *poll = [this, waiting, poll, &seen, name, inside] {
            if (!*waiting) return;
            if (!toolkit::windowExists(name) || !toolkit::window(name).visible()) {
                QTimer::singleShot(10, *poll);
                return;
            }
            *waiting = false;
            seen = true;
            look(widget(toolkit::window(name)), name);
            if (inside) inside();
            toolkit::window(name).Release();
        };
        QTimer::singleShot(0, *poll);
        open();
        *waiting = false;
        EXPECT_TRUE(seen) << name << " was not shown";
        *poll = nullptr;
    }

    // Clicks the button or tool button of `window` that shows `caption`.
    static void click(const std::string& window, const QString& caption)
    {
        for (QAbstractButton* button : widget(toolkit::window(window))->findChildren<QAbstractButton*>())
            if (button->text().remove('&') == caption) {
                button->click();
                return;
            }
        ADD_FAILURE() << window << " has no button " << caption.toStdString();
    }

    runtime::ProgramState state;
    toolkit::QtPrintSurface surface;
};

TEST_F(WindowTexts, EveryWindowShowsEachTextWholeAndEveryListWithoutAHorizontalScrollBar)
{
    shell::Principal principal(ws, {}, {"Ana Pop", "0256 123 456", "ana.pop@example.org"});
    principal.window().Show();
    look(widget(principal.window()), "Principal");

    struct Case {
        const char* window;
        std::function<void()> open;
        std::function<void()> inside;
    };
    const runtime::PrintReport noPrint = [](const std::string&) {};
    const std::vector<Case> cases = {
        {"frminit", [this] { network::INITIALIZARE(ws); }, {}},
        {"Frmcad",
         [this, noPrint] {
             staff::CADRE(ws, state, [this, noPrint] { subjects::DISCIPLINE(ws, state, noPrint); }, noPrint);
         },
         [this] {
             toolkit::control("Frmcad", "Pfrcad").SetValue(2);
             look(widget(toolkit::window("Frmcad")), "Frmcad-2");
             toolkit::control("Frmcad", "Pfrcad").SetValue(1);
             click("Frmcad", "Cautare");
             lookAtModal([] { click("Frmcad", "Adauga Discipline"); }, "frmTant");
         }},
        {"frmViz", [this, noPrint] { viewer::VIZUALIZARE(ws, noPrint); },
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
        {"frmCopii", [this] { exchange::RESTAURARE(ws); }, {}},
        {"frmFisier", [this] { exchange::FISIER(ws); }, {}},
        {"frmPreluare", [this, noPrint] { exchange::PRELUARE(ws, noPrint); }, {}},
        {"frmStat", [this] { statistics::STATISTICI(ws, surface); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        lookAtModal(c.open, c.window, c.inside);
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
