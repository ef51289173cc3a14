// Drop-down lists over a table field with a value field.
#include <QApplication>
#include <QComboBox>
#include <QTest>

#include "fixture.h"

namespace {

using namespace toolkit;
using toolkittest::Col;
using toolkittest::Row;

// Each column has a name, a type letter and a width.
const std::vector<Col> RETEA = {{"CODSC", 'N', 8}, {"DENSC", 'C', 30}};
// Record 2 is marked deleted, so lists built from the table leave it out.
const std::vector<Row> SCHOOLS = {
    {{"101", "SCOALA A"}},
    {{"102", "SCOALA B"}, true},  // marked deleted
    {{"103", "SCOALA C"}},
    {{"104", "LICEUL D"}},
};

class Combo : public toolkittest::ToolkitTest {
protected:
    // A window whose on-init opens `retea`, as the windows do.
    Window schoolWindow(int declared, std::function<void()> afterOpen = {})
    {
        // The table is made before the window, so on-init finds it to open.
        table("retea", RETEA, SCHOOLS);
        // `afterOpen` runs after the area is open, so it can set the combo with its items at hand.
        Window w = Window::define({.name = "frmSc", .title = "T", .onInit = [this, afterOpen] {
                                       ws.DBUSEAREA(true, "retea", "retea");
                                       if (afterOpen) afterOpen();
                                   }, .workspace = &ws});
        // `value` is a record number: 1 stands for record 1, code 101.
        w.comboBox("CboRetea", {10, 10, 200, 150},
                   {.workArea = "retea", .itemField = "DENSC", .valueField = "CODSC", .value = declared});
        return w;
    }

    static QStringList items(const Control& combo)
    {
        // The cast relies on the combo's widget being a QComboBox.
        auto* box = static_cast<QComboBox*>(widget(combo));
        QStringList texts;
        for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
        return texts;
    }
};

TEST_F(Combo, IsEmptyUntilActivationThenHoldsTheLiveRecordsInTableOrder)
{
    Window w = schoolWindow(1);
    Control combo = w.control("CboRetea");
    EXPECT_TRUE(items(combo).isEmpty());
    EXPECT_EQ(combo.Value(), Datum(0));
    // Before activation there are no items; the record number set here waits for them. Record 3
    // then gives code 103, not the declared 1.
    combo.SetValue(3);  // remembered for activation

    w.Show();
    // The deleted record 102 is no item, so SCOALA C is the second item though it is record 3.
    EXPECT_EQ(items(combo), QStringList({"SCOALA A", "SCOALA C", "LICEUL D"}));
    EXPECT_EQ(combo.Value(), Datum(103));
    EXPECT_EQ(combo.DisplayValue(), "SCOALA C");
}

TEST_F(Combo, SettingARecordNumberChoosesItOrTheLastItem)
{
    struct Case {
        int set;
        double value;
        const char* shown;
    };
    // Cases run in order on one control. A deleted record, a record past the end and zero each
    // choose the last item.
    const Case cases[] = {
        {1, 101, "SCOALA A"},
        {4, 104, "LICEUL D"},
        {2, 104, "LICEUL D"},   // marked deleted: not an item
        {9, 104, "LICEUL D"},   // no such record
        {0, 104, "LICEUL D"},
        {3, 103, "SCOALA C"},
    };
    Window w = schoolWindow(1);
    w.Show();
    Control combo = w.control("CboRetea");
    for (const Case& c : cases) {
        combo.SetValue(c.set);
        EXPECT_EQ(combo.Value(), Datum(c.value)) << c.set;
        EXPECT_EQ(combo.DisplayValue(), c.shown) << c.set;
    }
}

TEST_F(Combo, ActivationGivesTheDeclaredValueThenTheLastOneSet)
{
    Window w = schoolWindow(4);
    w.Show();
    EXPECT_EQ(w.control("CboRetea").Value(), Datum(104));

    // Releasing the windows and closing every area lets the second window open `retea` afresh.
    toolkittest::releaseAllWindows();
    ws.DBCLOSEALL();
    // The value set during on-init comes after the declared 1 and wins at activation.
    Window again = schoolWindow(1, [] { control("frmSc", "CboRetea").SetValue(3); });
    again.Show();
    EXPECT_EQ(again.control("CboRetea").Value(), Datum(103));
}

TEST_F(Combo, TextValueFieldAndTheAreasFilterAndOrder)
{
    open("profil", {{"POST", 'C', 20}, {"COD", 'N', 3}},
         {{{"PROFESOR", "3"}}, {{"INVATATOR", "1"}}, {{"EDUCATOR", "2"}}});
    Window w = Window::define({.name = "frmP", .title = "T", .workspace = &ws});
    // The area and field names match the opened table and columns in another case. The value is
    // record 2 in table order.
    Control post = w.comboBox("CboPost", {10, 10, 200, 150},
                              {.workArea = "PROFIL", .itemField = "post", .valueField = "POST", .value = 2});
    w.Show();
    // The stored value keeps the field's width of 20, padded with spaces. The shown text is
    // trimmed.
    EXPECT_EQ(post.Value(), Datum("INVATATOR           "));  // as stored
    EXPECT_EQ(post.DisplayValue(), "INVATATOR");

    // The index orders the items by POST and the filter drops EDUCATOR. Refresh rebuilds the list
    // from both, and INVATATOR stays chosen.
    ws.DBCREATEINDEX("idpost", "POST");
    ws.DBSETFILTER([this] { return runtime::textOf(ws.FIELDGET("POST")) != "EDUCATOR            "; }, "POST != EDUCATOR");
    post.Refresh();
    EXPECT_EQ(items(post), QStringList({"INVATATOR", "PROFESOR"}));
    EXPECT_EQ(post.Value(), Datum("INVATATOR           "));
}

TEST_F(Combo, EmptyTableGivesNoChoiceAndZero)
{
    open("lbpred", {{"LIMBA", 'C', 15}}, {});
    Window w = Window::define({.name = "frmL", .title = "T", .workspace = &ws});
    Control language = w.comboBox("CBOLBPRED", {10, 10, 100, 80},
                                  {.workArea = "lbpred", .itemField = "LIMBA", .valueField = "LIMBA", .value = 1});
    w.Show();
    // An empty table gives no item, so the declared record 1 gives 0 and an empty text.
    EXPECT_EQ(language.Value(), Datum(0));
    EXPECT_EQ(language.DisplayValue(), "");
}

TEST_F(Combo, MissingFieldIsOneFailureThroughTheHandler)
{
    open("nat", {{"NATIONALIT", 'C', 15}}, {{{"ROMANA"}}, {{"MAGHIARA"}}});
    Window w = Window::define({.name = "frmN", .title = "T", .workspace = &ws});
    // The item field NATIONAL is not in the table, whose field is NATIONALIT.
    Control nat = w.comboBox("Cbonat", {10, 10, 100, 80},
                             {.workArea = "nat", .itemField = "NATIONAL", .valueField = "NATIONALIT", .value = 1});
    w.Show();
    // Exactly one failure is recorded through the handler, and the combo is left at 0.
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_EQ(nat.Value(), Datum(0));
    // Cleared so the expected failure is not left over for later checks.
    failures.clear();
}

TEST_F(Combo, UserChoiceIsWhatActivationAndRefreshKeep)
{
    Window w = schoolWindow(1);
    w.Show();
    Control combo = w.control("CboRetea");
    // Index 2 of A, C, D is LICEUL D, code 104.
    static_cast<QComboBox*>(widget(combo))->setCurrentIndex(2);  // as the user would
    EXPECT_EQ(combo.Value(), Datum(104));
    combo.Refresh();
    EXPECT_EQ(combo.Value(), Datum(104));
}

TEST_F(Combo, AnEmptyTextShowsNoChoiceUntilARecordIsChosen)
{
    Window w = schoolWindow(3);
    w.Show();
    Control combo = w.control("CboRetea");
    // An empty text takes away the choice: index -1, value 0.
    combo.SetValue(std::string());
    EXPECT_EQ(combo.Value(), Datum(0));
    EXPECT_EQ(combo.DisplayValue(), "");
    combo.Refresh();  // a refill keeps no choice
    EXPECT_EQ(combo.Value(), Datum(0));
    EXPECT_EQ(static_cast<QComboBox*>(widget(combo))->currentIndex(), -1);

    // Once the user picks an item, Refresh keeps it. A record number set after an empty text
    // chooses again.
    static_cast<QComboBox*>(widget(combo))->setCurrentIndex(0);  // the user chooses
    combo.Refresh();
    EXPECT_EQ(combo.Value(), Datum(101));
    combo.SetValue(std::string());
    combo.SetValue(4);
    EXPECT_EQ(combo.DisplayValue(), "LICEUL D");
}

TEST_F(Combo, LettersTypedGoToTheFirstItemFromTheChosenOneThatBeginsWithThemWithOrWithoutMarks)
{
    // The second name is stored in the table's encoding; the case comments below read it as ŞCOALA
    // A.
    table("retea", RETEA,
          {{{"101", "LICEUL D"}}, {{"102", "\xAA" "COALA A"}}, {{"103", "SCOALA B"}}, {{"104", "STEJARUL"}}});
    Window w = Window::define({.name = "frmSc", .title = "T",
                               .onInit = [this] { ws.DBUSEAREA(true, "retea", "retea"); }, .workspace = &ws});
    Control combo = w.comboBox("CboRetea", {10, 10, 200, 150},
                               {.workArea = "retea", .itemField = "DENSC", .valueField = "CODSC", .value = 1});
    w.Show();
    auto* box = static_cast<QComboBox*>(widget(combo));
    struct Case {
        const char* typed;  // UTF-8, typed in quick succession
        int item;           // the item chosen after it, from LICEUL D
    };
    // Each case starts from LICEUL D, item 0, and codes run 101 to 104 in item order. "x" matches
    // no item, so the choice stays.
    const Case cases[] = {
        {"s", 1},        // ŞCOALA A: S with or without its mark
        {"\xC5\x9F", 1}, // ş
        {"SC", 1},
        {"scoala b", 2},
        {"st", 3},
        {"ss", 2},       // the same letter again goes on to the next item with it
        {"x", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        box->setCurrentIndex(0);
        windowtest::typeText(box, QString::fromUtf8(c.typed));
        EXPECT_EQ(box->currentIndex(), c.item);
        EXPECT_EQ(combo.Value(), Datum(101.0 + c.item));
        // Waiting past the keyboard interval makes the next typed text a new search rather than a
        // continuation.
        QTest::qWait(QApplication::keyboardInputInterval() + 100);  // the next text starts afresh
    }
}

}  // namespace
