/*
 * Screens every change to a text box before the box shows it. reviewEdit finds the unchanged start
 * and end of the old and new text, then normalises and filters only the changed middle under
 * TextRules. TextValidator and NumberValidator run inside QLineEdit's validation and remember the
 * last accepted text, so a repeat of it, or program text announced through setBoxText, passes
 * unchecked. EditBoxWidget routes keys, committed input-method text and pasted or dropped data
 * through insertChecked, which puts in the reviewed result as one replaced span. A refusal or a
 * cut goes to signalRefusal: a beep and a note label that is reused per window and hidden by its
 * own timer.
 */
#include "toolkit/text_input_filter.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QMimeData>
#include <QRegularExpression>
#include <QScreen>
#include <QTextCursor>
#include <QToolTip>
#include <algorithm>
#include <optional>

#include "runtime/cp1250.h"

namespace toolkit::detail {
namespace {

// How long a note stays up. The timer restarts with each new note.
constexpr int kNoteMilliseconds = 6000;
// The object name by which a window's one note label is found again, both for reuse and by
// refusalNoteShown.
const QString kNoteName = QStringLiteral("refusalNote");

// Only a multi-line box takes these as breaks, each stored as '\n'. Elsewhere they fall to the
// control check and are refused.
bool isLineBreak(char32_t c)
{
    return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029;
}

// Control, format and separator characters; the blank is none of them.
bool isControlLike(char32_t c)
{
    // The C0 controls, DEL and the C1 controls are caught by range before the category test. Space
    // separators other than the blank count as control-like.
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F)) return true;
    switch (QChar::category(c)) {
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return true;
    case QChar::Separator_Space: return c != u' ';
    default: return false;
    }
}

QString shown(char32_t c, bool asCode)
{
    // Controls, and anything that does not print, are shown as a code: 0x200B gives "U+200B".
    if (asCode || !QChar::isPrint(c)) return QString("U+%1").arg(static_cast<uint>(c), 4, 16, QChar('0')).toUpper();
    return QString::fromUcs4(&c, 1);
}

QString listed(const std::vector<char32_t>& characters, bool asCode)
{
    QStringList parts;
    for (char32_t c : characters) parts << shown(c, asCode);
    return parts.join(", ");
}

// Keeps the note free of repeats, in the order the characters were first seen.
void addOnce(std::vector<char32_t>& list, char32_t c)
{
    if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
}

// Length of the common start and of the common end of two texts, the end
// not reaching into the start, neither splitting a surrogate pair.
std::pair<int, int> commonEnds(const QString& a, const QString& b)
{
    // Example: "abc" to "abXc" gives start 2 and end 1, so the changed part of b is "X".
    const int shorter = static_cast<int>(std::min(a.size(), b.size()));
    int start = 0;
    while (start < shorter && a.at(start) == b.at(start)) ++start;
    // When the common start stops just after a high surrogate, it backs off one so that the pair
    // stays whole in the changed part.
    if (start > 0 && start < b.size() && b.at(start - 1).isHighSurrogate()) --start;
    int end = 0;
    while (end < shorter - start && a.at(a.size() - 1 - end) == b.at(b.size() - 1 - end)) ++end;
    if (end > 0 && b.size() - end > 0 && b.at(b.size() - end).isLowSurrogate()) --end;
    return {start, end};
}

}  // namespace

int storedLength(const QString& text, bool multiLine)
{
    // In a multi-line box each '\n' counts twice: "a\nb" gives 3 + 1 = 4.
    return static_cast<int>(text.size() + (multiLine ? text.count(u'\n') : 0));
}

ReviewedEdit reviewEdit(const QString& before, const QString& after, int cursor, const TextRules& rules)
{
    // The changed span of `after` runs from `same` up to after.size() - sameEnd.
    const auto [same, sameEnd] = commonEnds(before, after);
    // The character before the change goes along, as a combining mark typed
    // or pasted after it composes with it.
    const int withContext = same > 0 ? same - 1 : 0;
    const QString context = after.mid(withContext, same - withContext);
    QString fresh = (context + after.mid(same, after.size() - sameEnd - same)).normalized(QString::NormalizationForm_C);
    // When normalisation composed the context character with the new text, fresh no longer starts
    // with it. The composed result then replaces that character, and head stops before it.
    const bool contextKept = fresh.startsWith(context);
    if (contextKept) fresh.remove(0, context.size());
    const QString head = after.left(contextKept ? same : withContext);
    const QString tail = after.right(sameEnd);

    QString taken;
    std::vector<char32_t> unstorable;
    std::vector<char32_t> controls;
    // Works on code points, so a surrogate pair is judged as one character.
    const QList<uint> codes = fresh.toUcs4();
    for (qsizetype k = 0; k < codes.size(); ++k) {
        char32_t c = codes[k];
        if (rules.multiLine && isLineBreak(c)) {
            // A CR LF pair becomes one '\n', as do a lone CR and the Unicode separators.
            if (c == u'\r' && k + 1 < codes.size() && codes[k + 1] == u'\n') ++k;
            taken += u'\n';
            continue;
        }
        // A tab and a no-break space become a blank before the checks, so they are never refused.
        if (c == u'\t' || c == 0x00A0) c = u' ';
        c = runtime::withCedilla(c);
        if (isControlLike(c)) {
            addOnce(controls, c);
            continue;
        }
        // A character that cp1250ByteOf gives no byte for is only collected here. The whole edit
        // is refused below.
        if (!runtime::cp1250ByteOf(c)) {
            addOnce(unstorable, c);
            continue;
        }
        if (rules.upperCase) {
            // The capital is taken only if the code page has it. Otherwise the letter stays as
            // typed.
            const char32_t capital = QChar::toUpper(c);
            if (capital != c && runtime::cp1250ByteOf(capital)) c = capital;
        }
        taken += QString::fromUcs4(&c, 1);
    }

    ReviewedEdit result;
    // Any refused character refuses the whole edit, and the box keeps `before`. The note lists
    // unstorable characters as themselves and controls by their codes.
    if (!unstorable.empty() || !controls.empty()) {
        QStringList lines;
        if (!unstorable.empty()) lines << "Caractere pe care tabelul nu le poate pastra: " + listed(unstorable, false);
        if (!controls.empty()) lines << "Caractere de control refuzate: " + listed(controls, true);
        result.refused = true;
        result.note = lines.join("\n");
        return result;
    }

    if (rules.maxLength > 0) {
        // Example: with a maximum of 10 and head plus tail taking 8, a pasted "abcd" has room 2.
        // It is cut to "ab", the note names the limit, and the edit goes through.
        const int room = rules.maxLength - storedLength(head, rules.multiLine) - storedLength(tail, rules.multiLine);
        if (storedLength(taken, rules.multiLine) > room) {
            const bool broughtSomething = !taken.isEmpty();
            while (!taken.isEmpty() && storedLength(taken, rules.multiLine) > room) taken.chop(1);
            result.note = QString("Cel mult %1 caractere.").arg(rules.maxLength);
            // An edit that brought characters but kept none is refused. An edit that brought
            // nothing, such as a deletion, still goes through even when the text is over the
            // limit.
            if (broughtSomething && taken.isEmpty()) {
                result.refused = true;
                return result;
            }
        }
    }

    result.text = head + taken + tail;
    const int changedEnd = static_cast<int>(after.size() - sameEnd);
    // A cursor before the change stays where it is, and one inside it goes to the end of the taken
    // text. One after it moves by the change in length: "ab" + "cdef" + "z" with the cursor at 6,
    // cut to "cd", gives 2 + 2 + 0 = 4.
    if (cursor <= head.size())
        result.cursor = cursor;
    else if (cursor >= changedEnd)
        result.cursor = static_cast<int>(head.size() + taken.size()) + (cursor - changedEnd);
    else
        result.cursor = static_cast<int>(head.size() + taken.size());
    return result;
}

namespace {

// Where the note covers no control of the window but the box it speaks of:
// under the box, above it, or beside it, within the window; none when every
// such place covers one.
std::optional<QPoint> freePlaceNear(const QWidget* top, const QWidget* box, QSize note)
{
    // The box's rectangle in the top window's coordinates, which all the candidate places use.
    const QRect boxRect(box->mapTo(top, QPoint(0, 0)), box->size());
    QList<QRect> taken;
    for (const QWidget* w : top->findChildren<QWidget*>()) {
        // Windows, hidden widgets, the box and its ancestors and descendants are left out. An
        // ancestor would always overlap the box and rule out every place.
        if (w->isWindow() || !w->isVisible() || w == box || w->isAncestorOf(box) || box->isAncestorOf(w)) continue;
        taken << QRect(w->mapTo(top, QPoint(0, 0)), w->size());
    }
    // The tries in order: below the box (aligned left, then right), above it (aligned left, then
    // right), then right of it and left of it.
    const QPoint places[] = {
        {boxRect.left(), boxRect.bottom() + 2},
        {boxRect.right() + 1 - note.width(), boxRect.bottom() + 2},
        {boxRect.left(), boxRect.top() - 1 - note.height()},
        {boxRect.right() + 1 - note.width(), boxRect.top() - 1 - note.height()},
        {boxRect.right() + 4, boxRect.top()},
        {boxRect.left() - 4 - note.width(), boxRect.top()},
    };
    for (const QPoint& at : places) {
        const QRect place(at, note);
        // A place that reaches outside the window's rectangle is skipped.
        if (!top->rect().contains(place)) continue;
        if (std::none_of(taken.begin(), taken.end(), [&](const QRect& r) { return r.intersects(place); })) return at;
    }
    return std::nullopt;
}

}  // namespace

void signalRefusal(QWidget* box, const QString& note)
{
    // The beep sounds even when there is no note to show.
    QApplication::beep();
    if (!box || note.isEmpty()) return;
    // A small window of its own that the mouse goes through, kept for a few
    // seconds (a tooltip would go with the next key release): near the box
    // where it covers no other control, else just under the window (above
    // it, when the screen has no room below), never over a control it could
    // hide or a click could miss.
    QWidget* top = box->window();
    // One label per window, found by name among its direct children. It is created once, together
    // with its hide timer.
    auto* label = top->findChild<QLabel*>(kNoteName, Qt::FindDirectChildrenOnly);
    if (!label) {
        label = new QLabel(top, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                                    Qt::WindowDoesNotAcceptFocus);
        label->setObjectName(kNoteName);
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
        label->setMargin(2);
        label->setAutoFillBackground(true);
        label->setPalette(QToolTip::palette());
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setAttribute(Qt::WA_ShowWithoutActivating);
        // The timer is a child of the label, which is how findChild finds it further on.
        auto* timer = new QTimer(label);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, label, &QWidget::hide);
    }
    label->setText(note);
    label->adjustSize();
    QPoint at;
    if (const std::optional<QPoint> near = freePlaceNear(top, box, label->size())) {
        at = top->mapToGlobal(*near);
    } else {
        const QRect frame = top->frameGeometry();
        const QScreen* screen = top->screen() ? top->screen() : QGuiApplication::primaryScreen();
        // Without any screen, the window frame stretched up and down by the label's height serves
        // as the area.
        const QRect area = screen ? screen->availableGeometry() : frame.adjusted(0, -label->height(), 0, label->height());
        // Below the frame and in line with the box's left edge. It moves above when the screen has
        // no room below. The x is clamped into the area, with the left edge winning when the label
        // is wider.
        at = QPoint(box->mapToGlobal(QPoint(0, 0)).x(), frame.bottom() + 2);
        if (at.y() + label->height() > area.bottom()) at.setY(frame.top() - 2 - label->height());
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - label->width())));
    }
    label->move(at);
    label->show();
    label->raise();
    // Restarting the timer gives the newest note its full time.
    label->findChild<QTimer*>()->start(kNoteMilliseconds);
}

QString refusalNoteShown(const QWidget* box)
{
    const auto* label = box->window()->findChild<QLabel*>(kNoteName, Qt::FindDirectChildrenOnly);
    // Empty when no note has been made for the window, or when it has been hidden.
    return label && label->isVisible() ? label->text() : QString();
}

TextValidator::TextValidator(const TextRules& rules, QLineEdit* box) : QValidator(box), rules_(rules), box_(box) {}

QValidator::State TextValidator::validate(QString& input, int& pos) const
{
    // Text already accepted passes without review. This covers repeat validation of the same text
    // and program text announced through expect.
    if (input == accepted_) return Acceptable;
    const ReviewedEdit edit = reviewEdit(accepted_, input, pos, rules_);
    if (!edit.note.isEmpty()) signalRefusal(box_, edit.note);
    if (edit.refused) return Invalid;
    // The validator may rewrite the input and the cursor, so the box shows exactly what was taken.
    input = edit.text;
    pos = edit.cursor;
    // The accepted text becomes the base of the next comparison, so only each new change is
    // reviewed.
    accepted_ = edit.text;
    return Acceptable;
}

NumberValidator::NumberValidator(int whole, int decimals, QLineEdit* box)
    : QValidator(box), whole_(whole), decimals_(decimals), box_(box)
{
}

QValidator::State NumberValidator::validate(QString& input, int& pos) const
{
    if (input == accepted_) return Acceptable;
    QString number = input;
    // The comma becomes a point before matching, and the box then shows the point.
    number.replace(u',', u'.');
    // Example with 3 whole digits and 1 decimal: "18,5" becomes "18.5" and matches, "18.55" fails,
    // and "" and "18." match because both parts may be empty.
    const QRegularExpression pattern(decimals_ == 0
                                         ? QString("^\\d{0,%1}$").arg(whole_)
                                         : QString("^\\d{0,%1}(\\.\\d{0,%2})?$").arg(whole_).arg(decimals_));
    if (!pattern.match(number).hasMatch()) {
        signalRefusal(box_, decimals_ == 0
                                ? QString("Se primesc doar cifre, cel mult %1.").arg(whole_)
                                : QString("Se primesc doar cifre si virgula: cel mult %1 cifre inainte de virgula "
                                          "si %2 dupa (de exemplu 18,5).")
                                      .arg(whole_)
                                      .arg(decimals_));
        return Invalid;
    }
    input = number;
    pos = std::min(pos, static_cast<int>(input.size()));
    accepted_ = number;
    return Acceptable;
}

void setBoxText(QLineEdit* box, const QString& text)
{
    // The text is announced first so that the next user edit is compared with it. Otherwise that
    // edit would be reviewed against the old text, and the program's text judged as typed.
    if (const auto* rules = dynamic_cast<const TextValidator*>(box->validator())) rules->expect(text);
    if (const auto* mask = dynamic_cast<const NumberValidator*>(box->validator())) mask->expect(text);
    box->setText(text);
}

EditBoxWidget::EditBoxWidget(QWidget* parent) : QPlainTextEdit(parent)
{
    // setRules replaces the whole struct, this flag included.
    rules_.multiLine = true;
}

void EditBoxWidget::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Ctrl without Alt is a command (copy, undo and the like) and is left to the base class. Ctrl
    // with Alt can produce text and is treated as typing.
    const bool command = (modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier);
    // Enter without Ctrl or Alt inserts a line break through the same checks as typed text.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !(modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
        insertChecked("\n");
        event->accept();
        return;
    }
    const QString text = event->text();
    // Printable typed text goes through the checks. Control keys, commands and a read-only box go
    // to the base class.
    if (!command && !text.isEmpty() && !isControlLike(text.at(0).unicode()) && !isReadOnly()) {
        insertChecked(text);
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void EditBoxWidget::inputMethodEvent(QInputMethodEvent* event)
{
    // Events with no committed text, such as preedit only, pass through unchanged.
    if (event->commitString().isEmpty() || isReadOnly()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    insertChecked(event->commitString());
    // The base class gets only the preedit part, so the committed text, already checked and
    // inserted, is not put in twice.
    QInputMethodEvent preeditOnly(event->preeditString(), event->attributes());
    QPlainTextEdit::inputMethodEvent(&preeditOnly);
    event->accept();
}

void EditBoxWidget::insertFromMimeData(const QMimeData* source)
{
    // Only the text of pasted or dropped data is taken. Other data is ignored and never reaches
    // the base class.
    if (source && source->hasText()) insertChecked(source->text());
}

void EditBoxWidget::insertChecked(const QString& typed)
{
    const QTextCursor current = textCursor();
    const QString before = toPlainText();
    const int from = current.selectionStart();
    // The selection is replaced by the typed text, and the cursor is placed after it.
    const QString after = before.left(from) + typed + before.mid(current.selectionEnd());
    const ReviewedEdit edit = reviewEdit(before, after, static_cast<int>(from + typed.size()), rules_);
    if (!edit.note.isEmpty()) signalRefusal(this, edit.note);
    if (edit.refused) return;

    // Only the changed span is replaced: one step of the box's undo.
    const auto [same, sameEnd] = commonEnds(before, edit.text);
    QTextCursor change(document());
    change.setPosition(same);
    change.setPosition(static_cast<int>(before.size() - sameEnd), QTextCursor::KeepAnchor);
    change.insertText(edit.text.mid(same, edit.text.size() - sameEnd - same));
    QTextCursor placed(document());
    // The cursor is clamped to the text's length.
    placed.setPosition(std::min(edit.cursor, static_cast<int>(edit.text.size())));
    setTextCursor(placed);
    ensureCursorVisible();
}

bool isTextInput(const QObject* widget)
{
    // An edit box always counts. A line edit counts only with one of the two validators.
    if (dynamic_cast<const EditBoxWidget*>(widget)) return true;
    const auto* line = dynamic_cast<const QLineEdit*>(widget);
    return line && (dynamic_cast<const TextValidator*>(line->validator()) ||
                    dynamic_cast<const NumberValidator*>(line->validator()));
}

}  // namespace toolkit::detail
