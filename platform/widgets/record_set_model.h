#pragma once
// A record set seen as a Qt table: one row per record of the cache (a record being inserted
// included), the columns chosen by field name. Writing a cell puts the record into editing and
// sets the field's text. The model follows the record set's events; currentRecordChanged() tells
// the view where the current record now is.
#include "platform/widgets/data_link.h"

#include <QAbstractTableModel>

#include <optional>
#include <string>
#include <vector>

namespace quivanel::widgets {

struct GridColumn {
    std::string field;
    std::string title;  // Windows-1252; empty: the field's name
    int width = -1;     // pixels; -1: from the field's capacity
    Qt::Alignment titleAlignment = Qt::AlignLeft | Qt::AlignVCenter;
};

class RecordSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordSetModel(QObject* parent = nullptr);

    void bind(ds::DataSource* source);
    ds::DataSource* dataSource() const { return link_.dataSource(); }
    ds::ClientDataSet* dataSet() const { return link_.dataSet(); }
    void setColumns(std::vector<GridColumn> columns);
    const std::vector<GridColumn>& columns() const { return columns_; }
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }

    // The row of the current record; nothing when closed or empty.
    std::optional<int> currentRow() const;
    // The column's field in the open record set; nothing when closed or unknown.
    std::optional<ds::FieldDef> fieldDef(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    void currentRecordChanged();

private:
    void onDataEvent(ds::DataEvent event, const std::string& field);
    void reset();
    std::optional<std::size_t> fieldIndex(int column) const;

    DataLink link_;
    std::vector<GridColumn> columns_;
    std::vector<std::optional<std::size_t>> fieldIndexes_;  // per column, resolved at each reset
    int rows_ = 0;  // as last told to the views; the cache changes before its event arrives
    bool readOnly_ = false;
};

}  // namespace quivanel::widgets
