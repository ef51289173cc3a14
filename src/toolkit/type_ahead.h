// Letters typed in a list or a drop-down list go to the first row from the
// selected one whose text begins with what was typed in quick succession, as
// Qt's lists do, but with letters taken as a search takes them
// (runtime::beginsLike): any case, with or without their marks, so "s" finds
// ŞCOALA and "stef" ŞTEFAN (internal).
#pragma once

#include <QElapsedTimer>
#include <QListView>
#include <QString>

class QAbstractItemModel;

namespace toolkit::detail {

class TypeAhead {
public:
    // The row a key's text leads to in `column` of `model`, the selection at
    // `current` (-1: none); -1 when no row begins so. Keys typed within the
    // system's interval add to the text; the same letter again goes on to the
    // next row that begins with it.
    int find(const QAbstractItemModel& model, int column, int current, const QString& typed);

private:
    QString typed_;
    QElapsedTimer since_;
};

// The list a drop-down list opens, searched so.
class TypeAheadListView : public QListView {
public:
    using QListView::QListView;
    void keyboardSearch(const QString& search) override;

private:
    TypeAhead typeAhead_;
};

}  // namespace toolkit::detail
