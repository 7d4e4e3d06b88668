#include "platform/widgets/qt_translations.h"

#include "platform/text/cp1252.h"
#include "platform/widgets/qt_texts_pt_br.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <clocale>
#include <cstring>

namespace quivanel::widgets {
namespace {

// Found by context and source text alone: Qt's disambiguations of these name other systems.
class ProgramQtTexts : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override {
        if (!context || !source) return {};
        for (const QtText& t : kQtTextsPtBr)
            if (std::strcmp(context, t.context) == 0 && std::strcmp(source, t.source) == 0)
                return text::fromCp1252(t.text);
        return {};
    }
};

}  // namespace

bool installQtTranslations(QCoreApplication& application) {
    auto* qt = new QTranslator(&application);
    const bool loaded = qt->load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (loaded) QCoreApplication::installTranslator(qt);
    else delete qt;
    // Installed last, so asked first; what it lacks goes on to Qt's catalogue.
    QCoreApplication::installTranslator(new ProgramQtTexts(&application));
    return loaded;
}

void useBrazilianLocale() {
    // The machine's locale first: where the C library lacks pt_BR.UTF-8, the application's own
    // setlocale with the categories below fails and leaves this one.
    std::setlocale(LC_ALL, "");
    // LC_ALL would override every category; the character set it named stays.
    if (const QByteArray all = qgetenv("LC_ALL"); !all.isEmpty()) {
        qputenv("LC_CTYPE", all);
        qunsetenv("LC_ALL");
    }
    for (const char* category : {"LC_NUMERIC", "LC_TIME", "LC_MONETARY", "LC_MEASUREMENT", "LC_MESSAGES"})
        qputenv(category, "pt_BR.UTF-8");
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

}  // namespace quivanel::widgets
