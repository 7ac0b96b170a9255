// The one crossing of a file name between Qt and the C++ library: a QString to a
// std::filesystem::path and back, with the bytes Qt itself gives the system for that name.
//
// A path built from wide text (QString::toStdWString, path::wstring) goes through the C library's
// locale conversion, which refuses every character outside ASCII in the "C" locale (and in
// libstdc++ in any locale): a task in a folder named in Chinese then throws "Cannot convert
// character sequence". QFile::encodeName and QFile::decodeName convert without any locale, so
// every name a file dialog or a command line gives opens the same file in both libraries.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <filesystem>

// The file-system path of a name as Qt holds it.
inline std::filesystem::path ToFileSystemPath(const QString& name)
{
#if defined(_WIN32)
    return std::filesystem::path(name.toStdWString()); // the native text there, no conversion
#else
    return std::filesystem::path(QFile::encodeName(name).toStdString());
#endif
}

// The same, made absolute against the current folder as QFileInfo does.
inline std::filesystem::path ToAbsoluteFileSystemPath(const QString& name)
{
    return ToFileSystemPath(QFileInfo(name).absoluteFilePath());
}

// The name Qt shows and opens for a file-system path.
inline QString ToQtFileName(const std::filesystem::path& path)
{
#if defined(_WIN32)
    return QString::fromStdWString(path.native());
#else
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
#endif
}
