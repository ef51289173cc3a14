/*
 * Keeps the text typed in quick succession and finds the row it leads to in one model column. The
 * search starts from the current row, wraps round, and compares with runtime::beginsLike.
 * TypeAheadListView puts this search in place of QListView's own keyboard search.
 */
#include "toolkit/type_ahead.h"

#include <QAbstractItemModel>
#include <QApplication>

#include "runtime/alphabet.h"
#include "toolkit/qtext.h"

namespace toolkit::detail {

int TypeAhead::find(const QAbstractItemModel& model, int column, int current, const QString& typed)
{
    const int rows = model.rowCount();
    if (typed.isEmpty() || rows == 0) return -1;
    // A key within the keyboard interval of the last one adds to the text. Every key restarts the
    // timer.
    const bool goesOn = since_.isValid() && since_.elapsed() <= QApplication::keyboardInputInterval();
    since_.start();
    typed_ = goesOn ? typed_ + typed : typed;
    // A new text starts after the selected row; so does the same letter typed again.
    const bool sameLetter = typed_.size() > 1 && typed_.count(typed_.back()) == typed_.size();
    const bool next = !goesOn || sameLetter;
    const std::string wanted = fromQt(sameLetter ? QString(typed_.front()) : typed_);
    const int start = current < 0 ? 0 : (next ? current + 1 : current);
    for (int k = 0; k < rows; ++k) {
        // The modulo wraps round, so each row is tried once.
        const int row = (start + k) % rows;
        if (runtime::beginsLike(fromQt(model.index(row, column).data().toString()), wanted)) return row;
    }
    return -1;
}

void TypeAheadListView::keyboardSearch(const QString& search)
{
    if (!model()) return;
    const int row = typeAhead_.find(*model(), modelColumn(), currentIndex().row(), search);
    if (row >= 0) setCurrentIndex(model()->index(row, modelColumn(), rootIndex()));
}

}  // namespace toolkit::detail
