/*
 * Supplies the mask and the per-position check that an edit needs for a CNPJ, working on masked
 * text in which the index counts the literals too.
 */
#include "platform/widgets/cnpj_mask.h"

namespace quivanel::widgets::cnpj {
namespace {

constexpr char kLayout[] = "nn.nnn.nnn/nnnn-nn";
constexpr int kLetterPositions = 12;

bool isLiteral(QChar c) { return c == u'.' || c == u'/' || c == u'-'; }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isUpper(QChar c) { return c >= u'A' && c <= u'Z'; }
bool isLower(QChar c) { return c >= u'a' && c <= u'z'; }

}  // namespace

// In Qt's mask syntax ">" upper-cases what follows, "n" permits a letter or digit without
// requiring one, and ";_" sets the blank.
QString inputMask() { return QStringLiteral(">") + QLatin1String(kLayout) + QStringLiteral(";_"); }

bool acceptsKey(QChar c) { return isDigit(c) || isUpper(c) || isLower(c) || isLiteral(c); }

bool acceptsChange(const QString& before, const QString& after) {
    int position = 0;  // among the fourteen entry positions
    for (qsizetype i = 0; i < after.size() && kLayout[i] != '\0'; ++i) {
        if (kLayout[i] != 'n') continue;
        const QChar c = after[i];
        // An untouched character passes even where it is not allowed, so a bad stored value does
        // not block edits elsewhere.
        const bool unchanged = i < before.size() && before[i] == c;
        // Index 14 is position 11 and may hold "A"; index 16 is position 12 and may not.
        const bool allowed = c == u'_' || isDigit(c) || (position < kLetterPositions && isUpper(c));
        if (!unchanged && !allowed) return false;
        ++position;
    }
    return true;
}

QString entered(const QString& text) {
    QString out;
    for (QChar c : text)
        if (!isLiteral(c)) out.append(c);
    return out;
}

}  // namespace quivanel::widgets::cnpj
