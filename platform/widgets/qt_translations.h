#pragma once
// Brazilian Portuguese whatever the machine's locale: Qt's own texts (the file dialog, the standard
// buttons of every dialog) from the translations installed beside Qt (Debian's
// qt6-translations-l10n), completed with the program's own for those they lack, and Brazilian
// dates and numbers.
class QCoreApplication;

namespace quivanel::widgets {

// False when Qt's translations are not installed: Qt's own texts then stay in English, but for the
// program's few.
bool installQtTranslations(QCoreApplication& application);

// Dates, numbers and sizes as in Brazil, in the program's own texts and in Qt's dialogs (which
// take them from the system's locale): called before the application is made, which reads the
// locale once. The C library keeps the machine's own locale where it has no Brazilian one.
void useBrazilianLocale();

}  // namespace quivanel::widgets
