#include "app/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace tesmi {

void InstallQtTranslations(QCoreApplication &app)
{
    auto *translator = new QTranslator(&app);
    // Without the file the texts stay English; the program works all the same.
    if (translator->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace tesmi
