/*
 * Turns the file name chosen in a dialog into the path to open and into Windows-1252 text for
 * messages, and builds the error for an export that failed. The path keeps every character, while
 * the shown text may lose some, so the shown text must not be used to open a file.
 */
#include "window/export_path.h"

#include "platform/text/cp1252.h"

#include <QDir>

namespace quivanel::window {

std::filesystem::path exportPath(const QString& file) { return std::filesystem::path(file.toStdU16String()); }

std::string exportPathShown(const QString& file) {
    QString shown;
    // Going by whole code points makes a character outside the 16-bit range one "?" and not two.
    for (char32_t c : QDir::toNativeSeparators(file).toUcs4())
        shown += text::isCp1252(c) ? QString::fromUcs4(&c, 1) : QStringLiteral("?");
    return text::toCp1252(shown).value_or(std::string());
}

std::runtime_error exportNotWritten(const QString& file, WholeFile why) {
    // Here the user has to delete the temporary file's link, so the message names that file as
    // well as the chosen one.
    if (why == WholeFile::linkRefused)
        return std::runtime_error(
            "N\xE3o foi poss\xEDvel gravar o arquivo " + exportPathShown(file) + ": o arquivo tempor\xE1rio " +
            exportPathShown(QString::fromStdU16String(temporaryFileOf(exportPath(file)).u16string())) +
            ", que a exporta\xE7\xE3o grava antes de substituir o arquivo, \xE9 um link simb\xF3lico, e o programa n\xE3o "
            "grava atrav\xE9s de links. Apague esse link e exporte de novo; um arquivo que j\xE1 existia ficou como "
            "estava.");
    return std::runtime_error("N\xE3o foi poss\xEDvel gravar o arquivo " + exportPathShown(file) +
                              ". Verifique se a pasta existe e se h\xE1 permiss\xE3o para gravar nela; um arquivo "
                              "que j\xE1 existia ficou como estava.");
}

}  // namespace quivanel::window
