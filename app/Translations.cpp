#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QStringList TranslationFolders()
{
    const QString bin = QCoreApplication::applicationDirPath();
    // The Windows folder keeps them beside the executable, the build tree beside the
    // programs' folders, an install under share/.
    return {bin + QStringLiteral("/translations"), bin + QStringLiteral("/../translations"),
            bin + QStringLiteral("/../share/tarvane_dump/translations")};
}

void InstallTranslations(const QStringList& folders)
{
    const QLocale locale = QLocale::system();
    auto* own = new QTranslator(QCoreApplication::instance());
    for (const QString& folder : folders) {
        if (own->load(locale, QStringLiteral("tarvane_dump"), QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(own);
            break;
        }
    }
    // Qt's own only where the program speaks that language too: a file dialog in one
    // language over a window in another would be worse than either.
    if (own->isEmpty()) {
        delete own;
        return;
    }
    auto* qt = new QTranslator(QCoreApplication::instance());
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
}
