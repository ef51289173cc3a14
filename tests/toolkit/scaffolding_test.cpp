// The window scaffolding: the form table, the conversion between stored and
// control values, the actions declared inside an operation, the owned window
// and the check of a window against its declaration.
#include <gtest/gtest-spi.h>

#include <QFont>
#include <QWidget>
#include <algorithm>

#include "fixture.h"
#include "layout_check.h"
#include "toolkit/form.h"
#include "toolkit/misuse.h"
#include "toolkit/stored_value.h"
#include "toolkit/widgets.h"
#include "toolkit/window_class.h"

namespace {

using namespace toolkit;
using toolkittest::Col;
using toolkittest::Row;

// Each column lists a name, a type letter, a width and decimals. ORE is N(5,2), so "18.50" loads
// as 18.5, and NUME's width of 20 pads saved names to 20 characters.
const std::vector<Col> PEOPLE = {{"NUME", 'C', 20}, {"CODSC", 'N', 6}, {"ORE", 'N', 5, 2},
                                 {"DIRECTOR", 'L', 1}, {"INTRODUS", 'D', 8}, {"POSTUL", 'C', 12}};
const std::vector<Col> POSTS = {{"POST", 'C', 12}};

TEST(StoredValue, DatesShowInTheDateFormatAndEveryKindGoesBackByFieldType)
{
    // A Date becomes text in the given format, and an empty Date becomes blanks in the shape of
    // that format. Text, numbers and booleans pass through, and None becomes empty text.
    EXPECT_EQ(datumOf(runtime::Date{2024, 3, 5}, "dd/mm/yyyy"), Datum("05/03/2024"));
    EXPECT_EQ(datumOf(runtime::Date{}, "dd/mm/yyyy"), Datum("  /  /    "));
    EXPECT_EQ(datumOf(std::string("ION  "), "dd/mm/yyyy"), Datum("ION  "));
    EXPECT_EQ(datumOf(2.5, "dd/mm/yyyy"), Datum(2.5));
    EXPECT_EQ(datumOf(true, "dd/mm/yyyy"), Datum(true));
    EXPECT_EQ(datumOf(runtime::None{}, "dd/mm/yyyy"), Datum(std::string()));

    struct Case {
        Datum shown;
        char type;
        runtime::Value stored;
    };
    // Values go back by field type. Non-numeric text stored as N gives 0, and empty text stored as
    // D gives an empty Date.
    const Case cases[] = {
        {Datum("ION"), 'C', std::string("ION")},
        {Datum(0), 'C', std::string()},  // a drop-down list without a choice
        {Datum(12.5), 'N', 12.5},
        {Datum("x"), 'N', 0.0},
        {Datum(true), 'L', true},
        {Datum("05/03/2024"), 'D', runtime::Date{2024, 3, 5}},
        {Datum(""), 'D', runtime::Date{}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(storedValue(c.shown, c.type, "dd/mm/yyyy"), c.stored) << c.type << " " << c.shown.text();
    // Both ways round in the same format.
    EXPECT_EQ(storedValue(datumOf(runtime::Date{1999, 12, 31}, "mm/dd/yy"), 'D', "mm/dd/yy"),
              runtime::Value(runtime::Date{1999, 12, 31}));
}

class Scaffolding : public toolkittest::ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        // Set before any load or save, since dates are shown and read in this format.
        ws.SET(store::setting::DATEFORMAT, std::string("dd/mm/yyyy"));
        // The posts come in this order, so combo item 1 is PROFESOR and item 2 is INVATATOR.
        table("posts", POSTS, {{{"PROFESOR"}}, {{"INVATATOR"}}});
        table("people", PEOPLE, {{{"POPESCU ION", "2379", "18.50", "T", "20240305", "INVATATOR"}}});
    }

    Window personWindow()
    {
        // onInit opens both tables. The workspace pointer is what lets the combo read posts;
        // without one, list controls are refused.
        Window w = Window::define({.name = "frmPers", .onInit = [this] {
                                       ws.DBUSEAREA(true, "posts", "posts");
                                       ws.DBUSEAREA(true, "people", "people");
                                   },
                                   .workspace = &ws});
        w.textBox("Txtnume", {10, 10, 200, 20}, {});
        w.numberBox("Txtcod", {10, 40, 60, 20}, {.mask = "999999"});
        w.numberBox("Txtore", {10, 70, 60, 20}, {.mask = "99.99"});
        w.checkBox("Chkdi", {10, 100, 80, 20}, {.caption = "Director"});
        w.textBox("Txtintr", {10, 130, 80, 20}, {});
        w.comboBox("CboPost", {10, 160, 120, 100}, {.workArea = "posts", .itemField = "POST", .valueField = "POST"});
        w.label("Lbpost", {140, 160, 100, 20}, {.caption = "Postul"});
        return w;
    }

    // Each row ties a control to a field. It can carry a preset, the modes in which the control
    // takes input, a load conversion, and whether the row is loaded and saved.
    const Form form{{
        {.control = "Txtnume", .field = "NUME", .preset = std::string()},
        {.control = "Txtcod", .field = "CODSC", .preset = 0, .answers = Answers::Never},
        {.control = "Txtore", .field = "ORE", .preset = std::string()},
        {.control = "Chkdi", .field = "DIRECTOR", .preset = false},
        {.control = "Txtintr", .field = "INTRODUS", .answers = Answers::Browsing},
        {.control = "CboPost", .field = "POSTUL", .preset = 2,
         .load = [](const runtime::Value& v) -> std::optional<Datum> {
             // A value starting with PROF selects item 1, and anything else selects item 2. The
             // record's INVATATOR therefore shows item 2.
             return runtime::textOf(v).starts_with("PROF") ? std::optional<Datum>(1) : std::optional<Datum>(2);
         }},
        {.control = "Lbpost", .field = "POSTUL", .answers = Answers::Always, .loaded = false, .saved = false},
    }};
};

TEST_F(Scaffolding, OneFormTableLoadsPresetsSavesAndSwitchesTheForm)
{
    Window w = personWindow();
    w.Show();
    ws.DBSELECTAREA("people");
    // load reads the current record, so record 1 (POPESCU ION) is selected first.
    ws.DBGOTO(1);

    form.load(w, ws);
    EXPECT_EQ(w.control("Txtnume").Value(), Datum("POPESCU ION"));
    EXPECT_EQ(w.control("Txtcod").Value(), Datum(2379));
    EXPECT_EQ(w.control("Txtore").Value(), Datum(18.5));
    EXPECT_EQ(w.control("Chkdi").Value(), Datum(true));
    EXPECT_EQ(w.control("Txtintr").Value(), Datum("05/03/2024"));
    EXPECT_EQ(w.control("CboPost").DisplayValue(), "INVATATOR");
    EXPECT_EQ(w.control("Lbpost").DisplayValue(), "Postul");

    // With true, plain rows are enabled, Never and Browsing rows are disabled, and Always stays
    // enabled. With false, plain rows are disabled and Browsing rows enabled.
    form.switchMode(w, true);
    EXPECT_TRUE(w.control("Txtnume").Enabled());
    EXPECT_FALSE(w.control("Txtcod").Enabled());
    EXPECT_FALSE(w.control("Txtintr").Enabled());
    EXPECT_TRUE(w.control("Lbpost").Enabled());
    form.switchMode(w, false);
    EXPECT_FALSE(w.control("Txtnume").Enabled());
    EXPECT_TRUE(w.control("Txtintr").Enabled());

    // Only rows with a preset change. CboPost's preset 2 selects INVATATOR, and Txtintr keeps its
    // loaded date.
    form.preset(w);
    EXPECT_EQ(w.control("Txtnume").Value(), Datum(""));
    EXPECT_EQ(w.control("Txtore").DisplayValue(), "");
    EXPECT_EQ(w.control("Chkdi").Value(), Datum(false));
    EXPECT_EQ(w.control("CboPost").DisplayValue(), "INVATATOR");
    EXPECT_EQ(w.control("Txtintr").Value(), Datum("05/03/2024"));  // no preset: left as it is

    w.control("Txtnume").SetValue("ALBU MARIA");
    w.control("Txtore").SetValue(4.25);
    w.control("CboPost").SetValue(1);
    w.control("Txtintr").SetValue("01/02/2023");
    // read converts the combo's item 1 for POSTUL: PROFESOR, padded to the field's width of 12.
    EXPECT_EQ(form.read(w, ws, "POSTUL"), runtime::Value(std::string("PROFESOR    ")));
    // CODSC saves 0 rather than 2379 because preset() reset Txtcod to 0. DIRECTOR saves false for
    // the same reason.
    form.save(w, ws);
    EXPECT_EQ(runtime::textOf(ws.FIELDGET("NUME")), "ALBU MARIA          ");
    EXPECT_EQ(runtime::numberOf(ws.FIELDGET("CODSC")), 0);
    EXPECT_EQ(runtime::numberOf(ws.FIELDGET("ORE")), 4.25);
    EXPECT_FALSE(runtime::boolOf(ws.FIELDGET("DIRECTOR")));
    EXPECT_EQ(ws.FIELDGET("INTRODUS"), runtime::Value(runtime::Date{2023, 2, 1}));
    EXPECT_EQ(runtime::textOf(ws.FIELDGET("POSTUL")), "PROFESOR    ");
}

TEST_F(Scaffolding, ActionsRunUnderTheFrameOfTheOperationThatDeclaredThem)
{
    std::vector<std::string> chain;
    // blockAction runs the body under a frame named "(b)" plus the given name, found at the front
    // of callChain.
    Action recorded = blockAction("CADRE", [&] {
        for (const runtime::Frame& frame : runtime::callChain()) chain.push_back(frame.name);
    });
    recorded();
    ASSERT_FALSE(chain.empty());
    EXPECT_EQ(chain.front(), "(b)CADRE");
    // An empty Action wrapped this way can still be called.
    blockAction("MAIN", Action{})();  // an empty command does nothing
}

TEST_F(Scaffolding, AnOwnedWindowIsReleasedWithItsOwnerAndOpensModally)
{
    int released = 0;
    {
        // Starts undefined. Leaving the scope releases the window, running onRelease once and
        // removing frmOwned.
        OwnedWindow owned;
        EXPECT_FALSE(owned.defined());
        owned = Window::define({.name = "frmOwned", .onRelease = [&] { ++released; }});
        EXPECT_TRUE(owned.defined());
        owned.Show();
    }
    EXPECT_EQ(released, 1);
    EXPECT_FALSE(windowExists("frmOwned"));

    OwnedWindow modal;
    std::vector<std::string> chain;
    // openModal runs the body under the INITIALIZARE frame. The window's onInit sees that frame
    // and releases itself, leaving `modal` undefined afterwards.
    openModal("INITIALIZARE", modal, [&] {
        modal = Window::define({.name = "frmModal", .onInit = [&] {
                                    for (const runtime::Frame& frame : runtime::callChain())
                                        chain.push_back(frame.name);
                                    modal.Release();
                                }});
    });
    EXPECT_NE(std::find(chain.begin(), chain.end(), "INITIALIZARE"), chain.end());
    EXPECT_FALSE(modal.defined());
}

TEST_F(Scaffolding, TheLayoutCheckFindsAControlThatIsNotWhereItWasDeclared)
{
    Window w = personWindow();
    w.Show();
    // Passes on the fresh window. A one-pixel move of Txtnume, or a new font on Lbpost, each give
    // a non-fatal failure naming that control.
    windowtest::expectAsDeclared(w);
    widgetOf(w.control("Txtnume"))->move(11, 10);
    EXPECT_NONFATAL_FAILURE(windowtest::expectAsDeclared(w), "Txtnume");
    // Moved back so that the second check reports only the font change.
    widgetOf(w.control("Txtnume"))->move(10, 10);
    widgetOf(w.control("Lbpost"))->setFont(QFont("Arial", 12));
    EXPECT_NONFATAL_FAILURE(windowtest::expectAsDeclared(w), "Lbpost");
}

}  // namespace

namespace {

TEST_F(Scaffolding, ListsReadOnlyTheRecordStoreTheirWindowWasGiven)
{
    // This window was given no workspace, so combo and browse controls bound to a work area throw
    // Misuse when declared.
    toolkit::Window w = toolkit::Window::define({.name = "frmNoStore"});
    EXPECT_THROW(w.comboBox("CboPost", {10, 10, 100, 100}, {.workArea = "posts", .itemField = "POST"}),
                 toolkit::Misuse);
    EXPECT_THROW(w.browse("brPost", {10, 40, 100, 100}, {.workArea = "posts"}), toolkit::Misuse);
}

}  // namespace
