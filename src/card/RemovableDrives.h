#pragma once
// The memory cards the PC can see: the mounted file systems of removable block devices (USB card
// readers, SD slots). A card reader without a card has nothing mounted and so is not listed; a
// fixed disk never is. Built-in SD readers often do not mark themselves removable, so a mount
// point in the desktop's automount folders (/media/<user>/..., /run/media/<user>/...) counts as a
// card too, and so does a file system on an MMC device whose type is "SD".

#include <QString>
#include <QStringList>

// Where the lookups read; tests point these at a fake tree.
struct DriveLookupRoots {
    QString mountTable = "/proc/self/mounts";
    QString sysBlock = "/sys/block";               // <disk>/removable, <disk>/<partition>/, <disk>/device/type
    QStringList automountFolders = {"/media", "/run/media"};
};

// The roots the program uses (the system's, unless a test has set others).
DriveLookupRoots driveLookupRoots();
void setDriveLookupRoots(const DriveLookupRoots& roots);
void resetDriveLookupRoots();

struct MountEntry {
    QString device;
    QString mountPoint;
    QString type;
};

// The entries of a mount table (fstab syntax: octal escapes such as \040 for a blank decoded).
QList<MountEntry> parseMountTable(const QByteArray& text);

class RemovableDrives {
public:
    explicit RemovableDrives(DriveLookupRoots roots = driveLookupRoots());

    // Each card's mount point with a trailing separator, in the mount table's order, each once.
    QStringList cards() const;

    bool isCard(const MountEntry& entry) const;

private:
    // The whole disk that a device node (/dev/sdb1, /dev/mmcblk0p1) belongs to; empty when the
    // block-device attributes do not know it.
    QString diskOf(const QString& device) const;
    bool isRemovableDisk(const QString& disk) const;
    bool isUnderAutomountFolder(const QString& mountPoint) const;

    DriveLookupRoots m_roots;
};
