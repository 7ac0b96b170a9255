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
#include <optional>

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

// The name Qt holds for a file name given as bytes (a command-line argument as the system gave it,
// a prompt's answer: UTF-8 text), or nothing when Qt's text cannot hold those bytes. Bytes that
// are not UTF-8 (a folder named by the bytes FF FE) become U+FFFD characters in Qt's text, the
// name of another file or of none: such a name is refused, never opened under the text it became.
inline std::optional<QString> KeptQtFileName(const QByteArray& bytes)
{
    QString name = QString::fromUtf8(bytes);
    if (name.toUtf8() != bytes)
        return std::nullopt;
    return name;
}

// A file name's bytes as a user reads them, without loss: its UTF-8 characters as they are, every
// other byte as \xHH (two upper-case hex digits) and a backslash as \\, so the text gives back
// exactly one name.
inline QString ReadableFileName(const QByteArray& bytes)
{
    QString shown;
    qsizetype i = 0;
    while (i < bytes.size())
    {
        // The character that starts here: one to four bytes that make one character and back.
        qsizetype length = 0;
        QString character;
        for (qsizetype n = 1; n <= 4 && i + n <= bytes.size() && length == 0; ++n)
        {
            const QByteArray piece = bytes.mid(i, n);
            character = QString::fromUtf8(piece);
            if (character.toUtf8() == piece && character.toUcs4().size() == 1)
                length = n;
        }
        if (length == 0)
        {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            shown += QStringLiteral("\\x") + QString::number(byte, 16).toUpper().rightJustified(2, QLatin1Char('0'));
            i += 1;
        }
        else
        {
            shown += character == QLatin1String("\\") ? QStringLiteral("\\\\") : character;
            i += length;
        }
    }
    return shown;
}
