#include "app/Helpers.h"

#include "app/AppState.h"
#include "app/ui/Dialogs.h"
#include "app/Language.h"
#include "app/ui/Widgets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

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

bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains('\\')
        && !name.contains(QChar(0));
}

// ---- copying ----

namespace {

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

bool isLackOfSpace(int error) { return error == ENOSPC || error == EDQUOT; }

// A file descriptor, closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    // Closes it now: 0, or the error of the close (some file systems report a full disk only there).
    int close()
    {
        const int result = ::close(std::exchange(m_fd, -1));
        return result == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

struct Source {
    Descriptor file;
    struct stat info {};
};

int openSource(const QString& path, Source& source)
{
    source.file = Descriptor(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    if (!source.file.isOpen())
        return errno;
    if (::fstat(source.file.get(), &source.info) != 0)
        return errno;
    return S_ISDIR(source.info.st_mode) ? EISDIR : 0;
}

// 0, or the error of the read or write that failed.
int copyBytes(int in, int out)
{
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0 ? 0 : errno;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out, buffer.data() + done, size_t(got - done));
            if (put < 0 && errno != EINTR)
                return errno;
            done += std::max<ssize_t>(put, 0);
        }
    }
}

// The whole source into `out`, with the source's modification time, synced to the device.
int writeWhole(Source& source, int out)
{
    if (const int error = copyBytes(source.file.get(), out))
        return error;
    const timespec times[2] = {{0, UTIME_OMIT}, source.info.st_mtim};
    ::futimens(out, times); // a file system without times still holds the bytes
    return ::fsync(out) == 0 ? 0 : errno;
}

// True when `count` bytes at `offset` read whole from both files are equal.
bool sameBlock(int a, int b, off_t offset, size_t count, std::vector<char>& bufferA, std::vector<char>& bufferB)
{
    return ::pread(a, bufferA.data(), count, offset) == ssize_t(count)
        && ::pread(b, bufferB.data(), count, offset) == ssize_t(count)
        && std::equal(bufferA.begin(), bufferA.begin() + ssize_t(count), bufferB.begin());
}

// The folder's file `name` holds exactly the source's bytes: the same size, then the same bytes.
bool holdsSameBytes(int folder, const QByteArray& name, const Source& source)
{
    struct stat info {};
    if (!S_ISREG(source.info.st_mode) || ::fstatat(folder, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0
        || !S_ISREG(info.st_mode) || info.st_size != source.info.st_size)
        return false;
    const Descriptor target(::openat(folder, name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!target.isOpen())
        return false;
    constexpr off_t kBlock = 1 << 20;
    std::vector<char> a(kBlock), b(kBlock);
    for (off_t offset = 0; offset < info.st_size; offset += kBlock)
        if (!sameBlock(source.file.get(), target.get(), offset, size_t(std::min(kBlock, info.st_size - offset)), a, b))
            return false;
    return true;
}

// A new file of its own beside `name`, for the copy to be renamed over it.
int createTemporary(int folder, const QByteArray& name, mode_t mode, Descriptor& out, QByteArray& temporary)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        temporary = name + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        out = Descriptor(::openat(folder, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode));
        if (out.isOpen())
            return 0;
        if (errno != EEXIST)
            break;
    }
    const int error = errno;
    temporary.clear();
    return error;
}

// Writes over the existing file itself; a file that cannot be written whole is removed, so no half
// file is left behind.
int overwriteInPlace(int folder, const QByteArray& name, Source& source)
{
    if (::lseek(source.file.get(), 0, SEEK_SET) < 0)
        return errno;
    Descriptor out(::openat(folder, name.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW));
    if (!out.isOpen())
        return errno;
    int error = writeWhole(source, out.get());
    if (!error)
        error = out.close();
    if (error)
        ::unlinkat(folder, name.constData(), 0);
    return error;
}

enum class Target { ProjectFile, CardFile };

// Copies the source to `name` in the open folder: written beside it and renamed over it, so the old
// file stays whole until the new one is complete. A card file is left alone when it holds the
// source's bytes already, and overwritten in place when the card has no room for a second copy.
int copyInto(Source& source, int folder, const QByteArray& name, Target target)
{
    if (target == Target::CardFile && holdsSameBytes(folder, name, source))
        return 0;
    struct stat existing {};
    const bool exists = ::fstatat(folder, name.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
    Descriptor out;
    QByteArray temporary;
    int error = createTemporary(folder, name, 0666, out, temporary);
    if (!error) {
        if (exists)
            ::fchmod(out.get(), existing.st_mode & 07777); // the replaced file keeps its permissions
        error = writeWhole(source, out.get());
    }
    if (!error)
        error = out.close();
    if (!error && ::renameat(folder, temporary.constData(), folder, name.constData()) != 0)
        error = errno;
    if (!error)
        return 0;
    if (!temporary.isEmpty())
        ::unlinkat(folder, temporary.constData(), 0);
    if (target == Target::CardFile && exists && S_ISREG(existing.st_mode) && isLackOfSpace(error))
        return overwriteInPlace(folder, name, source);
    return error;
}

} // namespace

QString copyOneFile(const QString& source, const QString& destination)
{
    Source from;
    if (const int error = openSource(source, from))
        return systemReason(error);
    const QFileInfo target(destination);
    if (!QDir().mkpath(target.absolutePath()))
        return QObject::tr("the folder %1 cannot be made").arg(target.absolutePath());
    const Descriptor folder(::open(QFile::encodeName(target.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.isOpen())
        return systemReason(errno);
    const int error = copyInto(from, folder.get(), QFile::encodeName(target.fileName()), Target::ProjectFile);
    return error ? systemReason(error) : QString();
}

CardRoot::CardRoot(QString path) : m_path(std::move(path))
{
    struct stat info {};
    if (::stat(QFile::encodeName(m_path).constData(), &info) != 0)
        m_missing = errno;
    else if (!S_ISDIR(info.st_mode))
        m_missing = ENOTDIR;
    m_device = info.st_dev;
    m_inode = info.st_ino;
}

int CardRoot::open() const
{
    if (m_missing) {
        errno = m_missing;
        return -1;
    }
    const int folder = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return -1;
    struct stat info {};
    if (::fstat(folder, &info) != 0 || info.st_dev != m_device || info.st_ino != m_inode) {
        ::close(folder);
        errno = ENODEV; // the path names another folder now: the card's mount point left behind
        return -1;
    }
    return folder;
}

QString CardRoot::goneBecause() const
{
    const Descriptor folder(open());
    return folder.isOpen() ? QString() : systemReason(errno);
}

QString copyFileToCard(const QString& source, const CardRoot& card, const QString& name)
{
    Source from;
    if (const int error = openSource(source, from))
        return systemReason(error);
    const Descriptor folder(card.open());
    if (!folder.isOpen())
        return systemReason(errno);
    const int error = copyInto(from, folder.get(), QFile::encodeName(name), Target::CardFile);
    return error ? systemReason(error) : QString();
}

namespace {

// Copies pair by pair with a progress window and Cancel; `copy` returns the reason of a failure.
// `gone`, when given, tells after every file why the destination has gone; then the copy stops.
CopyOutcome copyPairs(const QList<CopyPair>& pairs, QWidget* owner, const std::function<QString(const CopyPair&)>& copy,
                      const std::function<QString()>& gone = {}, const QString& cancelQuestion = {})
{
    CopyOutcome outcome;
    auto progress = dialogs().beginProgress(owner, GetString("9019001"), static_cast<int>(pairs.size()), cancelQuestion);
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        if (!progress->step(static_cast<int>(i), ExtractFileName(pairs[i].source))) {
            outcome.cancelled = true;
            break;
        }
        const QString error = copy(pairs[i]);
        outcome.cardGone = gone ? gone() : QString();
        if (!outcome.cardGone.isEmpty()) {
            // What went to a card that is no longer there is on no card.
            for (qsizetype rest = i; rest < pairs.size(); ++rest)
                outcome.failures.append({pairs[rest].source, pairs[rest].destination,
                                         rest == i && !error.isEmpty() ? error : outcome.cardGone});
            break;
        }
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

} // namespace

CopyOutcome CopyFilePairs(const QList<CopyPair>& pairs, QWidget* owner)
{
    return copyPairs(pairs, owner, [](const CopyPair& pair) { return copyOneFile(pair.source, pair.destination); });
}

CopyOutcome CopyFilePairs(const QList<CopyPair>& pairs, const CardRoot& card, QWidget* owner)
{
    return copyPairs(
        pairs, owner,
        [&card](const CopyPair& pair) { return copyFileToCard(pair.source, card, ExtractFileName(pair.destination)); },
        [&card] { return card.goneBecause(); }, GetString(kStopCardWriteQuestion));
}
