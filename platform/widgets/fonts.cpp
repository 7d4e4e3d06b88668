/*
 * Makes fonts by family and pixel height, first registering substitute families with Qt so that it
 * can fall back on them where the named one is missing.
 */
#include "platform/widgets/fonts.h"

#include "platform/text/cp1252.h"

#include <QStringList>

#include <mutex>

namespace quivanel::widgets {
namespace {

void installSubstitutes() {
    static std::once_flag once;
    // Qt's substitution table is shared by the whole process, so filling it once serves every
    // later font.
    std::call_once(once, [] {
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                                   {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"),
                                    QStringLiteral("DejaVu Sans"), QStringLiteral("Arial")});
        QFont::insertSubstitutions(QStringLiteral("Arial"),
                                   {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                    QStringLiteral("DejaVu Sans")});
    });
}

}  // namespace

QFont vclFont(const std::string& family, int pixelHeight, bool bold) {
    installSubstitutes();
    QFont font(text::fromCp1252(family));
    font.setStyleHint(QFont::SansSerif);
    // A pixel size, unlike a point size, does not depend on the screen's DPI.
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

}  // namespace quivanel::widgets
