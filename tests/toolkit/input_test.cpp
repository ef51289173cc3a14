// What users type and paste into text, number and edit boxes: what each box
// shows, whether it says no, and what the table then holds.
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "fixture.h"
#include "runtime/value.h"
#include "toolkit/text_input_filter.h"

namespace {

using namespace toolkit;

// Each value is tied to a control name by nameOf and to a table field by fieldOf.
enum class Box { Name, Code, Remarks, Hours, Seniority, Year };
// Typed input comes key by key; pasted input arrives in one piece through the clipboard.
enum class How { Typed, Pasted };

// Each code point as one key press carrying it as text, the way a keyboard
// or an input method hands it over.
void paste(QWidget* box, const QString& text)
{
    // The clipboard text is pasted with Ctrl+V, so the box receives all of it at once.
    QApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

// SetUp opens a one-record cadre table whose field widths match the boxes: NUME 30, CNP 13 and OBS
// 20. The numeric fields are 6,2, 5,2 and 4.
class Input : public toolkittest::ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        open("cadre", {{"NUME", 'C', 30}, {"CNP", 'C', 13}, {"OBS", 'C', 20}, {"NROREN", 'N', 6, 2},
                       {"VECHIME", 'N', 5, 2}, {"ANGRAD", 'N', 4}},
             {{{"", "", "", "", "", ""}}});
    }

    Window form()
    {
        Window w = Window::define({.name = "frmInput", .title = "Test", .rect = {0, 0, 400, 300}});
        w.textBox("Txtnume", {10, 10, 300, 20}, {.upperCase = true, .maxLength = 30});
        w.textBox("Txtcnp", {10, 40, 110, 20}, {.maxLength = 13});
        w.editBox("edObs", {10, 70, 300, 50}, {.maxLength = 20});
        w.numberBox("Txtnorma", {10, 130, 50, 20}, {.mask = "999.99"});
        w.numberBox("TxtVech", {70, 130, 50, 20}, {.mask = "99.99"});
        w.numberBox("TxtAngr", {130, 130, 50, 20}, {.mask = "9999"});
        w.Show();
        return w;
    }

    // The final return is reached only for a value outside the enum.
    static const char* nameOf(Box box)
    {
        switch (box) {
        case Box::Name: return "Txtnume";
        case Box::Code: return "Txtcnp";
        case Box::Remarks: return "edObs";
        case Box::Hours: return "Txtnorma";
        case Box::Seniority: return "TxtVech";
        case Box::Year: return "TxtAngr";
        }
        return "";
    }

    static const char* fieldOf(Box box)
    {
        switch (box) {
        case Box::Name: return "NUME";
        case Box::Code: return "CNP";
        case Box::Remarks: return "OBS";
        case Box::Hours: return "NROREN";
        case Box::Seniority: return "VECHIME";
        case Box::Year: return "ANGRAD";
        }
        return "";
    }

    // A line edit is read as its text; any other box is taken to be the edit box.
    static QString shownBy(QWidget* box)
    {
        if (auto* line = qobject_cast<QLineEdit*>(box)) return line->text();
        return static_cast<QPlainTextEdit*>(box)->toPlainText();
    }

    // The box's value written into its field and read back from the file.
    std::string stored(const Control& box, const char* field)
    {
        // Writes the box's value into record 1 as text or number, then closes and reopens the
        // table so the value is read back from the file. Numbers come back with two decimals, so
        // 18.5 gives "18.50".
        ws.DBGOTO(1);
        const Datum shown = box.Value();
        ws.FIELDPUT(field, shown.isText() ? runtime::Value(shown.text()) : runtime::Value(shown.number()));
        ws.DBCLOSEALL();
        EXPECT_TRUE(ws.DBUSEAREA(true, "cadre", "cadre"));
        ws.DBGOTO(1);
        const runtime::Value value = ws.FIELDGET(field);
        return runtime::isText(value) ? runtime::textOf(value) : runtime::formatDecimal(runtime::numberOf(value), 2);
    }
};

TEST_F(Input, EachBoxShowsAndStoresWhatItTakesAndSaysNoToTheRest)
{
    // The Remarks row shows how breaks count. After 19 digits, a Return would add CR LF and make
    // 21 against the limit of 20, so it is refused and noted.
    struct Case {
        Box box;
        How how;
        QString input;
        QString shown;       // what the box shows afterwards
        std::string stored;  // the field's bytes (Windows-1250), blanks trimmed; numbers with 2 decimals
        const char* note;    // part of the note shown beside the box; "" when none
    };
    // A paste holding a character the encoding lacks, or a control character, is refused whole,
    // leaving the box empty; a typed one drops only that key, so "ion И" leaves "ION ".
    // "2680314351007 x" pasted keeps 13 characters. In Hours, "1234" typed keeps "123" because the
    // mask has three integer digits. "1 234" pasted is refused, leaving the "0.00" of an empty
    // number box.
    const Case cases[] = {
        // Romanian letters: composed, cedilla forms, capitals where 1250 has them.
        {Box::Name, How::Typed, u"popescu ion"_qs, u"POPESCU ION"_qs, "POPESCU ION", ""},
        {Box::Name, How::Typed, u"ștefan țurcan"_qs, u"ŞTEFAN ŢURCAN"_qs, "\xAATEFAN \xDEURCAN", ""},
        {Box::Name, How::Pasted, u"bălan câmpeanu îs"_qs, u"BĂLAN CÂMPEANU ÎS"_qs, "B\xC3LAN C\xC2MPEANU \xCES", ""},
        {Box::Name, How::Pasted, u"ba\u0306lan"_qs, u"BĂLAN"_qs, "B\xC3LAN", ""},
        {Box::Name, How::Typed, u"ba\u0306lan"_qs, u"BĂLAN"_qs, "B\xC3LAN", ""},
        {Box::Name, How::Typed, u"µß"_qs, u"µß"_qs, "\xB5\xDF", ""},
        {Box::Name, How::Pasted, u"pop\tion"_qs, u"POP ION"_qs, "POP ION", ""},
        // What 1250 cannot store: the whole paste or the key is refused.
        {Box::Name, How::Pasted, u"Ωmega"_qs, u""_qs, "", "Ω"},
        {Box::Name, How::Typed, u"ion И"_qs, u"ION "_qs, "ION", "И"},
        {Box::Name, How::Pasted, u"ion 李"_qs, u""_qs, "", "李"},
        {Box::Name, How::Pasted, u"ion 😀"_qs, u""_qs, "", "😀"},
        {Box::Name, How::Pasted, u"ion\u200Bpop"_qs, u""_qs, "", "U+200B"},
        {Box::Name, How::Pasted, u"ion\u202Epop"_qs, u""_qs, "", "U+202E"},
        {Box::Name, How::Pasted, u"ion\u2028pop"_qs, u""_qs, "", "U+2028"},
        // Control characters in a single-line box.
        {Box::Name, How::Pasted, u"ion\u001Bpop"_qs, u""_qs, "", "U+001B"},
        {Box::Name, How::Pasted, u"ion\u007Fpop"_qs, u""_qs, "", "U+007F"},
        {Box::Name, How::Pasted, u"ion\u0001pop"_qs, u""_qs, "", "U+0001"},
        {Box::Name, How::Pasted, u"ion\r\npop"_qs, u""_qs, "", "U+000D, U+000A"},
        {Box::Code, How::Pasted, QString::fromUtf16(u"07\u0000", 3), u""_qs, "", "U+0000"},
        // The length counts stored characters; a pair is never split.
        {Box::Code, How::Pasted, u"123456789012😀"_qs, u""_qs, "", "😀"},
        {Box::Code, How::Typed, u"12345678901234"_qs, u"1234567890123"_qs, "1234567890123", "Cel mult 13"},
        {Box::Code, How::Pasted, u"2680314351007 x"_qs, u"2680314351007"_qs, "2680314351007", "Cel mult 13"},
        // The edit box takes line breaks, stored as CR LF, two characters each.
        {Box::Remarks, How::Pasted, u"rând 1\r\nrând 2"_qs, u"rând 1\nrând 2"_qs, "r\xE2nd 1\r\nr\xE2nd 2", ""},
        {Box::Remarks, How::Pasted, u"șef\tcatedră"_qs, u"şef catedră"_qs, "\xBA" "ef catedr\xE3", ""},
        {Box::Remarks, How::Pasted, u"a\u001Bb"_qs, u""_qs, "", "U+001B"},
        {Box::Remarks, How::Pasted, u"concediu Ωmega"_qs, u""_qs, "", "Ω"},
        {Box::Remarks, How::Typed, u"0123456789012345678\n"_qs, u"0123456789012345678"_qs, "0123456789012345678",
         "Cel mult 20"},
        // Numbers: the comma is the decimal point; nothing is joined unseen.
        {Box::Hours, How::Typed, u"18,5"_qs, u"18.5"_qs, "18.50", ""},
        {Box::Seniority, How::Typed, u"12,5"_qs, u"12.5"_qs, "12.50", ""},
        {Box::Hours, How::Pasted, u"18,25"_qs, u"18.25"_qs, "18.25", ""},
        {Box::Hours, How::Typed, u"1234"_qs, u"123"_qs, "123.00", "cel mult 3"},
        {Box::Hours, How::Pasted, u"1 234"_qs, u"0.00"_qs, "0.00", "doar cifre"},
        {Box::Year, How::Typed, u"2009"_qs, u"2009"_qs, "2009.00", ""},
        {Box::Year, How::Pasted, u"2009,5"_qs, u"0"_qs, "0.00", "doar cifre"},
    };
    // Each case builds a fresh form and releases it, so no text, note or focus carries over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        Window w = form();
        // Activating the window lets focus and key events reach the box.
        QApplication::setActiveWindow(widget(w));
        Control box = w.control(nameOf(c.box));
        QWidget* qbox = widget(box);
        box.SetFocus();
        if (c.how == How::Typed)
            windowtest::typeText(qbox, c.input);
        else
            paste(qbox, c.input);
        EXPECT_EQ(shownBy(qbox), c.shown);
        // The expected note need only appear within the note shown; when none is expected, the
        // note must be empty.
        const QString note = detail::refusalNoteShown(qbox);
        if (*c.note)
            EXPECT_TRUE(note.contains(QString::fromUtf8(c.note))) << note.toStdString();
        else
            EXPECT_TRUE(note.isEmpty()) << note.toStdString();
        // A character field is padded to its width, so blanks are stripped at both ends before
        // comparing.
        std::string kept = stored(box, fieldOf(c.box));
        while (!kept.empty() && kept.back() == ' ') kept.pop_back();
        while (!kept.empty() && kept.front() == ' ') kept.erase(kept.begin());
        EXPECT_EQ(kept, c.stored);
        w.Release();
        // Any window still defined is released, so the next form can define the same names again.
        toolkittest::releaseAllWindows();
    }
}

TEST_F(Input, TextSetByTheProgramIsShownAsStoredAndOnlyNewTextIsLookedAt)
{
    Window w = form();
    Control name = w.control("Txtnume");
    // A name stored before the box refused such things: shown as it is.
    name.SetValue("Popescu\tIon");
    EXPECT_EQ(name.Value().text(), "Popescu\tIon");
    auto* line = static_cast<QLineEdit*>(widget(name));
    line->setFocus();
    // The cursor moves to the end without selecting, so typing appends instead of replacing the
    // text selected on focus.
    line->end(false);
    // Only the new keys are filtered and raised: " ș" becomes " Ş", while the earlier tab and
    // lower case stay.
    windowtest::typeText(line, u" ș"_qs);
    EXPECT_EQ(line->text(), u"Popescu\tIon Ş"_qs);
}

TEST_F(Input, AnAltChordNoShortcutTakesTypesNothing)
{
    Window w = Window::define({.name = "frmAlt", .title = "Test", .rect = {0, 0, 400, 300}});
    int saved = 0;
    int left = 0;
    QImage picture(18, 18, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    ASSERT_TRUE(picture.save(QString::fromStdString((folder / "Cerrar.bmp").string()), "BMP"));
    Toolbar bar = w.toolbar("Tolb", {});
    Control iesire = bar.button("Btiesire", {.caption = "&Iesire", .picture = "Cerrar.bmp", .onClick = [&] { ++left; }});
    Control name = w.textBox("Txtnume", {10, 50, 300, 20}, {.upperCase = true});
    Control hours = w.numberBox("Txtnorma", {10, 80, 50, 20}, {.mask = "999.99"});
    Control remarks = w.editBox("edObs", {10, 110, 300, 50}, {});
    w.button("BtSave", {10, 200, 90, 22}, {.caption = "&Salveaza", .onClick = [&] { ++saved; }});
    w.Show();
    QApplication::setActiveWindow(widget(w));
    bar.SetEnabled(false);  // edit mode: the toolbar's shortcuts rest

    name.SetFocus();
    QTest::keyClicks(widget(name), "popescu ion");
    for (const Qt::Key key : {Qt::Key_I, Qt::Key_M, Qt::Key_C, Qt::Key_T, Qt::Key_5})
        QTest::keyClick(widget(name), key, Qt::AltModifier);
    EXPECT_EQ(name.Value().text(), "POPESCU ION");
    EXPECT_EQ(left, 0);
    QTest::keyClick(widget(name), Qt::Key_S, Qt::AltModifier);  // the button's shortcut still works
    // The loop polls up to 100 times, 20 ms apart, which is about two seconds.
    for (int k = 0; k < 100 && saved == 0; ++k) QTest::qWait(20);  // a mnemonic clicks after a short delay
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(name.Value().text(), "POPESCU ION");

    // AltGr (Ctrl+Alt on Windows) types the Romanian letters.
    name.SetFocus();
    QTest::keyClick(widget(name), Qt::Key_End);
    // Ctrl+Alt carrying text is taken as AltGr, and the letter is typed, stored as one byte.
    QTest::sendKeyEvent(QTest::Press, widget(name), Qt::Key_S, u"ș"_qs, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(name.Value().text(), "POPESCU ION\xAA");

    hours.SetFocus();
    // The Alt chord types nothing, so only the plain "2" enters.
    QTest::keyClick(widget(hours), Qt::Key_1, Qt::AltModifier);
    QTest::keyClick(widget(hours), Qt::Key_2);
    EXPECT_EQ(hours.DisplayValue(), "2");

    remarks.SetFocus();
    QTest::keyClicks(widget(remarks), "ab");
    // Alt+M types nothing in the edit box either.
    QTest::keyClick(widget(remarks), Qt::Key_M, Qt::AltModifier);
    EXPECT_EQ(remarks.Value().text(), "ab");

    // With the toolbar enabled its shortcut runs and types nothing.
    bar.SetEnabled(true);
    name.SetFocus();
    QTest::keyClick(widget(name), Qt::Key_I, Qt::AltModifier);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(name.Value().text(), "POPESCU ION\xAA");
    (void)iesire;
}

TEST_F(Input, CellEditorsOfABrowseKeepTheSameRules)
{
    open("discipline", {{"DISCIPLINA", 'C', 10}, {"NRORE", 'N', 5, 2}}, {{{"FIZICA", "2.00"}}});
    Window w = Window::define({.name = "frmCells", .title = "Test", .rect = {0, 0, 400, 300}, .workspace = &ws});
    Control list = w.browse("brDis", {10, 10, 300, 200},
                            {.workArea = "discipline",
                             .columns = {{"Disciplina", 100, "DISCIPLINA"}, {"Ore", 50, "NRORE"}},
                             .inPlaceEdit = true});
    w.Show();
    QApplication::setActiveWindow(widget(w));
    list.SetValue(1);
    auto* view = widget(list);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Return);  // edits the first cell
    // The visible line edit under the view is the cell editor currently open.
    auto editorOf = [view]() -> QLineEdit* {
        for (QLineEdit* line : view->findChildren<QLineEdit*>())
            if (line->isVisible()) return line;
        return nullptr;
    };
    QLineEdit* editor = editorOf();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    // Cyrillic has no bytes in the encoding, so the whole paste is refused and "FIZICA" stays.
    paste(editor, u"Чтение"_qs);
    EXPECT_EQ(editor->text(), "FIZICA");
    editor->selectAll();
    // Comma-below letters are typed and shown as their cedilla forms, as in the text boxes.
    windowtest::typeText(editor, u"știință"_qs);
    EXPECT_EQ(editor->text(), u"ştiinţă"_qs);
    QTest::keyClick(editor, Qt::Key_Return);  // writes, then edits the hours
    editor = editorOf();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    // The comma is the decimal point, so "3,5" is stored as 3.5.
    windowtest::typeText(editor, u"3,5"_qs);
    QTest::keyClick(editor, Qt::Key_Return);
    ws.DBSELECTAREA("discipline");
    ws.DBGOTO(1);
    // DISCIPLINA is 10 wide, so the seven letters are followed by three padding blanks.
    EXPECT_EQ(runtime::textOf(ws.FIELDGET("DISCIPLINA")), "\xBAtiin\xFE\xE3   ");
    EXPECT_DOUBLE_EQ(runtime::numberOf(ws.FIELDGET("NRORE")), 3.5);
}

}  // namespace
