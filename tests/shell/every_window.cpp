/*
 * Runs each of the program's modal windows from a test on a demo register. SetUp builds that
 * register in the test folder, openings lists each window's opening command, and click presses a
 * button by its caption. whileShown arms a polling timer before calling the blocking open, so the
 * poll runs inside the window's own event loop. The poll waits until the named window exists and
 * is visible, runs the caller's code, then releases the window so open can return.
 */
#include "every_window.h"

#include <QAbstractButton>
#include <QTimer>

#include <filesystem>
#include <memory>

#include "exchange/frmcopii.h"
#include "exchange/frmfisier.h"
#include "exchange/frmpreluare.h"
#include "network/frminit.h"
#include "shell/run_settings.h"
#include "staff/frmcad.h"
#include "statistics/frmstat.h"
#include "subjects/frmtant.h"
#include "tools/workdir.h"
#include "viewer/frmviz.h"

namespace windowtest {

namespace fs = std::filesystem;

void EveryWindowTest::SetUp()
{
    WindowTestBase::SetUp();
    tools::WorkdirOptions options;
    options.data = TARVELIS_DATA_DIR;
    options.out = folder;
    options.demo = true;
    options.supplied = fs::path(TARVELIS_SUPPLIED_DIR);
    // A fixed date makes the built register the same on every run.
    options.date = runtime::Date{2026, 9, 1};
    tools::buildWorkdir(options);
    shell::applyRunSettings(ws);
    fs::create_directories(folder / "Copii");
    // The copy's name carries a date and a time, matching the dated form the restore window lists.
    fs::copy_file(folder / "cadre.dbf", folder / "Copii" / "cadre-2026-09-01-0800.dbf");
}

std::vector<EveryWindowTest::Opening> EveryWindowTest::openings()
{
    // Discards printed text, so none of these commands leaves a printout.
    const runtime::PrintReport noPrint = [](const std::string&) {};
    return {
        {"frminit", [this] { network::INITIALIZARE(ws); }},
        {"Frmcad",
         [this, noPrint] {
             // The staff command gets a callback that opens the subjects window; both get the same
             // discarding printer.
             staff::CADRE(ws, state, [this, noPrint] { subjects::DISCIPLINE(ws, state, noPrint); }, noPrint);
         }},
        {"frmViz", [this, noPrint] { viewer::VIZUALIZARE(ws, noPrint); }},
        {"frmCopii", [this] { exchange::RESTAURARE(ws); }},
        {"frmFisier", [this] { exchange::FISIER(ws); }},
        {"frmPreluare", [this, noPrint] { exchange::PRELUARE(ws, noPrint); }},
        {"frmStat", [this] { statistics::STATISTICI(ws, surface); }},
    };
}

bool EveryWindowTest::whileShown(const std::function<void()>& open, const std::string& name,
                                 const std::function<void()>& inside)
{
    // waiting and poll are shared so the timer's copies outlive this call. poll holds itself so it
    // can re-arm. Clearing waiting and resetting the function after open returns stops a pending
    // poll and breaks that self-reference.
    auto waiting = std::make_shared<bool>(true);
    bool seen = false;
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [waiting, poll, &seen, name, inside] {
        if (!*waiting) return;
        // Until the window exists and is visible, the poll re-arms every 10 ms. If open returns
        // first, seen stays false.
        if (!toolkit::windowExists(name) || !toolkit::window(name).visible()) {
            QTimer::singleShot(10, *poll);
            return;
        }
        *waiting = false;
        seen = true;
        if (inside) inside();
        // inside may have closed the window already, so Release is skipped when it no longer
        // exists.
        if (toolkit::windowExists(name)) toolkit::window(name).Release();
    };
    QTimer::singleShot(0, *poll);
    open();
    *waiting = false;
    *poll = nullptr;
    return seen;
}

void EveryWindowTest::click(const std::string& window, const QString& caption)
{
    // Ampersands are dropped before comparing because they mark accelerator keys in Qt captions.
    // The first matching button is clicked; no match adds a failure but lets the test go on.
    for (QAbstractButton* button : widget(toolkit::window(window))->findChildren<QAbstractButton*>())
        if (button->text().remove('&') == caption) {
            button->click();
            return;
        }
    ADD_FAILURE() << window << " has no button " << caption.toStdString();
}

}  // namespace windowtest
