// Text, number, check and edit boxes; names without regard to case; misuse.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "fixture.h"
#include "toolkit/misuse.h"

namespace {

using namespace toolkit;

// Fixture that adds a helper for a blank 400 by 300 window in the fixture's workspace; most tests
// here build their controls on a fresh one.
class Controls : public toolkittest::ToolkitTest {
protected:
    // Despite its name, the window is not shown here; tests that need focus or typed keys call
    // Show themselves.
    Window defineShown()
    {
        Window w = Window::define({.name = "frmTest", .title = "Test", .rect = {0, 0, 400, 300}, .workspace = &ws});
        return w;
    }
};

TEST_F(Controls, UpperCaseBoxTurnsTypedLettersIntoCapitalsWithinItsLength)
{
    Window w = defineShown();
    // With four characters allowed, typing "10a b" stores "10A ": the letter is raised as it is
    // typed and the fifth key, "b", is dropped.
    auto upper = w.textBox("TxtClasa", {10, 10, 100, 20}, {.upperCase = true, .maxLength = 4});
    // The plain box keeps case, as a contrast to the upper-case one.
    auto plain = w.textBox("Txtcnp", {10, 40, 100, 20}, {.maxLength = 13});
    w.Show();

    QTest::keyClicks(widget(upper), "10a b");
    EXPECT_EQ(upper.Value().text(), "10A ");
    QTest::keyClicks(widget(plain), "abc12");
    EXPECT_EQ(plain.Value().text(), "abc12");
}

TEST_F(Controls, SettingATextDropsTrailingBlanksOnly)
{
    Window w = defineShown();
    auto box = w.textBox("TxtNume", {10, 10, 100, 20}, {});
    // Only trailing blanks go: leading spaces survive, and a value made only of blanks reads back
    // as empty.
    box.SetValue("  POPESCU ION     ");
    EXPECT_EQ(box.Value().text(), "  POPESCU ION");
    box.SetValue("          ");
    EXPECT_EQ(box.Value().text(), "");
}

TEST_F(Controls, FocusedTextBoxSelectsAllItsText)
{
    Window w = defineShown();
    auto first = w.textBox("TxtA", {10, 10, 100, 20}, {});
    auto second = w.textBox("TxtB", {10, 40, 100, 20}, {});
    w.Show();
    // Qt moves keyboard focus only within the active window, so the window is activated before
    // focus changes.
    QApplication::setActiveWindow(widget(w));
    second.SetValue("1234567890123");
    // Focus leaves the second box and comes back, so the second gets a fresh focus-in, which is
    // what selects all its text.
    first.SetFocus();
    second.SetFocus();
    QApplication::processEvents();
    EXPECT_EQ(static_cast<QLineEdit*>(widget(second))->selectedText(), "1234567890123");

    // By the keyboard too.
    first.SetFocus();
    // Tab follows definition order, so it moves focus from TxtA to TxtB.
    QTest::keyClick(widget(first), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(widget(second)->hasFocus());
    EXPECT_EQ(static_cast<QLineEdit*>(widget(second))->selectedText(), "1234567890123");
}

// Values are rounded to the mask's decimals and displayed padded to them. For example, 2.675 reads
// back 2.68 even though its binary double lies just below 2.675, and "9999" turns 2009.6 into
// 2010.
TEST_F(Controls, NumberBoxReadsBackRoundedToItsMask)
{
    struct Case {
        const char* mask;
        double set;
        double read;
        const char* shown;
    };
    const Case cases[] = {
        {"999.99", 18.5, 18.5, "18.50"},
        {"999.99", 2.675, 2.68, "2.68"},
        {"999.99", 0.494, 0.49, "0.49"},
        {"99.99", 12.345, 12.35, "12.35"},
        {"9999", 2009.6, 2010, "2010"},
        {"9", 3, 3, "3"},
        {"999.99", 0, 0, "0.00"},
    };
    Window w = defineShown();
    // k gives each box its own name, since a repeated name is reported as already defined.
    int k = 0;
    for (const Case& c : cases) {
        auto box = w.numberBox("TxtN" + std::to_string(k++), {10, 10, 60, 20}, {.mask = c.mask});
        box.SetValue(c.set);
        EXPECT_DOUBLE_EQ(box.Value().number(), c.read) << c.mask << " " << c.set;
        EXPECT_EQ(box.DisplayValue(), c.shown) << c.mask << " " << c.set;
    }
}

TEST_F(Controls, NumberBoxTakesOnlyWhatItsMaskAllowsAndIsZeroWhenEmpty)
{
    Window w = defineShown();
    auto box = w.numberBox("TXTNRORE", {10, 10, 60, 20}, {.mask = "999.99"});
    w.Show();
    auto* line = static_cast<QLineEdit*>(widget(box));
    // The line is cleared directly, not through SetValue, and an empty number box still reads as
    // the number 0.
    line->clear();
    EXPECT_TRUE(box.Value().isNumber());
    EXPECT_EQ(box.Value().number(), 0);

    // Trace: "12" is taken, "a" is refused and "3" fills the integer part. The next "4" is
    // dropped, "." starts the decimals, "56" fills them and "78" is dropped, giving "123.56".
    QTest::keyClicks(line, "12a34.5678");
    EXPECT_EQ(line->text(), "123.56");
    EXPECT_DOUBLE_EQ(box.Value().number(), 123.56);

    // An empty string clears the display, while 0 shows the padded "0.00"; both read back as 0.
    box.SetValue(std::string());
    EXPECT_EQ(line->text(), "");
    EXPECT_EQ(box.Value().number(), 0);
    box.SetValue(0);
    EXPECT_EQ(line->text(), "0.00");
}

TEST_F(Controls, CheckBoxRunsItsChangeOnEverySettingAndClick)
{
    Window w = defineShown();
    int changes = 0;
    auto married = w.checkBox("ChkCas", {10, 10, 100, 20}, {.caption = "Casatorit", .onChange = [&] { ++changes; }});
    w.Show();

    // The handler runs on every SetValue, even when the value does not change.
    married.SetValue(false);
    married.SetValue(false);
    EXPECT_EQ(changes, 2);
    married.SetValue(true);
    EXPECT_EQ(changes, 3);
    EXPECT_TRUE(married.Value().logical());

    // A click near the left edge toggles true to false and runs the handler a fourth time.
    QTest::mouseClick(widget(married), Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_EQ(changes, 4);
    EXPECT_FALSE(married.Value().logical());

    // Enabling does not run the change operation.
    married.SetEnabled(false);
    married.SetEnabled(true);
    EXPECT_EQ(changes, 4);
}

TEST_F(Controls, EditBoxKeepsLinesWithinItsLength)
{
    Window w = defineShown();
    auto remarks = w.editBox("edObs", {10, 10, 200, 60}, {.maxLength = 10});
    w.Show();
    QTest::keyClicks(widget(remarks), "abc");
    QTest::keyClick(widget(remarks), Qt::Key_Return);
    QTest::keyClicks(widget(remarks), "defghijk");
    // The line break is stored as CR LF, so it counts as two.
    EXPECT_EQ(remarks.Value().text(), "abc\r\ndefgh");
    EXPECT_EQ(remarks.Value().text().size(), 10u);
    auto* edit = static_cast<QPlainTextEdit*>(widget(remarks));
    EXPECT_EQ(edit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(edit->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    // The widget holds a bare LF, and Value turns it back into CR LF.
    remarks.SetValue("one\r\ntwo");
    EXPECT_EQ(edit->toPlainText(), "one\ntwo");
    EXPECT_EQ(remarks.Value().text(), "one\r\ntwo");

    // Pasted lines are cut where the stored text reaches the length.
    const auto pasteInto = [edit](const QString& text) {
        edit->clear();
        QApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    };
    // All six lines would store 6 letters plus 5 breaks of two, which is 16. The cut after "d"
    // leaves 4 letters plus 3 breaks of two, which is exactly 10.
    pasteInto("a\nb\nc\nd\ne\nf");
    EXPECT_EQ(remarks.Value().text(), "a\r\nb\r\nc\r\nd");
    // "abcdefghi" is 9 characters, and its CR LF would make 11, so the text stops before the break
    // and "j" never arrives.
    pasteInto("abcdefghi\nj");
    EXPECT_EQ(remarks.Value().text(), "abcdefghi");
}

TEST_F(Controls, NamesMatchWithoutRegardToCase)
{
    Window w = Window::define({.name = "Frmcad", .title = "T", .workspace = &ws});
    w.textBox("Txtnume", {10, 10, 100, 20}, {});
    w.checkBox("Chkdi", {10, 40, 100, 20}, {});

    // Case is folded for both the window name and the control name, while name() keeps the
    // spelling given when the control was defined.
    control("FRMCAD", "txtNUME").SetValue("ION");
    EXPECT_EQ(control("frmcad", "Txtnume").Value().text(), "ION");
    EXPECT_EQ(window("fRmCaD").control("CHKDI").name(), "Chkdi");
    EXPECT_TRUE(windowExists("frmCAD"));
    EXPECT_TRUE(misuses.empty());
}

TEST_F(Controls, MisuseIsReportedWithTheOperationThatFoundIt)
{
    Window w = Window::define({.name = "Frmcad", .title = "T", .workspace = &ws});
    w.textBox("Txtnume", {10, 10, 100, 20}, {});

    // This reporter replaces the fixture's, so it records the message and also captures the call
    // chain at the moment of the report.
    std::vector<runtime::Frame> chain;
    setMisuseReporter([&](const std::string& message) {
        misuses.push_back(message);
        chain = runtime::callChain();
    });
    // "TXTNUME" clashes with "Txtnume" only because case is ignored. The reporter runs and Misuse
    // is thrown, with the defining operation first in the chain.
    EXPECT_THROW(w.textBox("TXTNUME", {10, 40, 100, 20}, {}), Misuse);
    ASSERT_EQ(misuses.size(), 1u);
    EXPECT_NE(misuses[0].find("TXTNUME"), std::string::npos);
    EXPECT_NE(misuses[0].find("Already defined"), std::string::npos);
    ASSERT_FALSE(chain.empty());
    EXPECT_EQ(chain.front().name, "DEFINE TEXTBOX");

    // These three are an unknown window, an unknown control and a window name that clashes when
    // case is ignored. Each adds one report, making four.
    EXPECT_THROW(control("frmNone", "Txtnume"), Misuse);
    EXPECT_THROW(control("Frmcad", "TxtNone"), Misuse);
    EXPECT_THROW(Window::define({.name = "FRMCAD"}), Misuse);
    ASSERT_EQ(misuses.size(), 4u);
    EXPECT_EQ(misuses[1], "Window frmNone not defined.");
    EXPECT_EQ(chain.front().name, "DEFINE WINDOW");
    EXPECT_EQ(std::string(LAYER_NAME_AND_VERSION), "Tarvelis Qt toolkit 1.0");
}

TEST_F(Controls, HandlesOfAReleasedWindowAreMisuse)
{
    Window w = Window::define({.name = "frmGone", .title = "T", .workspace = &ws});
    auto box = w.textBox("TxtA", {10, 10, 100, 20}, {});
    w.Show();
    // Once released, the window's name no longer exists and its control handles throw Misuse when
    // used.
    w.Release();
    EXPECT_FALSE(windowExists("frmGone"));
    EXPECT_THROW(box.SetValue("x"), Misuse);
    w.Release();  // releasing again does nothing
}

}  // namespace
