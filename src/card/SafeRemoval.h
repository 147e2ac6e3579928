#pragma once
// Safe removal of a memory card through the desktop's disk service (UDisks2 on the system bus):
// the card's file system is unmounted, then its drive is powered off (or, when that is not
// allowed, its medium ejected), so that the card can be pulled out without losing data.

#include <QString>

struct RemovalResult {
    // Unmounted: the drive refused to power off after the card was unmounted; the card is safe to pull out.
    enum class Status { Ejected, Unmounted, NotRemovable, ServiceAbsent, Failed };
    Status status;
    QString message; // the disk service's (or the bus's) own words when it refused or failed; empty otherwise
};

// True when `mountPath` is the mount point of a file system on a removable drive the disk
// service knows. A trailing separator on `mountPath` does not matter.
bool isRemovableCard(const QString& mountPath);

// Unmounts the card mounted at `mountPath` and powers its drive off.
RemovalResult ejectCard(const QString& mountPath);

// The disk service is asked on the system bus, unless a test has named another connection (one
// made with QDBusConnection::connectToBus).
void setDiskServiceBus(const QString& connectionName);
void resetDiskServiceBus();
