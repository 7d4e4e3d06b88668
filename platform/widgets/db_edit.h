#pragma once
// An edit bound to one field of a data source's record set:
//  - it shows the field's text whenever the record set says the field may have changed;
//  - the user's first change asks the record set to edit (an empty record set starts an insert)
//    and marks the edit modified; so does any text the program puts in with setText();
//  - a modified edit writes its text into the field when a store is coming and when the focus
//    leaves it; exited() follows the write, and an error of the write reaches the caller (the
//    event loop's error report) with the focus kept in the edit; entered() and exited() tell
//    that the focus came into the edit from another control of the window and left it for
//    another: a message box or menu taking the focus for a while is neither;
//  - what it accepts: EntryValidator's rules, the field's capacity as maximum length unless
//    setMaxChars() says otherwise, and the CNPJ mask after setCnpjMask().
// Enter and Esc are left to the window.
#include "platform/widgets/data_link.h"
#include "platform/widgets/entry_validator.h"

#include <QLineEdit>

namespace quivanel::widgets {

class DBEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DBEdit(QWidget* parent = nullptr);

    void bind(ds::DataSource* source, std::string fieldName);
    ds::DataSource* dataSource() const { return link_.dataSource(); }
    const std::string& fieldName() const { return link_.fieldName(); }
    std::optional<ds::FieldRef> field() const { return link_.field(); }
    // isModified() (QLineEdit's) tells whether the text differs from what the field holds.

    void setMaxChars(int maxChars);  // 0: the field's capacity
    int maxChars() const { return validator_->maxChars(); }
    void setCnpjMask();

    // The text as the field receives it: for the mask, the entered characters without literals.
    std::string enteredText() const;

signals:
    void entered();
    void exited();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void onDataEvent(ds::DataEvent event, const std::string& field);
    void applyFieldRules();
    void showField();
    void writeField();
    void beginEditing();

    FieldLink link_;
    EntryValidator* validator_ = nullptr;
    int explicitMaxChars_ = 0;
    bool masked_ = false;
    bool showing_ = false;        // the text is being set from the field
    bool holdText_ = false;       // the record set is being put into editing under the user's change
    bool editRequested_ = false;  // the user changed the text; the record set must edit
    bool entered_ = false;        // the focus came in and has not left for another control
    int eventDepth_ = 0;          // events of this edit being handled
};

}  // namespace quivanel::widgets
