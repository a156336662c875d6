// Linked into every window test of the Windows build. There the settings would go to the
// registry, which every test of a Wine prefix shares: a test then read the folders, filters
// and window size another one wrote. As on Linux, each test keeps them in the folder
// XDG_CONFIG_HOME names (given by CTest as a Unix path, which Wine's drive Z: reaches).

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

namespace {

void KeepSettingsInTestFolder()
{
    QString folder = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (folder.isEmpty())
        return;
    if (folder.startsWith(QLatin1Char('/'))) {
        // The tests that check where the settings went read the same name.
        folder.prepend(QStringLiteral("Z:"));
        qputenv("XDG_CONFIG_HOME", folder.toUtf8());
    }
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QDir::fromNativeSeparators(folder));
}

}  // namespace

Q_CONSTRUCTOR_FUNCTION(KeepSettingsInTestFolder)
