#include "card/FileCopy.h"

#include "app/Helpers.h"
#include "app/Language.h"
#include "app/Operation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <numeric>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

bool isLackOfSpace(int error) { return error == ENOSPC || error == EDQUOT; }

// The kernel cannot copy between these two files by itself.
bool isNoKernelCopy(int error)
{
    return error == EXDEV || error == ENOSYS || error == EOPNOTSUPP || error == EINVAL || error == EBADF;
}

constexpr size_t kCopyBuffer = 4 << 20;

enum class Sync { EachFile, Later };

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

int openSource(const QString& path, Source& source, int flags = 0)
{
    source.file = Descriptor(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | flags));
    if (!source.file.isOpen())
        return errno;
    if (::fstat(source.file.get(), &source.info) != 0)
        return errno;
    return S_ISDIR(source.info.st_mode) ? EISDIR : 0;
}

// Reads and writes through a large buffer: 0, or the error of the read or write that failed.
int copyThroughBuffer(int in, int out)
{
    thread_local std::vector<char> buffer(kCopyBuffer);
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

// 0, or the error of the copy. The kernel copies by itself where it can (same file system, or one
// that supports copies across file systems); otherwise the bytes pass through a buffer.
int copyBytes(int in, int out, off_t size)
{
    off_t done = 0;
    while (done < size) {
        const ssize_t copied = ::copy_file_range(in, nullptr, out, nullptr, size_t(size - done), 0);
        if (copied < 0 && errno == EINTR)
            continue;
        if (copied <= 0) {
            if (copied < 0 && !isNoKernelCopy(errno))
                return errno;
            break; // nothing copied by the kernel (or the file grew shorter): the buffer takes the rest
        }
        done += copied;
    }
    return copyThroughBuffer(in, out);
}

// The whole source into `out`, with the source's modification time; synced to the device when
// `sync` says so (a card is flushed once, after all its files).
int writeWhole(Source& source, int out, Sync sync)
{
    if (const int error = copyBytes(source.file.get(), out, source.info.st_size))
        return error;
    const timespec times[2] = {{0, UTIME_OMIT}, source.info.st_mtim};
    ::futimens(out, times); // a file system without times still holds the bytes
    return sync == Sync::EachFile && ::fsync(out) != 0 ? errno : 0;
}

// Two buffers for comparing files, made once per thread (filling new ones for every small file
// would cost more than reading it).
std::pair<std::vector<char>, std::vector<char>>& compareBuffers()
{
    thread_local std::pair<std::vector<char>, std::vector<char>> buffers{std::vector<char>(kCopyBuffer),
                                                                        std::vector<char>(kCopyBuffer)};
    return buffers;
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
    constexpr off_t kBlock = off_t(kCopyBuffer);
    auto& [a, b] = compareBuffers();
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
    int error = writeWhole(source, out.get(), Sync::Later);
    if (!error)
        error = out.close();
    if (error)
        ::unlinkat(folder, name.constData(), 0);
    return error;
}

enum class Target {
    ProjectFile,    // synced before it replaces the older file
    NewFolderFile,  // a file of a folder made by this copy, flushed with the whole folder at the end
    CardFile,       // left alone when equal; flushed with the whole card at the end
    ChangedCardFile // a card file known to differ from the source
};

// Copies the source to `name` in the open folder: written beside it and renamed over it, so the old
// file stays whole until the new one is complete. A card file is left alone when it holds the
// source's bytes already, and overwritten in place when the card has no room for a second copy.
int copyInto(Source& source, int folder, const QByteArray& name, Target target)
{
    const bool toCard = target == Target::CardFile || target == Target::ChangedCardFile;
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
        error = writeWhole(source, out.get(), target == Target::ProjectFile ? Sync::EachFile : Sync::Later);
    }
    if (!error)
        error = out.close();
    if (!error && ::renameat(folder, temporary.constData(), folder, name.constData()) != 0)
        error = errno;
    if (!error)
        return 0;
    if (!temporary.isEmpty())
        ::unlinkat(folder, temporary.constData(), 0);
    if (toCard && exists && S_ISREG(existing.st_mode) && isLackOfSpace(error))
        return overwriteInPlace(folder, name, source);
    return error;
}

} // namespace

QString copyOneFile(const QString& source, const QString& destination, Durability durability)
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
    const int error = copyInto(from, folder.get(), QFile::encodeName(target.fileName()),
                               durability == Durability::EachFile ? Target::ProjectFile : Target::NewFolderFile);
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

QString copyFileToCard(const QString& source, const CardRoot& card, const QString& name, bool knownToDiffer)
{
    Source from;
    if (const int error = openSource(source, from))
        return systemReason(error);
    const Descriptor folder(card.open());
    if (!folder.isOpen())
        return systemReason(errno);
    const int error = copyInto(from, folder.get(), QFile::encodeName(name),
                               knownToDiffer ? Target::ChangedCardFile : Target::CardFile);
    return error ? systemReason(error) : QString();
}

void rereadFromCard(const CardRoot& card, const QStringList& names)
{
    const Descriptor folder(card.open());
    if (!folder.isOpen())
        return;
    for (const QString& name : names) {
        const Descriptor file(::openat(folder.get(), QFile::encodeName(name).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
        if (!file.isOpen())
            continue;
        ::posix_fadvise(file.get(), 0, 0, POSIX_FADV_DONTNEED);
        ::posix_fadvise(file.get(), 0, 0, POSIX_FADV_WILLNEED);
    }
}

QString compareCardFile(const QString& source, const CardRoot& card, const QString& name, bool fromCard)
{
    Source from;
    if (const int error = openSource(source, from, O_NONBLOCK))
        return systemReason(error);
    if (!S_ISREG(from.info.st_mode))
        return QObject::tr("the project's file is not a regular file and cannot be read again");
    const Descriptor folder(card.open());
    if (!folder.isOpen())
        return systemReason(errno);
    const Descriptor target(::openat(folder.get(), QFile::encodeName(name).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    struct stat info {};
    if (!target.isOpen() || ::fstat(target.get(), &info) != 0)
        return systemReason(errno);
    // The file has been flushed: its cached pages are clean and can go, so the reads below come
    // from the card itself.
    if (fromCard)
        ::posix_fadvise(target.get(), 0, 0, POSIX_FADV_DONTNEED);
    if (info.st_size != from.info.st_size)
        return QObject::tr("%1 bytes on the card, %2 in the project").arg(info.st_size).arg(from.info.st_size);
    auto& [a, b] = compareBuffers();
    for (off_t offset = 0; offset < info.st_size; offset += off_t(kCopyBuffer)) {
        const size_t count = size_t(std::min<off_t>(off_t(kCopyBuffer), info.st_size - offset));
        if (!sameBlock(from.file.get(), target.get(), offset, count, a, b))
            return QObject::tr("the bytes differ from byte %1 on").arg(offset);
    }
    return {};
}

namespace {

qint64 sizeOf(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? qint64(info.st_size) : 0;
}

// Copies pair by pair with a progress window and Cancel; `copy` returns the reason of a failure.
// `gone`, when given, tells after every file why the destination has gone; then the copy stops.
CopyOutcome copyPairs(const QList<CopyPair>& pairs, OperationHost& host, const std::function<QString(const CopyPair&)>& copy,
                      const std::function<QString()>& gone = {}, const QString& cancelQuestion = {},
                      ByteTally* sharedTally = nullptr)
{
    CopyOutcome outcome;
    ByteTally ownTally;
    ByteTally& tally = sharedTally ? *sharedTally : ownTally;
    std::vector<qint64> sizes;
    sizes.reserve(size_t(pairs.size()));
    for (const CopyPair& pair : pairs)
        sizes.push_back(sizeOf(pair.source));
    if (!sharedTally)
        ownTally.total = std::accumulate(sizes.begin(), sizes.end(), qint64(0));
    auto progress = host.beginCopy(GetString("9019001"), static_cast<int>(pairs.size()), cancelQuestion);
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        if (!progress->step(static_cast<int>(i), ExtractFileName(pairs[i].source))) {
            outcome.cancelled = true;
            break;
        }
        const QString error = copy(pairs[i]);
        tally.done += sizes[size_t(i)];
        progress->bytes(tally.done, tally.total);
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
    return outcome;
}

} // namespace

CopyOutcome CopyFilePairs(const QList<CopyPair>& pairs, OperationHost& host, Durability durability)
{
    return copyPairs(pairs, host, [durability](const CopyPair& pair) {
        return copyOneFile(pair.source, pair.destination, durability);
    });
}

CopyOutcome CopyFilePairs(const QList<CopyPair>& pairs, const CardRoot& card, OperationHost& host, ByteTally* tally)
{
    return copyPairs(
        pairs, host,
        [&card](const CopyPair& pair) {
            return copyFileToCard(pair.source, card, ExtractFileName(pair.destination), pair.knownToDiffer);
        },
        [&card] { return card.goneBecause(); }, GetString(kStopCardWriteQuestion), tally);
}
