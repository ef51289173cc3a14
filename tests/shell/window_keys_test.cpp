// Every window of the program on the demo register, driven by keys: each
// command of a window or a menu has an Alt letter of its own, and Escape
// closes every window that has an Iesire or a Renunta.
#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "every_window.h"
#include "letter_check.h"
#include "shell/principal.h"

namespace {

using Captions = std::set<std::string>;

class WindowKeys : public windowtest::EveryWindowTest {
protected:
    // Runs `inside` on each window of the program while it is shown, the
    // main window, the subjects window and the history (from the staff window)
    // among them.
    void onEveryWindow(const std::function<void(const std::string& name, QWidget* top)>& inside)
    {
        shell::Principal principal(ws, {}, {});
        principal.window().Show();
        inside("Principal", widget(principal.window()));
        for (const Opening& opening : openings()) {
            SCOPED_TRACE(opening.window);
            EXPECT_TRUE(whileShown(opening.open, opening.window, [&] {
                inside(opening.window, widget(toolkit::window(opening.window)));
                if (opening.window != "Frmcad") return;
                EXPECT_TRUE(whileShown([] { click("Frmcad", "Adauga Discipline"); }, "frmTant",
                                       [&] { inside("frmTant", widget(toolkit::window("frmTant"))); }));
                EXPECT_TRUE(whileShown([] { click("Frmcad", "Istoric"); }, "frmIstoric",
                                       [&] { inside("frmIstoric", widget(toolkit::window("frmIstoric"))); }));
            })) << opening.window << " was not shown";
        }
        principal.window().Release();
    }
};

// The captions with their letters, as each window shows them. Letters moved so
// that none is given twice: the staff window's Stergere (S, also Salveaza) to E,
// Adauga Discipline (A, also Adaugare) to D, Abandon (A) to B; Statistici's
// Toata reteaua (T, also Tiparire) to R; the Program menu's Exit (E, also
// Exportare Excel) to X. Letters given where there were none: the subjects
// window's toolbar (its Stergere E, as in the staff window), the viewer's,
// Creare fisier's buttons, and Program's Importare Cadre, Importare Discipline
// and Versiunea.
const std::map<std::string, Captions> kLetters = {
    {"Principal", {"&Program", "&Listare", "&Inspectorat", "&Utilitare"}},
    {"&Program",
     {"&Initializare", "&Actualizare", "&Vizualizare", "Importare &Cadre", "Importare &Discipline",
      "&Exportare Excel", "&Restaurare copie", "Ar&hivare istoric", "Ver&siunea", "E&xit"}},
    {"&Listare",
     {"Lista cadrelor si a &disciplinelor predate", "Lista cadrelor si a &numarului de ore",
      "&Verificarea registrului", "Istoric &modificari", "Istoric modificari in &Excel", "&Statistici"}},
    {"&Inspectorat", {"&Creare fisier pentru inspectorat", "&Preluare fisiere de la scoli"}},
    {"&Utilitare", {"&Calculator", "&Explorer"}},
    {"frminit", {}},
    {"Frmcad",
     {"&Adaugare", "&Modificare", "St&ergere", "&Cautare", "&Tiparire", "&Iesire", "Ist&oric",
      "A&dauga Discipline", "&Salveaza", "A&bandon"}},
    {"frmTant", {"&Adaugare", "St&ergere", "&Tiparire", "&Iesire"}},
    {"frmIstoric", {"&Tiparire", "&Iesire"}},
    {"frmViz", {"&Cautare", "&Tiparire", "&Iesire"}},
    {"frmCopii", {"&Restaurare", "&Iesire"}},
    {"frmFisier", {"&Ok", "&Iesire"}},
    {"frmPreluare",
     {"&Adauga set", "&Elimina set", "Alt &set", "&Preluare", "&Tiparire", "&Iesire",
      "Scolile din afara retelei se adauga in &retea"}},
    {"frmStat", {"Toata &reteaua", "&Tiparire", "Salvare P&NG", "Salvare P&DF", "&Iesire"}},
};

TEST_F(WindowKeys, EachCommandOfAWindowOrAMenuHasALetterOfItsOwn)
{
    std::set<std::string> seen;
    onEveryWindow([&](const std::string& name, QWidget* top) {
        windowtest::expectLettersOfTheirOwn(top, name);
        for (const auto& [where, letters] : windowtest::lettersOf(top)) {
            const std::string key = where.empty() ? name : where;
            Captions captions;
            for (const auto& [letter, shown] : letters) captions.insert(shown.begin(), shown.end());
            const auto expected = kLetters.find(key);
            ASSERT_NE(expected, kLetters.end()) << key;
            EXPECT_EQ(captions, expected->second) << key;
            seen.insert(key);
        }
    });
    for (const auto& [key, captions] : kLetters) {
        if (captions.empty()) continue;
        EXPECT_TRUE(seen.count(key)) << key << " was not looked at";
    }
}

// Escape sent where the focus is, as the user presses it.
void pressEscape(QWidget* top)
{
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus && focus->window() == top ? focus : top, Qt::Key_Escape);
}

TEST_F(WindowKeys, EscapeClosesEveryWindowThatHasAnIesireOrRenuntaButNotTheMainWindow)
{
    std::vector<std::string> closed;
    onEveryWindow([&](const std::string& name, QWidget* top) {
        if (name == "Frmcad") return;  // after the subjects window, below
        QApplication::setActiveWindow(top);
        pressEscape(top);
        if (!toolkit::windowExists(name)) closed.push_back(name);
    });
    const std::vector<std::string> expected = {"frminit", "frmTant", "frmIstoric", "frmViz", "frmCopii",
                                               "frmFisier", "frmPreluare", "frmStat"};
    EXPECT_EQ(closed, expected);

    EXPECT_TRUE(whileShown(openings()[1].open, "Frmcad", [] {
        QWidget* top = widget(toolkit::window("Frmcad"));
        QApplication::setActiveWindow(top);
        pressEscape(top);
        EXPECT_FALSE(toolkit::windowExists("Frmcad"));
    }));
}

}  // namespace
