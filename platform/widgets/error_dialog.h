#pragma once
// The window of the general error report: the sentence, the details in a box the user can
// select and copy from (or copy whole with one button) to pass on to support, and where the
// error log keeps it.
#include "platform/widgets/error_description.h"

#include <QDialog>

#include <filesystem>
#include <string>

class QLabel;
class QPlainTextEdit;

namespace quivanel::widgets {

class ErrorDialog : public QDialog {
    Q_OBJECT
public:
    // An empty `logFile`: the error was not logged, and the dialog says nothing about a log.
    explicit ErrorDialog(const ErrorDescription& description, const std::filesystem::path& logFile = {},
                         QWidget* parent = nullptr);

    QString sentence() const;
    QString details() const;
    // The sentence and the details, as the copy button puts them on the clipboard.
    QString report() const;
    QString logNotice() const;  // empty when the error was not logged
    // In place of the log's place: why the error could not be logged (Windows-1252).
    void setLogNotice(const std::string& notice);

private:
    QLabel* sentence_;
    QLabel* logNotice_;
    QPlainTextEdit* details_;
};

}  // namespace quivanel::widgets
