// The staff window as declared: its controls, the form of the first teacher,
// the two modes, the keys, closing, and the tables it packs.
#include <QAbstractButton>
#include <QApplication>
#include <QScreen>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <iterator>

#include "staff_fixture.h"
#include "toolkit/settings.h"

namespace {

using namespace stafftest;

class StaffWindow : public StaffTest {};

struct Placed {
    const char* name;
    QRect rect;
    int fontSize;  // 0: not checked
};

// Positions from the tab control's corner; a drop-down list's height is the
// height with the list open, so only its top edge, left edge and width are compared.
const Placed kPage1[] = {
    {"Lbsc", {10, 37, 95, 25}, 8},        {"CboRetea", {110, 35, 300, 200}, 8},
    {"Lbavizc", {10, 64, 95, 25}, 8},     {"CboavizC", {110, 62, 100, 100}, 8},
    {"Lbaviza", {225, 64, 95, 25}, 8},    {"CboavizA", {310, 62, 100, 100}, 8},
    {"Lbprofil", {10, 87, 95, 25}, 8},    {"CboPost", {110, 87, 300, 200}, 8},
    {"Lbnume", {10, 112, 95, 25}, 8},     {"Txtnume", {110, 112, 300, 20}, 8},
    {"Lb", {10, 137, 95, 25}, 8},         {"Txtcnp", {110, 137, 110, 20}, 9},
    {"Lbnat", {225, 137, 95, 25}, 8},     {"Cbonat", {300, 137, 110, 100}, 8},
    {"Lbgrad", {10, 162, 95, 25}, 8},     {"CboGrad", {110, 162, 100, 100}, 8},
    {"Lbgr", {227, 162, 80, 18}, 8},      {"TxtAngr", {300, 162, 50, 20}, 9},
    {"Lbnivs", {10, 187, 95, 25}, 8},     {"Cbonivs", {110, 187, 180, 100}, 8},
    {"Lbinc", {10, 212, 95, 25}, 8},      {"Cboinc", {110, 212, 200, 100}, 8},
    {"Lbnrinc", {10, 237, 90, 25}, 8},    {"TxtNrinc", {110, 237, 300, 20}, 9},
    {"Lbnorma", {10, 262, 95, 25}, 8},    {"Txtnorma", {110, 262, 50, 20}, 9},
    {"LbCal", {10, 287, 200, 25}, 8},     {"CboCalif", {205, 287, 130, 100}, 8},
    {"Chkdi", {15, 330, 70, 25}, 9},      {"Lbdeg", {100, 335, 70, 25}, 8},
    {"Cbodeg", {150, 333, 100, 100}, 8},  {"Frame_1", {10, 315, 250, 50}, 8},
    {"Lbv", {275, 315, 70, 25}, 8},       {"TxtVech", {280, 333, 45, 20}, 9},
    {"TxtVechi", {330, 333, 45, 20}, 9},  {"TxtVechu", {380, 333, 45, 20}, 9},
    {"Lbvv", {285, 355, 160, 25}, 8},
};

const Placed kPage2[] = {
    {"LbSpp", {15, 27, 400, 18}, 8},      {"TxtSpp", {15, 45, 300, 20}, 8},
    {"LbAnSpp", {330, 45, 40, 25}, 8},    {"TxtAnspp", {365, 45, 50, 20}, 9},
    {"LbSpec", {15, 70, 400, 18}, 8},     {"TxtSpec", {15, 87, 300, 20}, 8},
    {"LbSpan", {330, 87, 40, 25}, 8},     {"TxtAnspec", {365, 87, 50, 20}, 9},
    {"Lblimb", {10, 113, 120, 25}, 8},    {"Txtlimbi", {135, 113, 280, 20}, 8},
    {"Lblocn", {10, 138, 95, 25}, 8},     {"Txtlocnast", {135, 138, 280, 20}, 8},
    {"Lbdom", {10, 163, 120, 25}, 8},     {"TxtDom", {135, 163, 280, 20}, 8},
    {"Lbtel", {10, 188, 80, 25}, 8},      {"Txttele", {135, 188, 150, 20}, 9},
    {"ChkCas", {236, 230, 70, 25}, 9},    {"Lbsot", {10, 260, 300, 25}, 8},
    {"TxtSot", {15, 278, 400, 20}, 8},    {"Lbcop", {10, 234, 150, 25}, 8},
    {"TxtCop", {155, 233, 50, 20}, 9},    {"LbObs", {10, 305, 400, 20}, 8},
    {"edObs", {10, 320, 415, 50}, 8},
};

const Placed kOutside[] = {
    {"brnume", {445, 40, 180, 380}, 8},
    {"BtDis", {460, 427, 150, 22}, 9},
    {"BtSave", {150, 427, 90, 22}, 9},
    {"BtCancel", {250, 427, 90, 22}, 9},
};

TEST_F(StaffWindow, EveryControlHasItsPlaceSizeAndFont)
{
    open();
    QWidget* top = widget(frmcad.window());
    EXPECT_EQ(top->windowTitle(), "Actualizarea cadrelor didactice.");
    EXPECT_EQ(top->frameGeometry().size(), QSize(640, 490));
    const QPoint offCentre = top->frameGeometry().center() - top->screen()->availableGeometry().center();
    EXPECT_LE(offCentre.manhattanLength(), 2);
    EXPECT_FALSE(top->windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(top->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(top->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(top->windowFlags() & Qt::WindowMaximizeButtonHint);

    auto* tabs = static_cast<QTabWidget*>(widget(control("Pfrcad")));
    EXPECT_EQ(tabs->geometry(), QRect(5, 40, 435, 380));
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), "Pagina 1");
    EXPECT_EQ(tabs->tabText(1), "Pagina 2");

    std::vector<Placed> onPages(std::begin(kPage1), std::end(kPage1));
    onPages.insert(onPages.end(), std::begin(kPage2), std::end(kPage2));
    {
        for (const Placed& p : onPages) {
            QWidget* w = widget(control(p.name));
            const QRect at(w->mapTo(tabs, QPoint(0, 0)), w->size());
            EXPECT_EQ(at.topLeft(), p.rect.topLeft()) << p.name;
            EXPECT_EQ(at.width(), p.rect.width()) << p.name;
            if (!qobject_cast<QComboBox*>(w)) {
                EXPECT_EQ(at.height(), p.rect.height()) << p.name;
            }
            EXPECT_EQ(w->font().pointSize(), p.fontSize) << p.name;
        }
    }
    for (const Placed& p : kOutside) {
        EXPECT_EQ(widget(control(p.name))->geometry(), p.rect) << p.name;
        EXPECT_EQ(widget(control(p.name))->font().pointSize(), p.fontSize) << p.name;
    }
    EXPECT_EQ(control("Lbvv").DisplayValue(), "Munca  Invatamant  Unitate");
    EXPECT_EQ(control("Frame_1").DisplayValue(), "Se completeaza pentru director");
    EXPECT_EQ(control("BtDis").DisplayValue(), "&Adauga Discipline");
    EXPECT_EQ(control("BtSave").DisplayValue(), "&Salveaza");
    EXPECT_EQ(control("BtCancel").DisplayValue(), "&Abandon");

    // Limits, and the two controls that are no tab stops.
    EXPECT_EQ(static_cast<QLineEdit*>(widget(control("Txtcnp")))->maxLength(), 13);
    for (const char* name : {"Txtnume", "TxtNrinc", "TxtSpp", "TxtSpec", "Txtlimbi", "Txtlocnast", "TxtDom",
                             "Txttele", "TxtSot"})
        EXPECT_EQ(static_cast<QLineEdit*>(widget(control(name)))->maxLength(), 255) << name;
    EXPECT_FALSE(widget(control("Chkdi"))->focusPolicy() & Qt::TabFocus);
    EXPECT_FALSE(widget(control("Cbodeg"))->focusPolicy() & Qt::TabFocus);
    EXPECT_TRUE(widget(control("ChkCas"))->focusPolicy() & Qt::TabFocus);

    auto* list = static_cast<QTableView*>(widget(control("brnume")));
    EXPECT_EQ(list->model()->headerData(0, Qt::Horizontal).toString(), "Numele si prenumele");
    EXPECT_EQ(list->model()->headerData(1, Qt::Horizontal).toString(), "Ore");
    EXPECT_EQ(list->columnWidth(0), 120);
    EXPECT_EQ(list->columnWidth(1), 40);
    EXPECT_EQ(list->toolTip(), "Dublu clic pe nume pentru adaugare discipline");
    EXPECT_EQ(list->model()->index(2, 1).data().toString(), "20.00");

    const char* const buttons[][2] = {{"btnew", "&Adaugare"},   {"Btedit", "&Modificare"}, {"Btsterge", "&Stergere"},
                                      {"Btcaut", "&Cautare"},   {"Btimprim", "&Tiparire"}, {"Btiesire", "&Iesire"}};
    int left = -1;
    for (const auto& [name, caption] : buttons) {
        auto* button = static_cast<QToolButton*>(widget(control(name)));
        EXPECT_EQ(button->text(), caption);
        EXPECT_FALSE(button->icon().isNull()) << name;
        EXPECT_EQ(button->iconSize(), QSize(18, 18));
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        EXPECT_GT(button->x(), left) << name;
        left = button->x();
    }

    const std::filesystem::path out(TARVELIS_TEST_OUTPUT_DIR);
    grab(frmcad.window(), out / "frmcad-page1.png");
    control("Pfrcad").SetValue(2);
    grab(frmcad.window(), out / "frmcad-page2.png");
}

TEST_F(StaffWindow, OpensOnTheFirstTeacherInNameOrderInBrowseMode)
{
    state.ASTERS = true;
    open();
    EXPECT_EQ(selected(), 2);
    EXPECT_EQ(*state.VRECNO, 2);
    EXPECT_EQ(*state.VCNP, kAlbuCnp);
    EXPECT_EQ(*state.VNUME, "ALBU MARIA");
    EXPECT_EQ(*state.VCODSC, 2414);
    EXPECT_FALSE(*state.ASTERS);
    EXPECT_EQ(text("Txtnume"), "ALBU MARIA");
    EXPECT_EQ(control("CboRetea").DisplayValue(), "SCOALA GIMNAZIALA NR. 1 VALDORA");
    EXPECT_EQ(control("CboPost").DisplayValue(), "INVATATOR");
    EXPECT_EQ(control("CboGrad").DisplayValue(), "DEFINITIVAT");
    EXPECT_FALSE(editing());
    EXPECT_EQ(ws.ALIAS(), "CADRE");
    EXPECT_EQ(ws.RECNO(), 2);
    EXPECT_EQ(state.lookup("vnume"), runtime::Value(std::string("ALBU MARIA")));
    EXPECT_TRUE(toolkit::EnterNavigation());

    // The form follows the list.
    control("brnume").SetValue(1);
    EXPECT_EQ(text("Txtnume"), "POPESCU ION");
    EXPECT_EQ(text("Txtcnp"), kPopescuCnp);
    EXPECT_EQ(control("CboRetea").DisplayValue(), "LICEUL DE ARTE VALDORA");
    EXPECT_EQ(control("CboavizC").DisplayValue(), "ORTODOX");
    EXPECT_EQ(control("CboavizA").DisplayValue(), "WALDORF");
    EXPECT_EQ(control("Cbonat").DisplayValue(), "MAGHIARA");
    EXPECT_EQ(control("Cboinc").DisplayValue(), "SUPLINITOR CALIFICAT");
    EXPECT_EQ(control("Cbonivs").DisplayValue(), "MASTER");
    EXPECT_EQ(control("CboGrad").DisplayValue(), "GRADUL I");
    EXPECT_EQ(control("CboCalif").DisplayValue(), "BINE");
    EXPECT_EQ(control("Cbodeg").DisplayValue(), "DEGREVARE 1/2 NORMA");
    EXPECT_EQ(number("TxtVech"), 22.5);
    EXPECT_EQ(number("TxtVechu"), 10.25);
    EXPECT_EQ(number("Txtnorma"), 18);
    EXPECT_EQ(number("TxtAngr"), 2008);
    EXPECT_EQ(number("TxtCop"), 2);
    EXPECT_EQ(text("Txttele"), "0744 123 456");
    EXPECT_EQ(text("edObs"), "DETASAT");
    EXPECT_TRUE(checked("ChkCas"));
    EXPECT_TRUE(checked("Chkdi"));
    // The check boxes ran their change operations, also in browse mode.
    EXPECT_TRUE(control("TxtSot").Enabled());
    EXPECT_TRUE(control("Cbodeg").Enabled());
}

TEST_F(StaffWindow, EmptyRegisterOpensWithAnEmptyForm)
{
    records("cadre", {});
    open();
    EXPECT_EQ(selected(), 0);
    EXPECT_EQ(*state.VRECNO, 0);
    EXPECT_EQ(*state.VCNP, "");
    EXPECT_EQ(text("Txtnume"), "");
    EXPECT_EQ(number("Txtnorma"), 0);
    EXPECT_FALSE(checked("ChkCas"));
    EXPECT_FALSE(editing());
}

TEST_F(StaffWindow, ControlStatesInBothModes)
{
    open();
    control("brnume").SetValue(1);  // a married head teacher
    const std::vector<const char*> form = {
        "CboRetea", "CboavizC", "CboavizA", "Txtnume", "Cbonat", "Txtcnp", "Txtlocnast", "Cboinc",
        "CboPost", "Cbonivs", "TxtNrinc", "Txtnorma", "TxtVech", "TxtVechi", "TxtVechu", "CboGrad",
        "TxtAngr", "Txttele", "TxtSpec", "TxtAnspec", "TxtSpp", "TxtAnspp", "CboCalif", "Txtlimbi",
        "TxtDom", "ChkCas", "Chkdi", "TxtCop", "edObs"};
    auto expectMode = [&](bool edit) {
        EXPECT_EQ(toolkit::CloseAllowed(), !edit);
        EXPECT_EQ(control("Tolb").Enabled(), !edit);
        EXPECT_EQ(control("BtSave").Enabled(), edit);
        EXPECT_EQ(control("BtCancel").Enabled(), edit);
        EXPECT_EQ(control("BtDis").Enabled(), !edit);
        EXPECT_EQ(control("brnume").Enabled(), !edit);
        for (const char* name : form) EXPECT_EQ(control(name).Enabled(), edit) << name;
        EXPECT_TRUE(control("Pfrcad").Enabled());
    };

    frmcad.EDIT();
    expectMode(true);
    EXPECT_TRUE(checked("Chkdi"));
    EXPECT_FALSE(control("Cbodeg").Enabled());  // until the box is changed
    EXPECT_FALSE(control("TxtSot").Enabled());
    QTest::mouseClick(widget(control("Chkdi")), Qt::LeftButton);
    EXPECT_FALSE(control("Cbodeg").Enabled());
    QTest::mouseClick(widget(control("Chkdi")), Qt::LeftButton);
    EXPECT_TRUE(control("Cbodeg").Enabled());
    control("Pfrcad").SetValue(2);
    QTest::mouseClick(widget(control("ChkCas")), Qt::LeftButton);
    EXPECT_FALSE(control("TxtSot").Enabled());

    frmcad.CANCEL();
    expectMode(false);
    EXPECT_TRUE(control("Cbodeg").Enabled());  // the form reloaded after browse mode: Chkdi set again
    frmcad.EDIT();
    frmcad.SAVE();
    expectMode(false);
    EXPECT_FALSE(control("Cbodeg").Enabled());  // SAVE does not reload the form
    EXPECT_FALSE(control("TxtSot").Enabled());
}

TEST_F(StaffWindow, CloseIsRefusedInEditModeAndAllowedInBrowseMode)
{
    open();
    frmcad.NEW();
    widget(frmcad.window())->close();
    EXPECT_EQ(shown(), std::vector<std::string>{"MsgStop||Close not allowed"});
    EXPECT_TRUE(frmcad.window().visible());

    frmcad.CANCEL();
    widget(frmcad.window())->close();
    EXPECT_FALSE(toolkit::windowExists("Frmcad"));
    EXPECT_FALSE(ws.used());
}

TEST_F(StaffWindow, AltKeysReachTheToolbarInBrowseModeAndTheButtonsInEditMode)
{
    open();
    QWidget* list = widget(control("brnume"));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_A, Qt::AltModifier);  // Adaugare, not "&Adauga Discipline"
    EXPECT_TRUE(editing());
    EXPECT_EQ(subjectsOpened, 0);
    EXPECT_EQ(text("Txtnume"), "");

    QWidget* name = widget(control("Txtnume"));
    name->setFocus();
    QTest::keyClick(name, Qt::Key_A, Qt::AltModifier);  // Abandon
    QTest::qWait(250);  // a mnemonic clicks after a short delay
    EXPECT_FALSE(editing());
    EXPECT_EQ(openTable("cadre").size(), 4u);
    EXPECT_TRUE(openTable("cadre").back().deleted);

    list->setFocus();
    QTest::keyClick(list, Qt::Key_M, Qt::AltModifier);  // Modificare
    EXPECT_TRUE(editing());
    name->setFocus();
    QTest::keyClick(name, Qt::Key_S, Qt::AltModifier);  // Salveaza, not Stergere
    QTest::qWait(250);
    EXPECT_FALSE(editing());
    EXPECT_TRUE(prompter->shown().empty());

    QTest::keyClick(list, Qt::Key_I, Qt::AltModifier);  // Iesire
    EXPECT_FALSE(toolkit::windowExists("Frmcad"));
}

TEST_F(StaffWindow, EnterMovesOnThroughTheFormPassingOverTheDirectorsControls)
{
    open();
    frmcad.EDIT();
    const char* const walk[] = {"Txtnume", "Txtcnp", "Cbonat", "CboGrad", "TxtAngr", "Cbonivs", "Cboinc",
                                "TxtNrinc", "Txtnorma", "CboCalif", "TxtVech"};
    widget(control(walk[0]))->setFocus();
    for (std::size_t k = 1; k < std::size(walk); ++k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(widget(control(walk[k]))->hasFocus()) << walk[k];
    }
}

TEST_F(StaffWindow, DoubleClickEnterAndBtDisOpenTheSubjectsWindow)
{
    open();
    auto* list = static_cast<QTableView*>(widget(control("brnume")));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    QTest::keyClick(list, Qt::Key_Return);
    QTest::mouseClick(widget(control("BtDis")), Qt::LeftButton);
    EXPECT_EQ(subjectsOpened, 3);
}

TEST_F(StaffWindow, ClosingPacksBothTablesOnlyAfterADeletion)
{
    open();
    ws.in("discipline", [this] {
        ws.DBGOTO(4);
        ws.DBDELETE();
    });
    ws.in("cadre", [this] {
        ws.DBGOTO(3);
        ws.DBDELETE();
    });
    close();
    EXPECT_EQ(read("cadre").size(), 3u);
    EXPECT_EQ(read("discipline").size(), 5u);

    open();
    prompter->answerYesNo(true);
    frmcad.DEL();  // ALBU MARIA and her subject
    close();
    EXPECT_EQ(read("cadre").size(), 1u);
    EXPECT_EQ(read("discipline").size(), 3u);
    EXPECT_TRUE(*state.ASTERS);
}

}  // namespace

namespace {

using StaffCommand = stafftest::StaffTest;

TEST_F(StaffCommand, ShowsTheWindowModallyAndReturnsWhenItIsClosed)
{
    toolkit::Window main = toolkit::Window::define({.name = "Principal", .title = "Tarvelis.", .main = true});
    main.Show();
    bool wasModal = false;
    QTimer::singleShot(0, [&] {
        wasModal = toolkit::window("Frmcad").visible() && !main.enabled();
        QTest::mouseClick(widget(toolkit::control("Frmcad", "Btiesire")), Qt::LeftButton);
    });
    staff::CADRE(ws, state);
    EXPECT_TRUE(wasModal);
    EXPECT_FALSE(toolkit::windowExists("Frmcad"));
    EXPECT_TRUE(main.enabled());
    EXPECT_FALSE(ws.used());
    EXPECT_EQ(*state.VNUME, "ALBU MARIA");  // kept after the window closed
}

}  // namespace
