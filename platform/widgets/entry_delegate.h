#pragma once
// The cell editor of a grid: a line edit with the entry rules of the cell's field (Windows-1252,
// integer characters, the field's capacity).
#include "platform/widgets/record_set_model.h"

#include <QStyledItemDelegate>

namespace quivanel::widgets {

class EntryDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    EntryDelegate(const RecordSetModel& model, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    const RecordSetModel& model_;
};

}  // namespace quivanel::widgets
