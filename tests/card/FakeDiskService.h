#pragma once
// A message bus of the test's own (a private dbus-daemon) and a small stand-in for the desktop's
// disk service on it: the UDisks2 manager, one block device with a file system and one drive per
// disk, each answering from its own thread as a real service would.

#include <QDBusConnection>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class PrivateBus {
public:
    PrivateBus();  // starts the daemon; fails the test when it cannot
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    QString address() const { return m_address; }

private:
    QTemporaryDir m_folder;
    QProcess m_daemon;
    QString m_address;
};

struct FakeDisk {
    QString name;             // names its block device and its drive, and the calls it logs
    QString mountPoint;       // where its file system is mounted
    bool removable = true;    // the drive's Removable and MediaRemovable
    bool canPowerOff = true;
    bool ejectable = false;
    QString unmountError;     // when set, Unmount fails as busy with this message
    QString powerOffError;    // when set, PowerOff fails with this message
};

class FakeDiskService {
public:
    FakeDiskService(const QString& busAddress, const QList<FakeDisk>& disks);
    ~FakeDiskService();
    FakeDiskService(const FakeDiskService&) = delete;
    FakeDiskService& operator=(const FakeDiskService&) = delete;

    // The methods called so far, in order, as "<method> <disk name>" ("Unmount sdb1").
    QStringList calls() const;

    struct State;

private:
    std::unique_ptr<State> m_state;
};
