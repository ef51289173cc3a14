/*
 * Gives a window's controls a uniform read and write interface over their Qt widgets. Each method
 * first resolves the handle through entry(), then switches on the entry's kind and casts its
 * widget to the Qt class that kind is built from. Value, SetValue and DisplayValue convert between
 * a Datum and widget state; combo and browse controls pass their values to the binding objects
 * held in the entry. Edit-box text is stored with CR LF line breaks but shown with LF only. List
 * rows and tab pages are numbered from 1 here and from 0 in Qt.
 */
#include "toolkit/control.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTreeWidget>

#include "toolkit/browse_view.h"
#include "toolkit/combo_binding.h"
#include "toolkit/entries.h"
#include "toolkit/misuse.h"
#include "toolkit/number_mask.h"
#include "toolkit/qtext.h"
#include "toolkit/text_input_filter.h"

namespace toolkit {

using detail::fromQt;
using detail::toQt;

namespace {

// Strips spaces only, not tabs: "ab  " becomes "ab", and an all-blank text becomes empty.
std::string dropTrailingBlanks(std::string text)
{
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Line breaks of an edit box as the tables keep them.
std::string withCrLf(const QString& text)
{
    QString copy = text;
    copy.replace("\n", "\r\n");
    return fromQt(copy);
}

// Reverses withCrLf, so "a\r\nb" shows as "a\nb"; a lone "\r" stays as it is.
QString withoutCr(const std::string& text)
{
    QString copy = toQt(text);
    copy.replace("\r\n", "\n");
    return copy;
}

// A text comes back unchanged, a number goes through textFromNumber with 0 decimals, and any other
// Datum is taken as logical and written "T" or "F".
std::string textOfDatum(const Datum& value)
{
    if (value.isText()) return value.text();
    if (value.isNumber()) return detail::textFromNumber(value.number(), 0);
    return value.logical() ? "T" : "F";
}

}  // namespace

std::shared_ptr<detail::ControlEntry> Control::entry() const
{
    // The handle holds only a weak pointer, so the entry may already be gone. A released window or
    // a missing widget counts as misuse even while the entry is still alive.
    auto entry = entry_.lock();
    if (!entry || !entry->window || entry->window->released || !entry->widget)
        reportMisuse("GETCONTROL", "Control not defined.");
    return entry;
}

Declared Control::declared() const
{
    auto e = entry();
    return Declared{e->declaredRect, e->onTab, e->declaredFont, e->declaredCaption};
}

std::string Control::name() const
{
    return entry()->name;
}

Kind Control::kind() const
{
    return entry()->kind;
}

// Kinds with no case of their own fall back to DisplayValue and return their shown text.
Datum Control::Value() const
{
    auto e = entry();
    QWidget* w = e->widget;
    switch (e->kind) {
    case Kind::TextBox: return fromQt(static_cast<QLineEdit*>(w)->text());
    case Kind::NumberBox: return detail::numberFromText(fromQt(static_cast<QLineEdit*>(w)->text()), e->decimals);
    case Kind::EditBox: return withCrLf(static_cast<QPlainTextEdit*>(w)->toPlainText());
    case Kind::CheckBox: return static_cast<QCheckBox*>(w)->isChecked();
    case Kind::Combo: return e->combo->value();
    case Kind::Browse: return e->browse->value();
    case Kind::List: {
        auto* tree = static_cast<QTreeWidget*>(w);
        const QTreeWidgetItem* item = tree->currentItem();
        // The current item counts only while it is also selected, so a current row with no
        // selection reads 0. The third top-level item reads 3.
        return item && item->isSelected() ? tree->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) + 1 : 0;
    }
    // A tab widget with no page gives index -1, which reads as 0.
    case Kind::Tab: return static_cast<QTabWidget*>(w)->currentIndex() + 1;
    default: return DisplayValue();
    }
}

void Control::SetValue(const Datum& value)
{
    auto e = entry();
    QWidget* w = e->widget;
    switch (e->kind) {
    // The Datum goes through textOfDatum, so a number or logical is shown as its text.
    case Kind::TextBox: detail::setBoxText(static_cast<QLineEdit*>(w), toQt(dropTrailingBlanks(textOfDatum(value)))); break;
    case Kind::NumberBox:
        // An empty text empties the box, which then reads back as 0.
        detail::setBoxText(static_cast<QLineEdit*>(w), 
            value.isText() && dropTrailingBlanks(value.text()).empty()
                ? QString()
                : toQt(detail::textFromNumber(value.number(), e->decimals)));
        break;
    case Kind::EditBox: static_cast<QPlainTextEdit*>(w)->setPlainText(withoutCr(textOfDatum(value))); break;
    case Kind::CheckBox:
        // onChange runs after every setting, even when the state does not change.
        static_cast<QCheckBox*>(w)->setChecked(value.logical());
        detail::runAction(e->onChange);
        break;
    case Kind::Combo:
        // An empty text chooses nothing, as a stored value with no record would.
        if (value.isText() && dropTrailingBlanks(value.text()).empty())
            e->combo->chooseNothing();
        else
            e->combo->choose(static_cast<long>(value.number()));
        break;
    case Kind::Browse: e->browse->setValue(static_cast<long>(value.number())); break;
    case Kind::List: {
        auto* tree = static_cast<QTreeWidget*>(w);
        // Row numbers start at 1: 3 picks item index 2. A value of 0 or past the end finds no
        // item, and the selection is cleared.
        QTreeWidgetItem* item = tree->topLevelItem(static_cast<int>(value.number()) - 1);
        if (item) {
            tree->setCurrentItem(item);
            tree->scrollToItem(item);
        } else {
            tree->clearSelection();
            tree->setCurrentItem(nullptr);
        }
        detail::runAction(e->onChange);
        break;
    }
    case Kind::Tab: static_cast<QTabWidget*>(w)->setCurrentIndex(static_cast<int>(value.number()) - 1); break;
    case Kind::Label: static_cast<QLabel*>(w)->setText(toQt(textOfDatum(value))); break;
    case Kind::Button:
    case Kind::ToolButton: static_cast<QAbstractButton*>(w)->setText(toQt(textOfDatum(value))); break;
    case Kind::Frame: static_cast<QGroupBox*>(w)->setTitle(toQt(textOfDatum(value))); break;
    case Kind::StatusBar: {
        // Only the first direct QLabel child is treated as the first part. A bar with no labels
        // ignores the value.
        const auto parts = w->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
        if (!parts.isEmpty()) parts.first()->setText(toQt(textOfDatum(value)));
        break;
    }
    default: break;
    }
}

std::string Control::DisplayValue() const
{
    auto e = entry();
    QWidget* w = e->widget;
    switch (e->kind) {
    case Kind::Combo: return fromQt(static_cast<QComboBox*>(w)->currentText());
    case Kind::Label: return fromQt(static_cast<QLabel*>(w)->text());
    case Kind::Button:
    case Kind::ImageButton:
    case Kind::ToolButton: return fromQt(static_cast<QAbstractButton*>(w)->text());
    case Kind::Frame: return fromQt(static_cast<QGroupBox*>(w)->title());
    case Kind::TextBox:
    case Kind::NumberBox: return fromQt(static_cast<QLineEdit*>(w)->text());
    case Kind::EditBox: return withCrLf(static_cast<QPlainTextEdit*>(w)->toPlainText());
    case Kind::CheckBox: return static_cast<QCheckBox*>(w)->isChecked() ? "T" : "F";
    case Kind::Tab: return fromQt(static_cast<QTabWidget*>(w)->tabText(static_cast<QTabWidget*>(w)->currentIndex()));
    case Kind::List: {
        const QTreeWidgetItem* item = static_cast<QTreeWidget*>(w)->currentItem();
        return item ? fromQt(item->text(0)) : std::string();
    }
    case Kind::Browse: {
        auto* view = e->browse;
        // rowOf gives a negative row when the selected record is not among the rows read, and the
        // text is then empty. Otherwise the text is the first column of that row.
        const int row = view->records().rowOf(view->value());
        return row < 0 ? std::string() : fromQt(view->records().index(row, 0).data().toString());
    }
    case Kind::StatusBar: {
        const auto parts = w->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
        return parts.isEmpty() ? std::string() : fromQt(parts.first()->text());
    }
    default: return {};
    }
}

bool Control::Enabled() const
{
    // The control's own setting, whatever a modal window above does to its window.
    return !entry()->widget->testAttribute(Qt::WA_ForceDisabled);
}

void Control::SetEnabled(bool enabled)
{
    // setEnabled(false) sets the Qt::WA_ForceDisabled attribute that Enabled reads. No change
    // operation runs here.
    entry()->widget->setEnabled(enabled);
}

void Control::SetFocus()
{
    auto e = entry();
    QWidget* w = e->widget;
    w->setFocus(Qt::OtherFocusReason);
    // Only line edits, which are text and number boxes, select their text.
    if (auto* line = qobject_cast<QLineEdit*>(w)) line->selectAll();
}

void Control::Refresh()
{
    auto e = entry();
    // A control may hold a browse binding, a combo binding or neither; each one present is
    // refreshed, and the widget is then repainted.
    if (e->browse) e->browse->refresh();
    if (e->combo) e->combo->refill();
    e->widget->update();
}

void Control::SetRows(const std::vector<std::vector<std::string>>& rows)
{
    auto e = entry();
    if (e->kind != Kind::List) reportMisuse("SETROWS", "Control " + e->name + " is not a list.");
    auto* tree = static_cast<QTreeWidget*>(e->widget.data());
    // The tree's signals are blocked until the function returns, so clearing, refilling and
    // dropping the current item all happen without a selection-change signal.
    const QSignalBlocker quiet(tree);
    tree->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(rows.size()));
    for (const auto& row : rows) {
        auto* item = new QTreeWidgetItem;
        // A row with fewer entries than the list has columns leaves the columns after them blank.
        for (std::size_t c = 0; c < row.size(); ++c) {
            item->setText(static_cast<int>(c), toQt(row[c]));
            item->setToolTip(static_cast<int>(c), toQt(row[c]));
        }
        items.append(item);
    }
    tree->addTopLevelItems(items);
    tree->setCurrentItem(nullptr);
}

void Control::SetStretch(Stretch stretch)
{
    auto e = entry();
    e->stretch = stretch;
    // The new setting takes effect at once, because every stretched control of the window is
    // placed again.
    if (e->window) detail::placeStretched(*e->window);
}

std::string Control::RowText(int row, int column) const
{
    auto e = entry();
    // Any other kind reads as empty. Rows and columns are counted from 1, so (1, 1) is the first
    // cell, and a row past the end gives an empty text.
    if (e->kind != Kind::List) return {};
    const QTreeWidgetItem* item = static_cast<QTreeWidget*>(e->widget.data())->topLevelItem(row - 1);
    return item ? fromQt(item->text(column - 1)) : std::string();
}

int Control::RowCount() const
{
    auto e = entry();
    return e->kind == Kind::List ? static_cast<QTreeWidget*>(e->widget.data())->topLevelItemCount() : 0;
}

std::optional<std::vector<long>> Control::AllRows() const
{
    auto e = entry();
    // Rows are read a chunk at a time. Until the records report complete, the list of record
    // numbers could still grow, so nothing is returned.
    if (!e->browse || !e->browse->records().complete()) return std::nullopt;
    return e->browse->records().recordNumbers();
}

}  // namespace toolkit
