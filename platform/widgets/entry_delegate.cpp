/*
 * Gives grid cells a frameless line edit whose validator takes its rules from the column's field.
 * createEditor attaches the validator, setEditorData relies on finding it there, and setModelData
 * hands the typed text to the model as it stands.
 */
#include "platform/widgets/entry_delegate.h"

#include "platform/widgets/entry_validator.h"

#include <QLineEdit>

namespace quivanel::widgets {

EntryDelegate::EntryDelegate(const RecordSetModel& model, QObject* parent) : QStyledItemDelegate(parent), model_(model) {}

QWidget* EntryDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    auto* rules = new EntryValidator(editor);
    if (const auto def = model_.fieldDef(index.column())) {
        const bool integer = def->type == ds::FieldType::Integer;
        // Only Text fields pass a length limit. A column without a field definition keeps the
        // validator's defaults: Text, no limit.
        rules->setRules(integer ? EntryValidator::Kind::Integer : EntryValidator::Kind::Text,
                        def->type == ds::FieldType::Text ? static_cast<int>(def->capacity) : 0);
    }
    return editor;
}

void EntryDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* edit = static_cast<QLineEdit*>(editor);
    // The validator's constructor makes it a child of the edit, so findChild reaches the one
    // createEditor made.
    edit->findChild<EntryValidator*>()->withoutChecks([&] { edit->setText(index.data(Qt::EditRole).toString()); });
}

void EntryDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    model->setData(index, static_cast<QLineEdit*>(editor)->text(), Qt::EditRole);
}

}  // namespace quivanel::widgets
