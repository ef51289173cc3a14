#include "toolkit/combo_binding.h"

#include <QSignalBlocker>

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
    const QSignalBlocker block(box_);
    box_->clear();
    items_.clear();
    if (areaOpen(ws_, workArea_)) {
        store::Workspace& ws = ws_;
        RecordVisit visit(ws, workArea_);
        const int itemPos = ws.FIELDPOS(itemField_);
        const int valuePos = ws.FIELDPOS(valueField_);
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
    if (nothing_)
        chooseNothing();
    else
        choose(last_);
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
    if (index < 0 || index >= static_cast<int>(items_.size())) return Datum(0);
    return items_[static_cast<std::size_t>(index)].value;
}

void ComboBinding::chosenByUser(int index)
{
    if (index >= 0 && index < static_cast<int>(items_.size())) {
        last_ = items_[static_cast<std::size_t>(index)].recno;
        nothing_ = false;
    }
}

}  // namespace toolkit::detail
