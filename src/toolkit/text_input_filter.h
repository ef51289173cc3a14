// What a box takes of the text typed or pasted into it (internal).
//
// The tables hold Windows-1250 text, so a box takes only what they can
// store and shows at once what will be stored: the typed text in its
// composed form, s and t with comma below as their cedilla forms, capitals
// in an upper-case box where 1250 has the capital, a tab (and a no-break
// space) as a blank. A character 1250 lacks, and a control, format or
// separator character (in the multi-line edit box: anything of that kind
// but a line break), is refused with a beep and a short note near the box
// (one that covers no control and lets the mouse through);
// nothing is replaced behind the user's back. Lengths count stored
// characters (a line break is stored as CR LF, two).
#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>
#include <QValidator>

namespace toolkit::detail {

struct TextRules {
    bool upperCase = false;
    bool multiLine = false;
    int maxLength = 0;  // stored characters; 0: no limit
};

// The outcome of one change of a box's text from `before` to `after`.
struct ReviewedEdit {
    bool refused = false;  // the box keeps `before`
    QString text;          // otherwise the text it takes and shows
    int cursor = 0;        // and where its cursor goes
    QString note;          // why something was refused or cut; empty when nothing was
};

// Only what the change brought in is looked at: text already in the box
// stays as it is.
ReviewedEdit reviewEdit(const QString& before, const QString& after, int cursor, const TextRules& rules);

// Number of characters the text takes in a table.
int storedLength(const QString& text, bool multiLine);

// The visible sign of a refusal: a beep and the note for a few seconds,
// under, above or beside the box where it covers no other control of the
// window, else just outside the window under it; the mouse goes through it.
void signalRefusal(QWidget* box, const QString& note);
// The note shown for the box's window now; empty when none.
QString refusalNoteShown(const QWidget* box);

// A single-line box's rules, applied to every change the user makes: typing,
// input methods, pasting, dropping. Text set by the program is announced with
// `expect` first and taken as it is.
class TextValidator : public QValidator {
public:
    TextValidator(const TextRules& rules, QLineEdit* box);
    State validate(QString& input, int& pos) const override;
    void expect(const QString& text) const { accepted_ = text; }

private:
    TextRules rules_;
    QLineEdit* box_;
    mutable QString accepted_;
};

// A number box's mask: digits, and a decimal point typed as "," or "."
// where the mask has decimals; the box shows the point as the mask does.
class NumberValidator : public QValidator {
public:
    NumberValidator(int whole, int decimals, QLineEdit* box);
    State validate(QString& input, int& pos) const override;
    void expect(const QString& text) const { accepted_ = text; }

private:
    int whole_;
    int decimals_;
    QLineEdit* box_;
    mutable QString accepted_;
};

// Sets a line box's text as the program's own, past its validator.
void setBoxText(QLineEdit* box, const QString& text);

// The multi-line edit box with the rules above on every way text comes in.
class EditBoxWidget : public QPlainTextEdit {
public:
    explicit EditBoxWidget(QWidget* parent);
    void setRules(const TextRules& rules) { rules_ = rules; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Replaces the selection with `typed` when the rules take it.
    void insertChecked(const QString& typed);

    TextRules rules_;
};

// A text, number or edit box (or a browse's cell editor) that takes text
// under these rules.
bool isTextInput(const QObject* widget);

}  // namespace toolkit::detail
