#pragma once
// File names cross from Qt to the dump model as std::filesystem::path, in the form each
// platform names files by (bytes on POSIX, UTF-16 on Windows), never through a narrow
// text encoding that could not name every file.

#include <filesystem>

#include <QDir>
#include <QFile>
#include <QString>

inline std::filesystem::path ToPath(const QString& name)
{
#ifdef _WIN32
    return std::filesystem::path(name.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(name).toStdString());
#endif
}

inline QString FromPath(const std::filesystem::path& path)
{
#ifdef _WIN32
    return QString::fromStdWString(path.wstring());
#else
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
#endif
}

// A file's name as the user reads it, with the platform's separators (backslashes on
// Windows, where Qt's own names use slashes).
inline QString ShownPath(const QString& name)
{
    return QDir::toNativeSeparators(name);
}

// The same in quotes, as messages name a file.
inline QString QuotedPath(const QString& name)
{
    return QLatin1Char('"') + ShownPath(name) + QLatin1Char('"');
}
