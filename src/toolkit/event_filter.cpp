// Keys and focus as every control needs them: a focused text box selects its
// text, focus operations, Enter navigation, and the toolbar's Alt shortcuts,
// which take precedence over the same letters elsewhere while they are enabled;
// an Alt chord no shortcut takes types nothing into a box.
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

#include "toolkit/entries.h"
#include "toolkit/settings.h"
#include "toolkit/text_input_filter.h"
#include "toolkit/window_widget.h"

namespace toolkit::detail {
namespace {

QWidget* nextFocusable(QWidget* from)
{
    // Walks Qt's focus chain and stops after one full circle, giving null when no other widget
    // qualifies.
    QWidget* next = from->nextInFocusChain();
    while (next && next != from) {
        // Only a visible, enabled, Tab-focusable widget of a toolkit control in the same top-level
        // window qualifies.
        if (next->window() == from->window() && next->isVisible() && next->isEnabled() &&
            (next->focusPolicy() & Qt::TabFocus) && controlOf(next))
            return next;
        next = next->nextInFocusChain();
    }
    return nullptr;
}

// The enabled tool button of the window's toolbar whose caption has this letter.
ControlEntry* toolButtonFor(QWidget* focus, const QKeyEvent* key)
{
    // Only plain Alt chords count; with Ctrl or Meta as well (AltGr on Windows) the key is left to
    // typing.
    if (!(key->modifiers() & Qt::AltModifier) || (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return nullptr;
    // A key that neither types text nor is a letter or digit key cannot match a caption letter.
    if (key->text().isEmpty() && (key->key() < Qt::Key_A || key->key() > Qt::Key_Z) &&
        (key->key() < Qt::Key_0 || key->key() > Qt::Key_9))
        return nullptr;
    // Letter keys carry their upper-case code, so Alt+e and Alt+E both look for "E".
    const QChar letter = key->key() <= 0xFFFF ? QChar(key->key()).toUpper() : QChar();
    // With no focused widget, the active window stands in.
    QWidget* top = focus ? focus->window() : QApplication::activeWindow();
    if (!top) return nullptr;
    for (const auto& window : windows()) {
        // Released windows are skipped, and only the window that has the focus is searched, so a
        // letter on another window's toolbar does nothing.
        if (window->released || static_cast<QWidget*>(window->widget.data()) != top) continue;
        for (const auto& control : window->controls) {
            // A disabled toolbar silences all its buttons' letters; among enabled toolbars and
            // buttons, the first match in creation order wins.
            if (control->kind != Kind::Toolbar || !control->widget || !control->widget->isEnabled()) continue;
            for (ControlEntry* button : control->toolButtons)
                if (button->shortcut == letter && button->widget && button->widget->isEnabled()) return button;
        }
    }
    return nullptr;
}

// Alt with a key that types something, which no enabled shortcut took. AltGr
// (Ctrl+Alt on Windows) and Alt with keypad digits type characters and pass.
bool isBareAltChord(const QKeyEvent* key)
{
    const Qt::KeyboardModifiers modifiers = key->modifiers();
    // Alt with the keypad is let through, so Alt plus keypad digits can compose a character.
    if (!(modifiers & Qt::AltModifier) || (modifiers & (Qt::ControlModifier | Qt::MetaModifier | Qt::KeypadModifier)))
        return false;
    const bool letterOrDigit = (key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z) ||
                               (key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9);
    const QString text = key->text();
    // A letter or digit key counts even without text, as does any key whose text starts with a
    // printable character.
    return letterOrDigit || (!text.isEmpty() && text.at(0).isPrint());
}

bool isEnterKey(const QKeyEvent* key)
{
    // Shift+Enter still counts; Enter with Alt or Ctrl is left to the usual handling.
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           !(key->modifiers() & (Qt::AltModifier | Qt::ControlModifier));
}

class EventFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
        // ShortcutOverride is filtered like KeyPress so that a toolbar letter is claimed before
        // any Qt shortcut on the same letter can take it.
        case QEvent::KeyPress: return key(watched, static_cast<QKeyEvent*>(event));
        // Focus events always pass on, so the widgets still see their own focus changes.
        case QEvent::FocusIn: focusIn(watched); return false;
        case QEvent::FocusOut: focusOut(watched, static_cast<QFocusEvent*>(event)); return false;
        default: return false;
        }
    }

private:
    bool key(QObject* watched, QKeyEvent* event)
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget) return false;
        if (ControlEntry* button = toolButtonFor(widget, event)) {
            // On the override the key is only accepted; the click happens on the KeyPress that
            // follows, so one press clicks once.
            event->accept();
            if (event->type() == QEvent::KeyPress) {
                QPointer<QWidget> target = button->widget;
                if (target) static_cast<QToolButton*>(target.data())->click();
            }
            return true;
        }
        // Swallowed, so an Alt chord that no shortcut took types no character into a text box.
        if (event->type() == QEvent::KeyPress && isBareAltChord(event) && isTextInput(watched)) {
            event->accept();
            return true;
        }
        // Enter moves the focus only while the setting is on and only out of text, number and
        // combo boxes; every other control gets Enter as usual.
        if (event->type() != QEvent::KeyPress || !isEnterKey(event) || !EnterNavigation()) return false;
        ControlEntry* control = controlOf(watched);
        if (!control || (control->kind != Kind::TextBox && control->kind != Kind::NumberBox &&
                         control->kind != Kind::Combo))
            return false;
        // Returns true even when no next control exists, so Enter never reaches the box itself.
        if (QWidget* next = nextFocusable(widget)) next->setFocus(Qt::TabFocusReason);
        return true;
    }

    void focusIn(QObject* watched)
    {
        ControlEntry* control = controlOf(watched);
        if (!control || control->window->released) return;
        if (auto* line = qobject_cast<QLineEdit*>(watched)) {
            // Selection waits for the event loop, because a mouse click that gave the focus places
            // the cursor after FocusIn and would undo an immediate selectAll; the guard skips a
            // box that was deleted or lost the focus meanwhile.
            QPointer<QLineEdit> guarded = line;
            QTimer::singleShot(0, line, [guarded] {
                if (guarded && guarded->hasFocus()) guarded->selectAll();
            });
        }
        runEvent(*control, control->onGotFocus);
    }

    void focusOut(QObject* watched, const QFocusEvent* event)
    {
        // Losing the focus only because another window became active or a popup opened is not a
        // real leave, so onLostFocus does not run.
        if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) return;
        ControlEntry* control = controlOf(watched);
        // runEvent itself skips a control whose window is gone.
        if (control) runEvent(*control, control->onLostFocus);
    }
};

}  // namespace

void ensureEventFilter()
{
    static QPointer<EventFilter> filter;
    // Installed once, and only after a QApplication exists; the QPointer turns null if the filter
    // dies with the application, so a later application gets a new one.
    if (filter || !qApp) return;
    filter = new EventFilter(qApp);
    // Installed on the application, so every widget's events pass through the filter first.
    qApp->installEventFilter(filter);
}

}  // namespace toolkit::detail
