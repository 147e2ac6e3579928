/*
 * Provides small path, text and folder helpers. Paths may use either "/" or "\" as the separator,
 * and both lastSeparator() and AddBackslash() accept either one.
 */
#include "app/Helpers.h"


#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

QString PadWithZeros(const QString& text, int length)
{
    // PadWithZeros("7", 2) gives "07". A longer text is returned unchanged and is never cut.
    return text.size() >= length ? text : QString(length - text.size(), '0') + text;
}

QString AddBackslash(const QString& path)
{
    if (path.endsWith('/') || path.endsWith('\\'))
        return path;
    // QDir::separator() is the platform's native separator.
    return path + QDir::separator();
}

namespace {
qsizetype lastSeparator(const QString& path)
{
    // When neither separator is present, both searches return -1, so the maximum is -1.
    return std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
}
}

QString ExtractFolder(const QString& path)
{
    const qsizetype at = lastSeparator(path);
    return at < 0 ? QString() : path.left(at + 1);
}

// With no separator, -1 + 1 = 0 returns the whole path.
QString ExtractFileName(const QString& path) { return path.mid(lastSeparator(path) + 1); }

QString StripExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf('.');
    return dot < 0 ? name : name.left(dot);
}

QString SecondsToTime(qint64 seconds)
{
    const auto two = [](qint64 n) { return PadWithZeros(QString::number(n), 2); };
    // 3725 seconds gives "01.02.05". Hours are not capped, so 360000 seconds gives "100.00.00".
    return two(seconds / 3600) + "." + two(seconds / 60 % 60) + "." + two(seconds % 60);
}

QString findEntryIgnoringCase(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    // The exact spelling is checked first, before the folder is listed.
    if (dir.exists(name))
        return name;
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    return {};
}

QStringList mp3FilesIn(const QString& folder)
{
    if (folder.isEmpty())
        return {};
    return QDir(folder).entryList({"*.mp3"}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains('\\')
        && !name.contains(QChar(0));
}

void yieldToEvents() { QCoreApplication::processEvents(); }
