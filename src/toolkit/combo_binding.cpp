/*
 * Fills a drop-down list from a work area's records, one item per record. Each item keeps its
 * record number and the datum of the value field. The choice is remembered by record number in
 * last_, or as no choice in nothing_, so it survives a refill. refill reads the table, restores
 * either no choice or the last record, and then widens the box through fitWidth. choose,
 * chooseNothing and chosenByUser all update last_ and nothing_, which refill reads back.
 */
#include "toolkit/combo_binding.h"

#include <QAbstractItemView>
#include <QGroupBox>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>

#include "toolkit/entries.h"
#include "toolkit/qtext.h"
#include "toolkit/records.h"
#include "toolkit/stored_value.h"

namespace toolkit::detail {

ComboBinding::ComboBinding(store::Workspace& ws, QComboBox* box, std::string workArea, std::string itemField, std::string valueField,
                           long declared)
    : ws_(ws), box_(box), workArea_(std::move(workArea)), itemField_(std::move(itemField)),
      valueField_(std::move(valueField)), last_(declared)
{
}

void ComboBinding::refill()
{
    // Signals are blocked so that clearing and refilling the box does not emit index changes,
    // which would reach chosenByUser through the box's connection and overwrite last_.
    const QSignalBlocker block(box_);
    box_->clear();
    items_.clear();
    if (areaOpen(ws_, workArea_)) {
        store::Workspace& ws = ws_;
        RecordVisit visit(ws, workArea_);
        const int itemPos = ws.FIELDPOS(itemField_);
        const int valuePos = ws.FIELDPOS(valueField_);
        // FIELDPOS gives 1-based positions, with 0 for a field the area lacks. The position less 1
        // below is therefore the field's index in fields().
        if (itemPos == 0 || valuePos == 0) {
            ws.FIELDGET(itemPos == 0 ? itemField_ : valueField_);  // raises: no such field
        } else {
            const store::Field& itemShape = ws.fields()[static_cast<std::size_t>(itemPos - 1)];
            for (ws.DBGOTOP(); !ws.EOF_(); ws.DBSKIP(1)) {
                box_->addItem(cellText(ws.FIELDGET(itemPos), itemShape, ws));
                items_.push_back({ws.RECNO(), datumOf(ws.FIELDGET(valuePos), ws)});
            }
        }
    }
    // A refill keeps the earlier state. After chooseNothing the box stays without a choice;
    // otherwise last_ is looked up among the new items.
    if (nothing_)
        chooseNothing();
    else
        choose(last_);
    fitWidth();
}

namespace {

// The controls beside which `box` stands: those of its window with the same
// parent and, on a tab control, on the same page.
std::vector<QWidget*> neighboursOf(QWidget* box)
{
    std::vector<QWidget*> found;
    const ControlEntry* own = controlOf(box);
    if (!own || !own->window) return found;
    const std::vector<QPointer<QWidget>>* page = nullptr;
    for (const auto& control : own->window->controls)
        for (const auto& widgets : control->pages)
            if (std::find(widgets.begin(), widgets.end(), box) != widgets.end()) page = &widgets;
    for (const auto& control : own->window->controls) {
        QWidget* w = control->widget;
        if (!w || w == box || w->parentWidget() != box->parentWidget()) continue;
        if (page && std::find(page->begin(), page->end(), w) == page->end()) continue;
        found.push_back(w);
    }
    return found;
}

}  // namespace

void ComboBinding::fitWidth()
{
    // Only the first call records the width, before any resize, so later refills never make the
    // box narrower than the window declared it.
    if (declaredWidth_ < 0) declaredWidth_ = box_->width();
    const QFontMetrics metrics(box_->font());
    int longest = 0;
    for (int i = 0; i < box_->count(); ++i) longest = std::max(longest, metrics.horizontalAdvance(box_->itemText(i)));

    QAbstractItemView* list = box_->view();
    const int scrollBar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    const int itemMargins = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1) + 8;
    // The open list gets room for the longest text plus a scroll bar, item margins and its frame,
    // so no item is cut when the list scrolls.
    list->setMinimumWidth(longest + scrollBar + itemMargins + 2 * list->frameWidth());

    QStyleOptionComboBox option;
    option.initFrom(box_);
    option.editable = false;
    const int needed = box_->style()
                           ->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(longest, metrics.height()), box_)
                           .width();
    // Without a parent the room is just what the text needs. With a parent it runs to 2 pixels
    // short of the parent's right edge and is then narrowed by the neighbours.
    int room = box_->parentWidget() ? box_->parentWidget()->width() - box_->x() - 2 : needed;
    const QRect at = box_->geometry();
    for (const QWidget* w : neighboursOf(box_)) {
        const QRect other = w->geometry();
        // Only controls that overlap the box's rows count; a control entirely above or below it
        // leaves the room unchanged.
        if (other.top() > at.bottom() || other.bottom() < at.top()) continue;
        // Example: a box at x 100 declared 120 wide, with the next control at x 300 (not less than
        // 220), gets a room of 300 - 100 - 4 = 196.
        if (other.left() >= at.left() + declaredWidth_)
            room = std::min(room, other.left() - at.left() - 4);  // the next control on its row
        else if (qobject_cast<const QGroupBox*>(w) && other.left() < at.left() && other.right() > at.left())
            room = std::min(room, other.right() - at.left() - 4);  // within the frame drawn around it
    }
    // The width is what is needed, clipped to the room but never below the declared width. With
    // declared 120 and needed 250: a room of 196 gives 196, and a room of 90 gives 120.
    box_->resize(std::max(declaredWidth_, std::min(needed, room)), box_->height());
}

void ComboBinding::chooseNothing()
{
    nothing_ = true;
    const QSignalBlocker block(box_);
    box_->setCurrentIndex(-1);
}

void ComboBinding::choose(long recno)
{
    last_ = recno;
    nothing_ = false;
    const QSignalBlocker block(box_);
    if (items_.empty()) {
        box_->setCurrentIndex(-1);
        return;
    }
    // A record number that no item has falls back to the last item, not to no choice.
    int index = static_cast<int>(items_.size()) - 1;
    for (std::size_t k = 0; k < items_.size(); ++k) {
        if (items_[k].recno == recno) {
            index = static_cast<int>(k);
            break;
        }
    }
    box_->setCurrentIndex(index);
}

Datum ComboBinding::value() const
{
    const int index = box_->currentIndex();
    // Also 0 when nothing is chosen, where the index is -1.
    if (index < 0 || index >= static_cast<int>(items_.size())) return Datum(0);
    return items_[static_cast<std::size_t>(index)].value;
}

void ComboBinding::chosenByUser(int index)
{
    // An index of -1, such as the one the box reports while it is cleared, leaves the remembered
    // record alone.
    if (index >= 0 && index < static_cast<int>(items_.size())) {
        last_ = items_[static_cast<std::size_t>(index)].recno;
        nothing_ = false;
    }
}

}  // namespace toolkit::detail
