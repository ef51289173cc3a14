// Rows of a data browse read through the record store on demand (internal).
// Where the store knows the list's rows by their place in the area's order (no
// filter), every row is there at once and a row's record is found by its place,
// so the last row, the scroll bar and a record far down cost no walk. Otherwise
// the visible records are walked in the area's order only as far as the view
// (or a selected record) needs, a chunk at a time; only their record numbers
// are kept. Cells are read when shown and cached for a modest number of rows.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <string>
#include <unordered_map>
#include <vector>

#include "toolkit/control_defs.h"

namespace store {
class Workspace;
}

namespace toolkit::detail {

class BrowseModel : public QAbstractTableModel {
public:
    BrowseModel(store::Workspace& ws, std::string workArea, std::vector<Column> columns, bool editable,
                QObject* parent);

    store::Workspace& workAreas() const { return ws_; }

    const std::string& workArea() const { return workArea_; }
    const std::vector<Column>& columns() const { return columns_; }

    // Starts again from the area's first visible record.
    void reload();
    // Reads the columns' fields and holds no row yet: what a list defined
    // before its window opens shows until the window fills it.
    void prepare();

    long recnoAt(int row) const;  // 0 outside the rows walked so far
    // The record's row, walking further as needed; -1 when it is not visible.
    int rowOf(long recno);

    // Walks until at least `count` rows are known or the records end.
    void ensureRows(int count);

    // Every visible record has been walked (or is known by its place): the
    // rows are the whole list.
    bool complete() const { return complete_; }
    std::vector<long> recordNumbers() const;
    // The last row, walking to the end of the list when its rows are walked;
    // -1 when the list is empty.
    int lastRow();

    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Writes an edited cell into its field at once.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Type, width and decimals of a column's field; type '\0' when the field is missing.
    struct FieldShape {
        char type = '\0';
        int width = 0;
        int decimals = 0;
    };
    FieldShape shapeOf(int column) const;

    // The field's value as an editor starts from it.
    QString editText(const QModelIndex& index) const;

    // Text written in capitals; edited cells handed to `write` instead of written here.
    void setEditRules(bool upperCase, CellWrite write);
    bool upperCaseEdits() const { return upperCaseEdits_; }

private:
    void load(bool rows);
    const QStringList& cells(int row) const;
    // The next `count` visible records after those walked so far (fewer at the end).
    std::vector<long> walk(int count);
    void append(const std::vector<long>& walked);
    void fetch(int count);  // walks and announces the new rows
    bool visible(long recno) const;

    static constexpr std::size_t CACHED_ROWS = 512;
    static constexpr int CHUNK = 256;

    store::Workspace& ws_;
    std::string workArea_;
    std::vector<Column> columns_;
    bool editable_;
    bool upperCaseEdits_ = false;
    CellWrite write_;
    std::vector<FieldShape> shapes_;  // of each column, read at reload
    std::vector<long> records_;  // walked rows
    bool placed_ = false;        // rows known by place: records_ stays empty
    int placedRows_ = 0;
    bool complete_ = true;  // every visible record has been walked
    bool missingReported_ = false;  // a column's missing field was raised once
    std::unordered_map<long, int> rowOfRecord_;
    // Rows known by place keep the record they first showed until the next
    // reload, as walked rows do, whatever the table's writes do meanwhile.
    mutable std::unordered_map<int, long> placedRecord_;
    mutable std::unordered_map<long, int> placedRow_;
    static constexpr std::size_t PLACED_REMEMBERED = 65536;
    mutable std::unordered_map<int, QStringList> cache_;
};

}  // namespace toolkit::detail
