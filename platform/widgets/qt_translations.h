#pragma once
// Qt's own texts (the file dialog, the standard buttons of every dialog) in Brazilian Portuguese,
// from the translations installed beside Qt (Debian's qt6-translations-l10n).
class QCoreApplication;

namespace quivanel::widgets {

// False when the translations are not installed: Qt's own texts then stay in English.
bool installQtTranslations(QCoreApplication& application);

}  // namespace quivanel::widgets
