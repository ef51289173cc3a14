// The data browse: a table view over a BrowseModel, with the selection rules,
// browse synchronisation and in-place editing (internal).
#pragma once

#include <QTableView>

#include <vector>

#include "toolkit/browse_model.h"
#include "toolkit/control_defs.h"
#include "toolkit/type_ahead.h"

namespace toolkit::detail {

struct ControlEntry;

class BrowseView : public QTableView {
public:
    BrowseView(QWidget* parent, const BrowseDef& def, ControlEntry* owner);

    BrowseModel& records() { return *model_; }

    long value() const;  // selected record number, 0 when none

    // Re-reads the rows, selects the record mid-page, moves the table to it
    // when synchronising, and runs the change operation.
    void setValue(long recno);

    // Re-reads the rows keeping the selected record on its screen row.
    void refresh();

    // Activation: re-reads the rows and selects the last value set, or at
    // first the table's current record; no change operation runs.
    void activate();

    // Letters typed on the list: the first row from the selected one whose
    // first column begins with them, letters as a search takes them.
    void keyboardSearch(const QString& search) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void select(long recno, QAbstractItemView::ScrollHint hint);
    void selectionMoved();
    void synchronise(long recno);
    void editCell(int row, int column, bool walking);
    void editorClosed(bool written);
    void fitColumns();

    BrowseModel* model_;
    std::vector<int> declaredWidths_;
    ControlEntry* owner_;
    bool inPlaceEdit_;
    bool quiet_ = false;  // selection changes made by the toolkit itself
    long last_ = 0;       // the last value set; 0 when none yet
    bool walking_ = false;
    int walkColumn_ = 0;
    long walkRecord_ = 0;
    int editingColumn_ = -1;
    TypeAhead typeAhead_;
};

}  // namespace toolkit::detail
