/*
 * A Qt table model that shows the records of one work area as rows and the configured fields as
 * columns. It works in one of two modes. When store::listRows can count the rows, the model is
 * "placed": it asks the store for the record at each row and remembers a bounded number of
 * answers. Otherwise it walks the area from the top in CHUNK-sized steps, as Qt asks for more
 * rows, keeping records_ and rowOfRecord_ in step. Cell texts are cached per row, and edits go
 * through write_ when one is set.
 */
#include "toolkit/browse_model.h"

#include "runtime/text.h"
#include "runtime/value.h"
#include "store/list_rows.h"
#include "toolkit/qtext.h"
#include "toolkit/records.h"

#include <algorithm>
#include <limits>

namespace toolkit::detail {

BrowseModel::BrowseModel(store::Workspace& ws, std::string workArea, std::vector<Column> columns, bool editable,
                         QObject* parent)
    : QAbstractTableModel(parent), ws_(ws), workArea_(std::move(workArea)), columns_(std::move(columns)), editable_(editable)
{
}

void BrowseModel::reload() { load(true); }

void BrowseModel::prepare() { load(false); }

// reload() lists the rows; prepare() leaves the model empty and complete but still reads each
// column's field shape, so flags and alignment are ready.
void BrowseModel::load(bool rows)
{
    beginResetModel();
    records_.clear();
    rowOfRecord_.clear();
    placedRecord_.clear();
    placedRow_.clear();
    placed_ = false;
    placedRows_ = 0;
    // With rows false or the area closed, nothing is listed and no walk is ever started.
    complete_ = !rows || !areaOpen(ws_, workArea_);
    if (!complete_) {
        store::Workspace::Scope scope(ws_, workArea_);
        const long rows = store::listRows(ws_);
        // A negative count leaves the model unplaced, so the first chunk is walked below.
        if (rows >= 0) {
            placed_ = complete_ = true;
            // Counts beyond INT_MAX are clamped, because Qt rows are ints.
            placedRows_ = static_cast<int>(std::min<long>(rows, std::numeric_limits<int>::max()));
        }
    }
    if (!placed_ && !complete_) append(walk(CHUNK));
    shapes_.assign(columns_.size(), FieldShape{});
    if (areaOpen(ws_, workArea_)) {
        store::Workspace& ws = ws_;
        store::Workspace::Scope scope(ws, workArea_);
        for (std::size_t k = 0; k < columns_.size(); ++k) {
            const int pos = ws.FIELDPOS(columns_[k].field);
            if (!pos) {
                // A missing field raises only on the first load of this model; later reloads skip
                // the column silently, leaving its shape empty.
                if (!missingReported_) ws.FIELDGET(columns_[k].field);  // raises: no such field
                missingReported_ = true;
                continue;
            }
            const store::Field& field = ws.fields()[static_cast<std::size_t>(pos - 1)];
            shapes_[k] = {field.type, field.width, field.decimals};
        }
    }
    // Row numbers may now point to other records, so no cached text survives the reset.
    cache_.clear();
    endResetModel();
}

std::vector<long> BrowseModel::walk(int count)
{
    std::vector<long> walked;
    if (complete_) return walked;
    store::Workspace& ws = ws_;
    RecordVisit visit(ws, workArea_);
    // A walk resumes after the last record already held, so chunks join without gaps.
    if (records_.empty()) {
        ws.DBGOTOP();
    } else {
        ws.DBGOTO(records_.back());
        ws.DBSKIP(1);
    }
    for (; static_cast<int>(walked.size()) < count && !ws.EOF_(); ws.DBSKIP(1)) {
        const long recno = ws.RECNO();
        // Meeting a record already listed ends the walk, because the walked count then falls
        // short.
        if (rowOfRecord_.count(recno)) break;  // the order changed under the walk
        walked.push_back(recno);
    }
    // With count 50, walking 50 records without reaching EOF leaves more to fetch, while walking
    // 30 marks the model complete.
    complete_ = static_cast<int>(walked.size()) < count || ws.EOF_();
    return walked;
}

void BrowseModel::append(const std::vector<long>& walked)
{
    for (long recno : walked) {
        rowOfRecord_[recno] = static_cast<int>(records_.size());
        records_.push_back(recno);
    }
}

void BrowseModel::fetch(int count)
{
    const std::vector<long> walked = walk(count);
    if (walked.empty()) return;
    const int first = static_cast<int>(records_.size());
    // Rows are announced to Qt before append fills them, as beginInsertRows requires.
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(walked.size()) - 1);
    append(walked);
    endInsertRows();
}

void BrowseModel::ensureRows(int count)
{
    while (!complete_ && static_cast<int>(records_.size()) < count) fetch(CHUNK);
}

bool BrowseModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && !complete_;
}

void BrowseModel::fetchMore(const QModelIndex& parent)
{
    if (!parent.isValid()) fetch(CHUNK);
}

bool BrowseModel::visible(long recno) const
{
    // A record is checked against deletion hiding and the filter, so rowOf does not fetch the
    // whole area looking for a record that never appears.
    if (recno <= 0 || !areaOpen(ws_, workArea_)) return false;
    store::Workspace& ws = ws_;
    RecordVisit visit(ws, workArea_);
    ws.DBGOTO(recno);
    if (ws.EOF_()) return false;
    if (ws.deletedHidden() && ws.DELETED()) return false;
    return ws.passesFilter();
}

long BrowseModel::recnoAt(int row) const
{
    // Row 0 holds the first record walked, and row 0 or a row past the end gives 0.
    if (!placed_)
        return row >= 0 && row < static_cast<int>(records_.size()) ? records_[static_cast<std::size_t>(row)] : 0;
    if (row < 0 || row >= placedRows_ || !areaOpen(ws_, workArea_)) return 0;
    const auto hit = placedRecord_.find(row);
    if (hit != placedRecord_.end()) return hit->second;
    // When the placed-row cache is full, both maps are emptied together, so they never disagree.
    if (placedRecord_.size() >= PLACED_REMEMBERED) {
        placedRecord_.clear();
        placedRow_.clear();
    }
    store::Workspace::Scope scope(ws_, workArea_);
    const long recno = store::listRecordAt(ws_, row);
    placedRecord_.emplace(row, recno);
    // A row with no record is remembered, but 0 is never indexed as a record number.
    if (recno != 0) placedRow_.emplace(recno, row);
    return recno;
}

std::vector<long> BrowseModel::recordNumbers() const
{
    if (!placed_) return records_;
    std::vector<long> all;
    all.reserve(static_cast<std::size_t>(placedRows_));
    // In placed mode every row is looked up, which may mean one store query per row.
    for (int row = 0; row < placedRows_; ++row) all.push_back(recnoAt(row));
    return all;
}

int BrowseModel::lastRow()
{
    while (!complete_) fetch(CHUNK);
    return rowCount() - 1;
}

int BrowseModel::rowOf(long recno)
{
    if (placed_) {
        if (recno <= 0 || !areaOpen(ws_, workArea_)) return -1;
        const auto known = placedRow_.find(recno);
        if (known != placedRow_.end()) return known->second;
        long row = -1;
        {
            store::Workspace::Scope scope(ws_, workArea_);
            row = store::listRowOf(ws_, recno);
        }
        if (row < 0 || row >= placedRows_) return -1;
        // A row that showed another record keeps it until the next reload.
        if (placedRecord_.count(static_cast<int>(row))) return -1;
        // The row is accepted only if looking it up again gives the same record.
        return recnoAt(static_cast<int>(row)) == recno ? static_cast<int>(row) : -1;
    }
    auto found = rowOfRecord_.find(recno);
    if (found != rowOfRecord_.end()) return found->second;
    // In walking mode, a complete model or a record that could not show ends the search without
    // fetching anything.
    if (complete_ || !visible(recno)) return -1;
    while (!complete_) {
        fetch(CHUNK);
        found = rowOfRecord_.find(recno);
        if (found != rowOfRecord_.end()) return found->second;
    }
    return -1;
}

int BrowseModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid()) return 0;
    return placed_ ? placedRows_ : static_cast<int>(records_.size());
}

int BrowseModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

const QStringList& BrowseModel::cells(int row) const
{
    const auto hit = cache_.find(row);
    if (hit != cache_.end()) return hit->second;
    // The cell cache is bounded by emptying it whole once it reaches CACHED_ROWS rows.
    if (cache_.size() >= CACHED_ROWS) cache_.clear();

    QStringList texts;
    if (areaOpen(ws_, workArea_)) {
        store::Workspace& ws = ws_;
        RecordVisit visit(ws, workArea_);
        ws.DBGOTO(recnoAt(row));
        for (const Column& column : columns_) {
            const int pos = ws.FIELDPOS(column.field);
            // A column whose field is missing shows an empty cell instead of raising.
            texts << (pos ? cellText(ws.FIELDGET(pos), ws.fields()[static_cast<std::size_t>(pos - 1)], ws) : QString());
        }
    }
    while (texts.size() < static_cast<qsizetype>(columns_.size())) texts << QString();
    return cache_.emplace(row, std::move(texts)).first->second;
}

QVariant BrowseModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole) return cells(index.row()).at(index.column());
    if (role == Qt::EditRole) return editText(index);
    if (role == Qt::TextAlignmentRole) {
        // Numeric fields align right and all others align left; an unknown shape counts as
        // non-numeric.
        const bool number = shapeOf(index.column()).type == 'N';
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    return {};
}

QVariant BrowseModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal && section >= 0 && section < static_cast<int>(columns_.size()))
        return toQt(columns_[static_cast<std::size_t>(section)].caption);
    return {};
}

Qt::ItemFlags BrowseModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // Only columns whose field was found when the model was loaded become editable.
    if (editable_ && index.isValid() && shapeOf(index.column()).type != '\0') flags |= Qt::ItemIsEditable;
    return flags;
}

BrowseModel::FieldShape BrowseModel::shapeOf(int column) const
{
    if (column < 0 || column >= static_cast<int>(shapes_.size())) return {};
    return shapes_[static_cast<std::size_t>(column)];
}

QString BrowseModel::editText(const QModelIndex& index) const
{
    const QString text = cells(index.row()).at(index.column());
    // The editor shows at once what an Enter would store.
    return upperCaseEdits_ && shapeOf(index.column()).type == 'C' ? toQt(runtime::upperCaseLetters(fromQt(text))) : text;
}

void BrowseModel::setEditRules(bool upperCase, CellWrite write)
{
    upperCaseEdits_ = upperCase;
    write_ = std::move(write);
}

bool BrowseModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !areaOpen(ws_, workArea_)) return false;
    const FieldShape shape = shapeOf(index.column());
    if (shape.type == '\0') return false;
    store::Workspace& ws = ws_;
    {
        RecordVisit visit(ws, workArea_);
        const long recno = recnoAt(index.row());
        ws.DBGOTO(recno);
        const std::string field = columns_[static_cast<std::size_t>(index.column())].field;
        const std::string text = fromQt(value.toString());
        runtime::Value stored;
        // The typed text is converted by field type: numbers are parsed, dates go through CTOD,
        // and any other type is logical, true only for T, t, Y or y.
        if (shape.type == 'N')
            stored = runtime::parseNumber(text);
        else if (shape.type == 'C')
            stored = upperCaseEdits_ ? runtime::upperCaseLetters(text) : text;
        else if (shape.type == 'D')
            stored = ws.CTOD(text);
        else
            stored = text == "T" || text == "t" || text == "Y" || text == "y";
        if (write_) {
            // A refused write leaves the cache and the view as they were, so the old value shows
            // again.
            if (!write_(recno, field, stored)) return false;
        } else {
            ws.FIELDPUT(field, stored);
            // What is typed into a cell is on the disk once the cell is left, as a save is.
            ws.DBCOMMIT();
        }
    }
    // Only the edited row's text is dropped, and the whole row is reported changed, because write_
    // may change other columns too.
    cache_.erase(index.row());
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
}

}  // namespace toolkit::detail
