#pragma once
// What an edit bound to a field accepts while the user types, pastes or drops text: characters
// Windows-1252 can hold; for an integer field only digits, "+" and "-"; for the CNPJ mask its
// position rules; and no growth past the maximum length. A refused character gives a beep and
// the change is dropped whole; past the maximum length a paste or drop is cut and a typed
// character refused, silently, as the system's edits do.
// Texts the program shows are put in unchecked: a stored value longer than the maximum or
// outside the rules is shown as it is.
#include <QValidator>

#include <functional>

class QLineEdit;

namespace quivanel::widgets {

class EntryValidator : public QValidator {
    Q_OBJECT
public:
    enum class Kind { Text, Integer, Cnpj };

    // Installs itself on the edit, which owns it.
    explicit EntryValidator(QLineEdit* edit);

    void setRules(Kind kind, int maxChars);  // maxChars 0: no limit
    int maxChars() const { return maxChars_; }

    // Runs a change of the program's (setText, setInputMask) without the rules.
    void withoutChecks(const std::function<void()>& change);

    State validate(QString& input, int& pos) const override;

private:
    bool acceptsCharacters(const QString& input) const;

    QLineEdit* edit_;
    Kind kind_ = Kind::Text;
    int maxChars_ = 0;
    QString accepted_;  // the edit's text before the change being checked, as displayed
    bool checking_ = true;
};

}  // namespace quivanel::widgets
