#include "platform/widgets/db_grid.h"

#include "platform/widgets/entry_delegate.h"
#include "platform/widgets/reporting_application.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace quivanel::widgets {

DBGrid::DBGrid(QWidget* parent) : QTableView(parent), model_(new RecordSetModel(this)) {
    setModel(model_);
    setItemDelegate(new EntryDelegate(*model_, this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    connect(model_, &RecordSetModel::currentRecordChanged, this, &DBGrid::followRecordSet);
    connect(model_, &QAbstractItemModel::modelReset, this, &DBGrid::applyColumnWidths);
    setReadOnly(false);
}

void DBGrid::bind(ds::DataSource* source) { model_->bind(source); }

void DBGrid::setColumns(std::vector<GridColumn> columns) { model_->setColumns(std::move(columns)); }

void DBGrid::setReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    model_->setReadOnly(readOnly);
    setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                             : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::AnyKeyPressed);
}

void DBGrid::applyColumnWidths() {
    const auto& columns = model_->columns();
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        int width = columns[static_cast<std::size_t>(c)].width;
        if (width < 0) {
            // As the VCL sizes a column by its field's display width.
            const auto def = model_->fieldDef(c);
            const int chars = def && def->type == ds::FieldType::Text ? static_cast<int>(def->capacity) : 10;
            width = fontMetrics().averageCharWidth() * chars + 8;
        }
        setColumnWidth(c, width);
    }
}

void DBGrid::followRecordSet() {
    const auto row = model_->currentRow();
    if (!row || *row >= model_->rowCount()) return;
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    if (currentIndex().row() == *row) return;
    following_ = true;
    setCurrentIndex(model_->index(*row, column));
    following_ = false;
}

void DBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (following_ || !current.isValid()) return;
    try {
        moveRecordSetTo(current.row());
    } catch (const std::exception& error) {
        reportError(error);
    }
    // The move may have been refused, or a store on the way may have re-read the rows.
    followRecordSet();
}

// One step for the neighbours and the ends, so that the after-scroll handler runs once for
// the moves made with the keyboard; farther jumps step through the rows between.
void DBGrid::moveRecordSetTo(int row) {
    auto* set = model_->dataSet();
    if (!set) return;
    const auto here = model_->currentRow();
    if (!here || *here == row) return;
    set->moveBy(static_cast<long>(row) - static_cast<long>(*here));
}

void DBGrid::keyPressEvent(QKeyEvent* event) {
    if (keyFilter && keyFilter(event)) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

}  // namespace quivanel::widgets
