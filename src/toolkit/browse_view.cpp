/*
 * Puts a BrowseModel in a table that selects one row at a time, and keeps the selected record in
 * step with the table. setValue, refresh and activate reload the model and reselect a record while
 * quiet_ is set, so selectionMoved reacts only to moves the user makes. synchronise moves the work
 * area to the selected record when BrowseSync() is true. Column widths are refitted on each
 * viewport resize from the declared widths, the headings and the field shapes. With in-place
 * editing, CellDelegate opens a line editor per cell; Enter walks left to right across the
 * selected record's columns, each closed editor tells editorClosed whether its value was written,
 * and a write reloads the rows through refresh.
 */
#include "toolkit/browse_view.h"

#include <algorithm>

#include <QHeaderView>
#include <QHelpEvent>
#include <QToolTip>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>

#include "toolkit/entries.h"
#include "toolkit/qtext.h"
#include "toolkit/records.h"
#include "toolkit/settings.h"
#include "toolkit/text_input_filter.h"

namespace toolkit::detail {
namespace {

// Editor of one cell: Enter or Ctrl+W writes, Escape (or leaving it) changes nothing.
class CellDelegate : public QStyledItemDelegate {
public:
    CellDelegate(BrowseModel* model, std::function<void(bool)> closed, QObject* parent)
        : QStyledItemDelegate(parent), model_(model), closed_(std::move(closed))
    {
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* editor = new QLineEdit(parent);
        const BrowseModel::FieldShape shape = model_->shapeOf(index.column());
        if (shape.type == 'N') {
            // For a numeric field 8 wide with 2 decimals, the validator gets 8 - 2 - 1 = 5 whole
            // digits, one place going to the decimal point; with no decimals all 8 places are
            // whole digits.
            const int whole = shape.decimals > 0 ? shape.width - shape.decimals - 1 : shape.width;
            editor->setValidator(new NumberValidator(whole, shape.decimals, editor));
            editor->setAlignment(Qt::AlignRight);
        } else {
            // The length counts stored characters, which the validator keeps.
            editor->setMaxLength(32767);
            editor->setValidator(new TextValidator(
                {.upperCase = model_->upperCaseEdits(), .maxLength = std::max(0, shape.width)}, editor));
        }
        // The delegate filters its own editor's keys and focus loss; the const_cast is needed
        // because createEditor is const while installEventFilter takes a non-const object.
        editor->installEventFilter(const_cast<CellDelegate*>(this));
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* line = static_cast<QLineEdit*>(editor);
        // The editor starts from the field's value with all of it selected, so typing replaces it.
        setBoxText(line, model_->editText(index));
        line->selectAll();
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // Only a finish with writing_ set lets the editor's text reach the model; a commit the
        // view asks for at any other moment leaves the model alone, and wrote_ records whether
        // setData accepted the text so finish can report it.
        if (writing_) wrote_ = model->setData(index, static_cast<QLineEdit*>(editor)->text(), Qt::EditRole);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* editor = qobject_cast<QLineEdit*>(object);
        if (!editor) return false;
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            const bool ctrlW = key->key() == Qt::Key_W && (key->modifiers() & Qt::ControlModifier);
            if (enter || ctrlW) {
                finish(editor, true);
                return true;
            }
            if (key->key() == Qt::Key_Escape) {
                finish(editor, false);
                return true;
            }
            // Tab and Shift+Tab are swallowed so focus stays in the cell; the base delegate's
            // filter is never called, so these keys are decided here alone.
            if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) return true;
        } else if (event->type() == QEvent::FocusOut && !finishing_) {
            // Losing focus ends the edit unwritten. finishing_ stops the focus loss caused by
            // closing the editor from running finish a second time, and returning false lets the
            // focus change go on.
            finish(editor, false);
            return false;
        }
        return false;
    }

private:
    // The order matters: writing_ is set only around commitData so that setModelData writes just
    // here. The editor is then closed with submit or revert, and closed_ runs last, after
    // finishing_ is cleared, because it may open the next cell's editor or reload the rows.
    void finish(QLineEdit* editor, bool write)
    {
        finishing_ = true;
        writing_ = write;
        wrote_ = false;
        if (write) emit commitData(editor);
        writing_ = false;
        emit closeEditor(editor, write ? QAbstractItemDelegate::SubmitModelCache
                                       : QAbstractItemDelegate::RevertModelCache);
        finishing_ = false;
        // A write the window refused ends like Escape: the walk stops on this cell.
        closed_(wrote_);
    }

    BrowseModel* model_;
    std::function<void(bool)> closed_;
    // Mutable because setModelData, a const override, reads and writes these.
    mutable bool writing_ = false;
    mutable bool wrote_ = false;
    bool finishing_ = false;
};

}  // namespace

BrowseView::BrowseView(QWidget* parent, const BrowseDef& def, ControlEntry* owner)
    : QTableView(parent),
      model_(new BrowseModel(workspaceOf(*owner->window, "DEFINE BROWSE"), def.workArea, def.columns, def.inPlaceEdit, this)),
      owner_(owner),
      inPlaceEdit_(def.inPlaceEdit)
{
    setModel(model_);
    setFont(qtFont(def.font));
    setShowGrid(def.gridLines);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing opens only through editCell (Enter or a double-click), never through the view's own
    // triggers.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // Tab leaves the list instead of moving between cells.
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 4);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    for (std::size_t k = 0; k < def.columns.size(); ++k) {
        setColumnWidth(static_cast<int>(k), def.columns[k].width);
        // The declared widths are kept so that fitColumns starts from them on each resize, not
        // from widths it narrowed before.
        declaredWidths_.push_back(def.columns[k].width);
    }
    if (!def.tooltip.empty()) setToolTip(toQt(def.tooltip));
    if (!def.tabStop) setFocusPolicy(Qt::ClickFocus);
    model_->setEditRules(def.upperCaseEdits, def.onCellWrite);
    if (inPlaceEdit_) setItemDelegate(new CellDelegate(model_, [this](bool written) { editorClosed(written); }, this));

    // Every current-row change, whether made by the user or by select, reaches selectionMoved,
    // which quiet_ filters.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { selectionMoved(); });
}

bool BrowseView::viewportEvent(QEvent* event)
{
    // Each viewport resize refits the columns to the new width.
    if (event->type() == QEvent::Resize) fitColumns();
    // A cell whose text its column cuts shows it whole under the mouse; any
    // other place shows the list's own tip.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        const QString text = index.isValid() ? index.data().toString().trimmed() : QString();
        // The margin is the focus frame's horizontal margin plus one, on each side. With a 2-pixel
        // frame margin, a 90-pixel text needs 96 pixels, so a 95-wide column shows the tip.
        const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
        if (!text.isEmpty() && fontMetrics().horizontalAdvance(text) + margin > columnWidth(index.column())) {
            // The tip is tied to the cell's rectangle, so it goes when the mouse leaves that cell.
            QToolTip::showText(help->globalPos(), text, viewport(), visualRect(index));
            return true;
        }
    }
    return QTableView::viewportEvent(event);
}

namespace {

// Text fields of at most this many characters hold short codes (a class).
constexpr int kShortText = 10;

}  // namespace

// The columns as declared, each at least as wide as its heading and, for a
// number, a date or a short code, as its field's widest value. Where the list has no room
// for them all (declared widths often fill the whole control, and the frame
// and the vertical scroll bar take their part), the widest column gives up the
// difference, down to its own least width, so that no column hides under the
// scroll bar and no horizontal scroll bar appears.
void BrowseView::fitColumns()
{
    const int count = static_cast<int>(declaredWidths_.size());
    if (count == 0) return;
    const int headingMargin = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, horizontalHeader());
    const int cellMargin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    std::vector<int> least(declaredWidths_.size());
    std::vector<int> headings(declaredWidths_.size());
    std::vector<int> widths(declaredWidths_.size());
    int total = 0;
    int widest = 0;
    // The widest declared column gives up width first; on a tie the first of them is taken, since
    // only a strictly larger width moves it.
    for (int k = 1; k < count; ++k)
        if (declaredWidths_[static_cast<std::size_t>(k)] > declaredWidths_[static_cast<std::size_t>(widest)]) widest = k;
    for (int k = 0; k < count; ++k) {
        const auto at = static_cast<std::size_t>(k);
        const QString heading = model()->headerData(k, Qt::Horizontal).toString();
        headings[at] = horizontalHeader()->fontMetrics().horizontalAdvance(heading) + headingMargin;
        least[at] = headings[at];
        const BrowseModel::FieldShape shape = model_->shapeOf(k);
        if (shape.type == 'N' || shape.type == 'D') {
            // A date is taken as 10 digit widths and a number as its field width in digits; a
            // numeric field 8 wide needs the advance of "00000000" plus the cell margin.
            const int characters = shape.type == 'D' ? 10 : shape.width;
            least[at] = std::max(least[at], fontMetrics().horizontalAdvance(QString(characters, '0')) + cellMargin);
        } else if (shape.type == 'C' && shape.width <= kShortText && k != widest) {
            // A short code such as a class: as wide as its field in capitals of average width.
            const int capitals = fontMetrics().horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
            // If the capitals measure 260 pixels, a 4-character code needs 260 * 4 / 26 = 40
            // pixels plus the cell margin. The widest column is left out here so it can still
            // shrink down to its heading.
            least[at] = std::max(least[at], capitals * shape.width / 26 + cellMargin);
        }
        widths[at] = std::max(declaredWidths_[at], least[at]);
        total += widths[at];
    }
    const auto elastic = static_cast<std::size_t>(widest);
    // For columns totalling 620 in a 600-wide viewport, over is 20, and the widest column gives
    // all 20 if it has that much above its least width.
    int over = total - viewport()->width();
    if (over > 0) {
        const int given = std::min(over, std::max(0, widths[elastic] - least[elastic]));
        widths[elastic] -= given;
        over -= given;
    }
    // Still too wide: the columns widened for their values give back, down to
    // their declared widths, first never below their headings, then, rather
    // than a horizontal scroll bar, below them too.
    for (const bool keepHeadings : {true, false}) {
        for (std::size_t k = 0; over > 0 && k < widths.size(); ++k) {
            const int floor = keepHeadings ? std::max(declaredWidths_[k], headings[k]) : declaredWidths_[k];
            // The widest column may already sit below its declared width after giving way; the
            // inner min keeps its give at zero rather than negative.
            const int given = std::min(over, widths[k] - std::min(widths[k], floor));
            widths[k] -= given;
            over -= given;
        }
    }
    for (int k = 0; k < count; ++k)
        if (columnWidth(k) != widths[static_cast<std::size_t>(k)]) setColumnWidth(k, widths[static_cast<std::size_t>(k)]);
}

long BrowseView::value() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    // With single selection there is at most one selected row; the result is 0 when none is
    // selected.
    return rows.isEmpty() ? 0 : model_->recnoAt(rows.first().row());
}

void BrowseView::select(long recno, QAbstractItemView::ScrollHint hint)
{
    // quiet_ is saved and restored rather than cleared, so a select inside refresh or activate
    // leaves their quiet state on.
    const bool wasQuiet = quiet_;
    quiet_ = true;
    const int row = model_->rowOf(recno);
    // Enough rows below it to put it mid-page.
    const int pageRows = viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize());
    if (row >= 0) model_->ensureRows(row + 1 + pageRows);
    if (row < 0) {
        // A record not in the list clears the selection, so value() then gives 0.
        selectionModel()->clear();
    } else {
        const QModelIndex index = model_->index(row, 0);
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(index, hint);
    }
    quiet_ = wasQuiet;
}

void BrowseView::synchronise(long recno)
{
    // Nothing moves when synchronising is off, no record is selected or the area is closed.
    if (!BrowseSync() || recno == 0 || !areaOpen(model_->workAreas(), model_->workArea())) return;
    store::Workspace& ws = model_->workAreas();
    store::Workspace::Scope scope(ws, model_->workArea());
    ws.DBGOTO(recno);
}

void BrowseView::setValue(long recno)
{
    // last_ is set before reloading, so a later activate reselects this record even if it is not
    // in the list now.
    last_ = recno;
    // Read afresh: the table may have been opened, appended to or reordered since.
    const bool wasQuiet = quiet_;
    quiet_ = true;
    model_->reload();
    quiet_ = wasQuiet;
    select(recno, QAbstractItemView::PositionAtCenter);
    synchronise(value());
    // The change operation runs once here whether or not the selection moved; select is quiet, so
    // selectionMoved does not run it a second time.
    runEvent(*owner_, owner_->onChange);
}

void BrowseView::selectionMoved()
{
    if (quiet_) return;
    // The user moved the selection.
    const QModelIndex current = selectionModel()->currentIndex();
    // A current row that moved without being selected is selected, so that value() follows the
    // current row.
    if (current.isValid() && !selectionModel()->isRowSelected(current.row(), QModelIndex()))
        selectionModel()->select(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    last_ = value();
    synchronise(last_);
    runEvent(*owner_, owner_->onChange);
}

void BrowseView::refresh()
{
    const long selected = value();
    const int oldRow = model_->rowOf(selected);
    // offset is the selected row's distance from the top visible row. If row 50 is shown with the
    // scroll bar at 45, offset is 5, and a record now at row 60 is scrolled to 55 so it stays 5
    // rows down.
    const int offset = oldRow >= 0 ? oldRow - verticalScrollBar()->value() : 0;
    const bool wasQuiet = quiet_;
    quiet_ = true;
    model_->reload();
    long keep = selected;
    if (model_->rowOf(keep) < 0) {
        // The selected record left the list: the table's current record, else the first row.
        long current = 0;
        if (areaOpen(model_->workAreas(), model_->workArea())) {
            store::Workspace& ws = model_->workAreas();
            store::Workspace::Scope scope(ws, model_->workArea());
            current = ws.RECNO();
        }
        // An empty list gives recnoAt(0) = 0, and select then clears the selection.
        keep = model_->rowOf(current) >= 0 ? current : model_->recnoAt(0);
    }
    // Unlike setValue, a refresh neither synchronises nor runs the change operation, even when the
    // selected record changed.
    select(keep, QAbstractItemView::EnsureVisible);
    const int newRow = model_->rowOf(keep);
    if (newRow >= 0 && oldRow >= 0) verticalScrollBar()->setValue(std::max(0, newRow - offset));
    quiet_ = wasQuiet;
}

void BrowseView::activate()
{
    const bool wasQuiet = quiet_;
    quiet_ = true;
    model_->reload();
    // Columns are fitted after the reload because fitColumns uses the field shapes the reload
    // reads.
    fitColumns();
    long recno = last_;
    // With no value set yet the table's current record is taken; a closed area leaves 0, which
    // selects nothing.
    if (recno == 0 && areaOpen(model_->workAreas(), model_->workArea())) {
        store::Workspace& ws = model_->workAreas();
        store::Workspace::Scope scope(ws, model_->workArea());
        recno = ws.RECNO();
    }
    select(recno, QAbstractItemView::PositionAtCenter);
    synchronise(value());
    quiet_ = wasQuiet;
}

void BrowseView::keyPressEvent(QKeyEvent* event)
{
    // Home and End, with Ctrl or without, go to the list's first and last
    // records (the true last one, not the last row read so far).
    if (event->key() == Qt::Key_Home || event->key() == Qt::Key_End) {
        // lastRow may walk the model to the end, so the row is checked against rowCount after it.
        const int row = event->key() == Qt::Key_Home ? 0 : model_->lastRow();
        if (row >= 0 && row < model_->rowCount()) {
            const QModelIndex index = model_->index(row, std::max(0, currentIndex().column()));
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            scrollTo(index);
        }
        return;
    }
    // Delete with no modifier but the keypad one, and only when a delete operation is set; with no
    // record selected the key is used up and nothing runs.
    if (event->key() == Qt::Key_Delete && !(event->modifiers() & ~Qt::KeypadModifier) && owner_->onDelete) {
        if (value() != 0) runEvent(*owner_, owner_->onDelete);
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        const long recno = value();
        if (inPlaceEdit_) {
            if (recno == 0) return;
            // A different record restarts the walk at the first column; the same record resumes at
            // walkColumn_, where an unwritten edit stopped.
            if (recno != walkRecord_) walkColumn_ = 0;
            walkRecord_ = recno;
            editCell(model_->rowOf(recno), walkColumn_, true);
        } else {
            runEvent(*owner_, owner_->onClick);
        }
        return;
    }
    QTableView::keyPressEvent(event);
}

void BrowseView::keyboardSearch(const QString& search)
{
    // When no row matches, the selection stays where it is.
    const int row = typeAhead_.find(*model_, 0, currentIndex().row(), search);
    if (row < 0) return;
    const QModelIndex index = model_->index(row, std::max(0, currentIndex().column()));
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

void BrowseView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid()) return;
    // A double-click edits that one cell without walking, so closing it opens no further column.
    if (inPlaceEdit_)
        editCell(index.row(), index.column(), false);
    else
        runEvent(*owner_, owner_->onClick);
}

void BrowseView::editCell(int row, int column, bool walking)
{
    // A row of -1 from rowOf, for a record not in the list, opens nothing.
    if (row < 0 || column < 0 || column >= model_->columnCount()) return;
    walking_ = walking;
    // walking_ and editingColumn_ are read back by editorClosed, which the delegate calls when
    // this editor ends.
    editingColumn_ = column;
    const QModelIndex index = model_->index(row, column);
    setCurrentIndex(index);
    edit(index);
}

void BrowseView::editorClosed(bool written)
{
    // The pending state is taken and cleared first, because refresh and editCell below can start
    // another edit that sets it again.
    const int column = editingColumn_;
    const bool walking = walking_;
    walking_ = false;
    editingColumn_ = -1;
    // A written cell reloads the rows, keeping its record on its screen row, since the write can
    // change the list's order or which records it shows.
    if (written) refresh();
    if (!walking) return;
    const int last = model_->columnCount() - 1;
    if (!written) {
        // An unwritten edit leaves the walk on this column for the next Enter; on the last column
        // it goes back to the first.
        walkColumn_ = column >= last ? 0 : column;
        return;
    }
    if (column >= last) {
        walkColumn_ = 0;
        return;
    }
    walkColumn_ = column + 1;
    // The walk goes on only while the edited record is still selected; if the refresh moved the
    // selection, the next Enter starts on the new record's first column.
    if (value() == walkRecord_) editCell(model_->rowOf(walkRecord_), walkColumn_, true);
}

}  // namespace toolkit::detail
