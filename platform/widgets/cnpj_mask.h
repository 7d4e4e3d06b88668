#pragma once
// The CNPJ edit mask XX.XXX.XXX/XXXX-DD: fourteen positions, the dots, slash and dash shown but
// not stored, "_" for an empty position. Since the alphanumeric CNPJ the first twelve positions
// take digits or letters A-Z (small letters are upper-cased), the last two digits only.
#include <QString>

namespace quivanel::widgets::cnpj {

// For QLineEdit::setInputMask; the position rules beyond letters and digits are acceptsChange's.
QString inputMask();

// Whether a typed character may reach the mask at all: a digit, a letter a-z or A-Z, or one of
// the literals (typing a literal moves past it).
bool acceptsKey(QChar c);

// Whether the masked text `after` (literals and "_" included) may follow `before`: every
// position that changed holds "_" or a character its position takes.
bool acceptsChange(const QString& before, const QString& after);

// The characters entered, as stored: QLineEdit::text() (literals kept, blanks dropped) without
// the literals.
QString entered(const QString& text);

}  // namespace quivanel::widgets::cnpj
