/*
 * Feeds Qt views from a record set and writes their edits back. The link passes each data event to
 * onDataEvent, which resets the model, refreshes the changed field's cells or announces that the
 * current record moved. A reset stores the row count and each column's field index, and reading,
 * flags and editing all look fields up through those indexes. setData emits no change itself; the
 * views learn of it through the record set's events.
 */
#include "platform/widgets/record_set_model.h"

#include "platform/dataset/field.h"
#include "platform/text/cp1252.h"
#include "platform/widgets/reporting_application.h"

namespace quivanel::widgets {

RecordSetModel::RecordSetModel(QObject* parent)
    : QAbstractTableModel(parent), link_([this](ds::DataEvent e, const std::string& f) { onDataEvent(e, f); }) {}

void RecordSetModel::bind(ds::DataSource* source) { link_.bind(source); }

void RecordSetModel::setColumns(std::vector<GridColumn> columns) {
    columns_ = std::move(columns);
    reset();
}

void RecordSetModel::onDataEvent(ds::DataEvent event, const std::string& field) {
    switch (event) {
        case ds::DataEvent::ActiveChanged:
        case ds::DataEvent::DataSetChanged: reset(); break;
        // The row is compared with the count last told to the views: with rows_ at 3, a new record
        // at row 3 sends nothing until a reset announces it. The loop goes on after a match
        // because two columns may show the same field.
        case ds::DataEvent::RecordChanged:
            if (const auto row = currentRow(); row && *row < rows_) {
                for (int c = 0; c < columnCount(); ++c)
                    if (ds::sameColumnName(columns_[static_cast<std::size_t>(c)].field, field))
                        emit dataChanged(index(*row, c), index(*row, c));
            }
            break;
        case ds::DataEvent::Scrolled: emit currentRecordChanged(); break;
        case ds::DataEvent::StateChanged:
        case ds::DataEvent::UpdateData: break;
    }
}

// Count and indexes change only between the begin and end calls, so views never combine old rows
// with new fields. A closed set gives 0 rows and an empty index per column, keeping fieldIndexes_
// parallel to columns_.
void RecordSetModel::reset() {
    beginResetModel();
    const auto* set = link_.active() ? link_.dataSet() : nullptr;
    rows_ = set ? static_cast<int>(set->recordCount()) : 0;
    fieldIndexes_.clear();
    for (const auto& column : columns_) fieldIndexes_.push_back(set ? set->fieldIndex(column.field) : std::nullopt);
    endResetModel();
    // Views drop their current index on a model reset, so the position is announced again once the
    // new rows are in place.
    emit currentRecordChanged();
}

std::optional<int> RecordSetModel::currentRow() const {
    const auto* set = link_.dataSet();
    if (!set) return std::nullopt;
    const auto row = set->recNo();
    if (!row) return std::nullopt;
    return static_cast<int>(*row);
}

std::optional<std::size_t> RecordSetModel::fieldIndex(int column) const {
    if (column < 0 || static_cast<std::size_t>(column) >= fieldIndexes_.size()) return std::nullopt;
    return fieldIndexes_[static_cast<std::size_t>(column)];
}

std::optional<ds::FieldDef> RecordSetModel::fieldDef(int column) const {
    const auto i = fieldIndex(column);
    if (!i || !link_.active()) return std::nullopt;
    return link_.dataSet()->fields().at(*i);
}

int RecordSetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int RecordSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant RecordSetModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    const auto i = fieldIndex(index.column());
    const auto* set = link_.dataSet();
    // The row is checked against the live cache rather than rows_, since the cache may have shrunk
    // before its event arrives.
    if (!i || !link_.active() || index.row() < 0 || static_cast<std::size_t>(index.row()) >= set->rows().size())
        return {};
    return text::fromCp1252(ds::displayText(set->rows()[static_cast<std::size_t>(index.row())][*i]));
}

QVariant RecordSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || static_cast<std::size_t>(section) >= columns_.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const GridColumn& column = columns_[static_cast<std::size_t>(section)];
    if (role == Qt::DisplayRole) return text::fromCp1252(column.title.empty() ? column.field : column.title);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(column.titleAlignment);
    return {};
}

Qt::ItemFlags RecordSetModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!readOnly_ && fieldIndex(index.column())) f |= Qt::ItemIsEditable;
    return f;
}

bool RecordSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || readOnly_) return false;
    // An empty currentRow() equals no row number, so a set without a current record is refused
    // below, before its record is read.
    const auto i = fieldIndex(index.column());
    auto* set = link_.dataSet();
    // The view writes only into the current record, where the editor was opened.
    if (!i || !set || currentRow() != index.row()) return false;
    // Text that cannot be converted is refused before edit(), leaving the record's state
    // untouched.
    const auto bytes = text::toCp1252(value.toString());
    if (!bytes) return false;
    // Closing an editor left as it was is no change of the record.
    if (*bytes == ds::displayText(set->currentRow()[*i])) return true;
    try {
        set->edit();
        ds::FieldRef(*set, *i).setAsString(*bytes);
    } catch (const std::exception& error) {
        reportError(error);
        return false;
    }
    return true;
}

}  // namespace quivanel::widgets
