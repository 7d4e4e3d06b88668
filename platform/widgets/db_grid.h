#pragma once
// A grid over a data source's record set, one row a record: its current row is the record
// set's current record both ways, the columns are chosen by field name with title, width and
// title alignment, and it is read-only or lets the user edit a cell (the record goes into
// editing when the cell's text is committed; Esc in the cell drops the cell's change). Errors
// of the record set go to the general error report.
#include "platform/widgets/record_set_model.h"

#include <QTableView>

#include <functional>

class QKeyEvent;

namespace quivanel::widgets {

class DBGrid : public QTableView {
    Q_OBJECT
public:
    explicit DBGrid(QWidget* parent = nullptr);

    void bind(ds::DataSource* source);
    ds::DataSource* dataSource() const { return model_->dataSource(); }
    void setColumns(std::vector<GridColumn> columns);
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return readOnly_; }
    RecordSetModel* recordSetModel() const { return model_; }

    // Sees every key pressed in the grid first; true swallows it (the window's Enter and Esc).
    std::function<bool(QKeyEvent*)> keyFilter;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void followRecordSet();
    void moveRecordSetTo(int row);
    void applyColumnWidths();

    RecordSetModel* model_;
    bool readOnly_ = false;
    bool following_ = false;  // the grid is being moved to the record set's current record
};

}  // namespace quivanel::widgets
