#pragma once
// The window of the general error report: the sentence, and the details in a box the user can
// select and copy from (or copy whole with one button) to pass on to support.
#include "platform/widgets/error_description.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;

namespace quivanel::widgets {

class ErrorDialog : public QDialog {
    Q_OBJECT
public:
    explicit ErrorDialog(const ErrorDescription& description, QWidget* parent = nullptr);

    QString sentence() const;
    QString details() const;
    // The sentence and the details, as the copy button puts them on the clipboard.
    QString report() const;

private:
    QLabel* sentence_;
    QPlainTextEdit* details_;
};

}  // namespace quivanel::widgets
