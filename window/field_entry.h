#pragma once
// What the keyboard and leaving an edit do on the editing panel: Enter moves on as Tab does;
// leaving the e-mail and site edits writes their column in small letters, leaving the state edit
// in capitals, and leaving the city edit shows the city in the register's name form.
#include <QObject>

class QLineEdit;

namespace quivanel::widgets {
class DBEdit;
}

namespace quivanel::window {

// Enter (the key, not the keypad's alone) is swallowed and the focus moves to the next control
// that Tab would reach.
class EnterMovesOn : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    static void install(QLineEdit* edit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

enum class ColumnCase { Lower, Upper };

// On leaving: edit the record (an empty record set starts a new record) and write the column
// back in the given case, a-z and A-Z only.
void caseColumnOnExit(widgets::DBEdit* edit, ColumnCase columnCase);

// On leaving: the shown text becomes its normalised name form; it reaches the column when the
// record is next stored.
void formatNameOnExit(widgets::DBEdit* edit);

// The shown text becomes its normalised name form (a text the codec cannot hold stays as it is);
// what leaving the city edit and the search text do.
void showAsName(QLineEdit* edit);

}  // namespace quivanel::window
