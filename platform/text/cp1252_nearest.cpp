#include "platform/text/cp1252_nearest.h"

#include "platform/text/cp1252.h"

namespace quivanel::text {
namespace {

// The character's compatibility decomposition without its combining marks, when all of what is
// left can be held; "?" otherwise. A combining mark alone (after a letter it does not compose
// with) is left out, its letter kept.
QString nearest(char32_t c) {
    const QString decomposed = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KD);
    QString plain;
    for (char32_t part : decomposed.toUcs4()) {
        const QChar::Category category = QChar::category(part);
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
            category == QChar::Mark_Enclosing)
            continue;
        if (!isCp1252(part) || !QChar::isLetterOrNumber(part)) return QStringLiteral("?");
        plain += QString::fromUcs4(&part, 1);
    }
    return plain;
}

}  // namespace

NearestCp1252 toCp1252Nearest(const QString& text) {
    QString held;
    bool replaced = false;
    // Composed first: a letter followed by its combining accent is the accented letter.
    for (char32_t c : text.normalized(QString::NormalizationForm_C).toUcs4()) {
        if (isCp1252(c)) {
            held += QString::fromUcs4(&c, 1);
        } else {
            held += nearest(c);
            replaced = true;
        }
    }
    return {toCp1252(held).value_or(std::string()), replaced};
}

}  // namespace quivanel::text
