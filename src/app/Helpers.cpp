#include "app/Helpers.h"

#include "app/AppState.h"
#include "app/Dialogs.h"
#include "app/Language.h"
#include "app/Widgets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

QString PadWithZeros(const QString& text, int length)
{
    return text.size() >= length ? text : QString(length - text.size(), '0') + text;
}

QString AddBackslash(const QString& path)
{
    if (path.endsWith('/') || path.endsWith('\\'))
        return path;
    return path + QDir::separator();
}

namespace {
qsizetype lastSeparator(const QString& path)
{
    return std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
}
}

QString ExtractFolder(const QString& path)
{
    const qsizetype at = lastSeparator(path);
    return at < 0 ? QString() : path.left(at + 1);
}

QString ExtractFileName(const QString& path) { return path.mid(lastSeparator(path) + 1); }

QString StripExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf('.');
    return dot < 0 ? name : name.left(dot);
}

QString PlayerTypeName(int type)
{
    switch (type) {
    case 1: return "Security";
    case 2: return "Din";
    case 3: return "Replay";
    case 4: return "Panel";
    default: return {};
    }
}

QString SecondsToTime(qint64 seconds)
{
    const auto two = [](qint64 n) { return PadWithZeros(QString::number(n), 2); };
    return two(seconds / 3600) + "." + two(seconds / 60 % 60) + "." + two(seconds % 60);
}

QString BrowseForFolder(QWidget* ownerWindow, const QString& prompt)
{
    Prompt request;
    request.kind = Prompt::Kind::PickFolder;
    request.title = prompt;
    return dialogs().pick(ownerWindow, request);
}

QString findEntryIgnoringCase(const QString& folder, const QString& name)
{
    const QDir dir(folder);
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

bool hasForbiddenCharacter(const QString& name)
{
    for (const char* c = kForbiddenNameCharacters; *c; ++c)
        if (name.contains(QChar(*c)))
            return true;
    return false;
}

bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains('\\')
        && !name.contains(QChar(0));
}

// ---- copying ----

QString copyOneFile(const QString& source, const QString& destination)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return in.exists() ? in.errorString() : QObject::tr("the file does not exist");
    const QFileInfo target(destination);
    if (!QDir().mkpath(target.absolutePath()))
        return QObject::tr("the folder %1 cannot be made").arg(target.absolutePath());
    QSaveFile out(destination);
    out.setDirectWriteFallback(true);
    if (!out.open(QIODevice::WriteOnly))
        return out.errorString();
    constexpr qint64 kChunk = 1 << 20;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(kChunk);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            return in.errorString();
        if (out.write(chunk) != chunk.size())
            return out.errorString();
    }
    if (!out.commit())
        return out.errorString();
    QFile copied(destination);
    if (copied.open(QIODevice::ReadWrite))
        copied.setFileTime(QFileInfo(source).lastModified(), QFileDevice::FileModificationTime);
    return {};
}

CopyOutcome CopyFilePairs(const QList<CopyPair>& pairs, QWidget* owner)
{
    CopyOutcome outcome;
    auto progress = dialogs().beginProgress(owner, GetString("9019001"), static_cast<int>(pairs.size()));
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        if (!progress->step(static_cast<int>(i), ExtractFileName(pairs[i].source))) {
            outcome.cancelled = true;
            break;
        }
        const QString error = copyOneFile(pairs[i].source, pairs[i].destination);
        if (error.isEmpty())
            outcome.copied.append(pairs[i].destination);
        else
            outcome.failures.append({pairs[i].source, pairs[i].destination, error});
    }
    if (!outcome.cancelled)
        progress->step(static_cast<int>(pairs.size()), {});
    progress.reset();
    yieldToEvents();
    if (outcome.cancelled)
        OperationCancelled = true;
    return outcome;
}
