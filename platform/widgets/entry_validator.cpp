/*
 * Judges a change to a line edit against the text accepted before it. Qt calls validate before the
 * edit emits textChanged, so accepted_ still holds the previous text during the check, and the
 * signal then moves it forward. withoutChecks turns the judging off but not the signal, so a text
 * the program puts in becomes the next baseline.
 */
#include "platform/widgets/entry_validator.h"

#include "platform/text/cp1252.h"
#include "platform/widgets/beep.h"
#include "platform/widgets/cnpj_mask.h"

#include <QLineEdit>
#include <QScopedValueRollback>

#include <algorithm>

namespace quivanel::widgets {

EntryValidator::EntryValidator(QLineEdit* edit) : QValidator(edit), edit_(edit), accepted_(edit->displayText()) {
    edit->setValidator(this);
    connect(edit, &QLineEdit::textChanged, this, [this] { accepted_ = edit_->displayText(); });
}

void EntryValidator::setRules(Kind kind, int maxChars) {
    kind_ = kind;
    maxChars_ = maxChars;
}

void EntryValidator::withoutChecks(const std::function<void()>& change) {
    // The guard restores the old value even if change throws, and a nested call leaves the checks
    // off until the outer one ends.
    const QScopedValueRollback unchecked(checking_, false);
    change();
}

bool EntryValidator::acceptsCharacters(const QString& input) const {
    if (kind_ == Kind::Cnpj) return cnpj::acceptsChange(accepted_, input);
    for (char32_t c : input.toUcs4()) {
        if (!text::isCp1252(c)) return false;
        if (kind_ == Kind::Integer && !((c >= U'0' && c <= U'9') || c == U'+' || c == U'-')) return false;
    }
    return true;
}

QValidator::State EntryValidator::validate(QString& input, int& pos) const {
    if (!checking_) return Acceptable;
    if (!acceptsCharacters(input)) {
        beep();
        return Invalid;
    }
    // A text shown longer than the maximum may stay so, but never grow.
    const qsizetype limit = std::max<qsizetype>(maxChars_, accepted_.size());
    // With a maximum of 5 and "abcd" accepted, pasting "xyz" at the end gives 7 characters with
    // the cursor at 7: the excess is 2, leaving "abcdx" and the cursor at 5.
    if (maxChars_ > 0 && input.size() > limit) {
        // What was put in ends at the cursor: keep as much of it as typing would have taken.
        const qsizetype excess = std::min<qsizetype>(input.size() - limit, pos);
        input.remove(pos - excess, excess);
        pos -= static_cast<int>(excess);
        if (input.size() > limit) return Invalid;
    }
    return Acceptable;
}

}  // namespace quivanel::widgets
