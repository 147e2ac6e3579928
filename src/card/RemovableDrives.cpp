/*
 * Finds memory cards by reading the mount table and the block-device attribute tree at the paths
 * in DriveLookupRoots. cards() parses the table, keeps the entries that isCard accepts and drops
 * repeated mount points. isCard rejects the root and relative mount points, then optical and
 * floppy disks. It accepts a mount point under an automount folder, or a disk marked removable or
 * of type SD. The roots live in one process-wide static that tests replace and reset; a
 * RemovableDrives copies them when it is built, so a later change does not affect an existing
 * object.
 */
#include "card/RemovableDrives.h"

#include "app/Helpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

DriveLookupRoots& currentRoots()
{
    // A function-local static: made on first use and shared by every caller in the process.
    static DriveLookupRoots roots;
    return roots;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so a missing attribute never equals an expected
    // value such as "1".
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Attribute files end in a newline; trimming turns "1\n" into "1" so the comparisons match.
QString attribute(const QString& path) { return QString::fromUtf8(readAll(path)).trimmed(); }

// "\040" and the other octal escapes the kernel writes for blanks, tabs, newlines and backslashes.
QString unescapeMountField(const QByteArray& field)
{
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        const auto isOctal = [&](qsizetype at) { return at < field.size() && field[at] >= '0' && field[at] <= '7'; };
        // Only a backslash followed by exactly three octal digits is decoded: "\040" gives 0*64 +
        // 4*8 + 0 = 32, a blank. Any other backslash is kept as it stands.
        if (field[i] == '\\' && isOctal(i + 1) && isOctal(i + 2) && isOctal(i + 3)) {
            out += char((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    // The bytes are joined before UTF-8 decoding, so escaped bytes of one multi-byte character
    // combine into that character.
    return QString::fromUtf8(out);
}

// SCSI peripheral type 5 is a CD/DVD drive; floppy drives are named fd0, fd1...
bool isOpticalOrFloppy(const QString& sysDisk, const QString& disk)
{
    return disk.startsWith("fd") || attribute(sysDisk + "/device/type") == "5";
}

} // namespace

DriveLookupRoots driveLookupRoots() { return currentRoots(); }
void setDriveLookupRoots(const DriveLookupRoots& roots) { currentRoots() = roots; }
void resetDriveLookupRoots() { currentRoots() = DriveLookupRoots(); }

QList<MountEntry> parseMountTable(const QByteArray& text)
{
    QList<MountEntry> entries;
    for (const QByteArray& line : text.split('\n')) {
        // simplified() collapses runs of blanks and tabs, so fields split on single blanks; blanks
        // inside a field are octal-escaped and do not split it. Empty lines and lines with fewer
        // than three fields are skipped.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 3 || fields[0].startsWith('#'))
            continue;
        entries.append({unescapeMountField(fields[0]), unescapeMountField(fields[1]), unescapeMountField(fields[2])});
    }
    return entries;
}

RemovableDrives::RemovableDrives(DriveLookupRoots roots) : m_roots(std::move(roots)) {}

QStringList RemovableDrives::cards() const
{
    QStringList found;
    for (const MountEntry& entry : parseMountTable(readAll(m_roots.mountTable))) {
        if (!isCard(entry))
            continue;
        // Mount points are compared after the separator is added, so a file system mounted twice
        // at one place is listed once.
        const QString card = AddBackslash(entry.mountPoint);
        if (!found.contains(card))
            found << card;
    }
    return found;
}

bool RemovableDrives::isCard(const MountEntry& entry) const
{
    if (entry.mountPoint == "/" || !entry.mountPoint.startsWith('/'))
        return false;
    // A device outside /dev/ (tmpfs, a network share) has no disk, so only the automount-folder
    // test can accept it.
    const QString disk = entry.device.startsWith("/dev/") ? diskOf(entry.device) : QString();
    if (!disk.isEmpty() && isOpticalOrFloppy(m_roots.sysBlock + "/" + disk, disk))
        return false;
    return isUnderAutomountFolder(entry.mountPoint) || (!disk.isEmpty() && isRemovableDisk(disk));
}

QString RemovableDrives::diskOf(const QString& device) const
{
    // /dev/disk/by-label/CARD and /dev/mapper/... are links to the device node itself.
    const QString resolved = QFileInfo(device).canonicalFilePath();
    // canonicalFilePath is empty when the path does not exist; then the device's own name is used.
    const QString name = ExtractFileName(resolved.isEmpty() ? device : resolved);
    if (!isPlainFileName(name))
        return {};
    const QDir sysBlock(m_roots.sysBlock);
    // A whole disk such as sdb has its own folder; a partition such as sdb1 is only a subfolder of
    // its disk (sdb/sdb1), found by scanning every disk.
    if (sysBlock.exists(name))
        return name;
    const QStringList disks = sysBlock.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    for (const QString& disk : disks)
        if (QFileInfo(sysBlock.filePath(disk + "/" + name)).isDir())
            return disk;
    return {};
}

bool RemovableDrives::isRemovableDisk(const QString& disk) const
{
    const QString sysDisk = m_roots.sysBlock + "/" + disk;
    // MMC devices report "SD" for a card in an SD slot, "MMC" for soldered-on storage.
    return attribute(sysDisk + "/removable") == "1" || attribute(sysDisk + "/device/type") == "SD";
}

bool RemovableDrives::isUnderAutomountFolder(const QString& mountPoint) const
{
    const QString path = QDir::cleanPath(mountPoint);
    // With base "/media/", "/media/ann/CARD" leaves "ann/CARD", two parts, so it counts;
    // "/media/CARD" leaves one part and does not. The trailing separator keeps "/mediax/a/b" from
    // matching.
    for (const QString& folder : m_roots.automountFolders) {
        const QString base = AddBackslash(QDir::cleanPath(folder));
        // <automount folder>/<user>/<volume>: at least two levels below the folder.
        if (path.startsWith(base) && path.mid(base.size()).split('/', Qt::SkipEmptyParts).size() >= 2)
            return true;
    }
    return false;
}
