#include "DialogFolders.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QSize>

namespace {

QString Key(int side)
{
    return QStringLiteral("Side%1/Folder").arg(side + 1);
}

}  // namespace

QString SideFolder(int side)
{
    const QString folder = QSettings().value(Key(side)).toString();
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return folder;
    return QDir::currentPath();
}

namespace {

// Written at once, since a crash or a killed session would otherwise lose it; but only when
// it changed: each write rewrites the settings file, which would hold up every OPEN.
template <class T>
void Remember(const QString& key, const T& value)
{
    QSettings settings;
    if (settings.value(key).value<T>() == value)
        return;
    settings.setValue(key, value);
    settings.sync();
}

}  // namespace

void RememberSideFolder(int side, const QString& path)
{
    Remember(Key(side), QFileInfo(path).absolutePath());
}

void StartInSideFolder(QFileDialog& dialog, int side, const QString& file)
{
    const QString folder = SideFolder(side);
    // A name picked in one folder must not be left in the name field of another, where
    // accepting it would open or replace a different file.
    if (!file.isEmpty() && QFileInfo(file).absolutePath() == QDir(folder).absolutePath())
        dialog.selectFile(file);
    else
        dialog.setDirectory(folder);
}

QString SideOpenFilter(int side)
{
    return QSettings().value(QStringLiteral("Side%1/OpenFilter").arg(side + 1)).toString();
}

void RememberSideOpenFilter(int side, const QString& name)
{
    Remember(QStringLiteral("Side%1/OpenFilter").arg(side + 1), name);
}

QSize RememberedWindowSize()
{
    return QSettings().value(QStringLiteral("Window/Size")).toSize();
}

void RememberWindowSize(const QSize& size)
{
    Remember(QStringLiteral("Window/Size"), size);
}
