// Rows of a data browse read through the record store on demand (internal).
// Only the record numbers of the visible records are kept; cells are read
// when shown and cached for a modest number of rows.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <string>
#include <unordered_map>
#include <vector>

#include "toolkit/control_defs.h"

namespace toolkit::detail {

class BrowseModel : public QAbstractTableModel {
public:
    BrowseModel(std::string workArea, std::vector<Column> columns, bool editable, QObject* parent);

    const std::string& workArea() const { return workArea_; }
    const std::vector<Column>& columns() const { return columns_; }

    // Re-reads which records are visible.
    void reload();

    long recnoAt(int row) const;  // 0 outside the rows
    int rowOf(long recno) const;  // -1 when not visible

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

private:
    const QStringList& cells(int row) const;

    static constexpr std::size_t CACHED_ROWS = 512;

    std::string workArea_;
    std::vector<Column> columns_;
    bool editable_;
    std::vector<FieldShape> shapes_;  // of each column, read at reload
    std::vector<long> records_;
    std::unordered_map<long, int> rowOfRecord_;
    mutable std::unordered_map<int, QStringList> cache_;
};

}  // namespace toolkit::detail
