#include "FakeDiskService.h"

#include <QDBusAbstractAdaptor>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QFile>
#include <QMutex>
#include <QThread>

#include <gtest/gtest.h>

namespace {

const QString ServiceName = "org.freedesktop.UDisks2";
const QString BlockPrefix = "/org/freedesktop/UDisks2/block_devices/";
const QString DrivePrefix = "/org/freedesktop/UDisks2/drives/";

// The methods called, shared between the service's thread and the test.
class CallLog {
public:
    void add(const QString& call)
    {
        QMutexLocker lock(&m_mutex);
        m_calls.append(call);
    }
    // Returns a copy taken under the lock, so the caller never sees the list while it is being
    // appended.
    QStringList calls() const
    {
        QMutexLocker lock(&m_mutex);
        return m_calls;
    }

private:
    // Mutable so that the const calls() can still lock it.
    mutable QMutex m_mutex;
    QStringList m_calls;
};

class ManagerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.UDisks2.Manager")
public:
    ManagerAdaptor(QObject* object, QList<QDBusObjectPath> blocks) : QDBusAbstractAdaptor(object), m_blocks(std::move(blocks)) {}
public slots:
    // The options are ignored; every block path is returned in the order the disks were given.
    QList<QDBusObjectPath> GetBlockDevices(const QVariantMap&) { return m_blocks; }
private:
    QList<QDBusObjectPath> m_blocks;
};

class BlockAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.UDisks2.Block")
    Q_PROPERTY(QDBusObjectPath Drive READ drive)
public:
    BlockAdaptor(QObject* object, const FakeDisk& disk) : QDBusAbstractAdaptor(object), m_disk(disk) {}
    // Links each block device to the drive path with the same disk name, which is how a client
    // gets from a mount point's block to its drive.
    QDBusObjectPath drive() const { return QDBusObjectPath(DrivePrefix + m_disk.name); }
private:
    FakeDisk m_disk;
};

class FilesystemAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.UDisks2.Filesystem")
    Q_PROPERTY(QByteArrayList MountPoints READ mountPoints)
public:
    FilesystemAdaptor(QObject* object, const FakeDisk& disk, CallLog& log, const QString& connectionName)
        : QDBusAbstractAdaptor(object), m_disk(disk), m_log(log), m_connectionName(connectionName) {}
    // UDisks2 gives mount points as byte arrays ending in a NUL, hence the appended '\0' and the
    // QByteArrayList type registered in the constructor.
    QByteArrayList mountPoints() const { return {QFile::encodeName(m_disk.mountPoint) + '\0'}; }
public slots:
    // The QDBusMessage parameter gives the slot the incoming call. Returning without a delayed
    // reply makes QtDBus send an empty success reply.
    void Unmount(const QVariantMap&, const QDBusMessage& call)
    {
        m_log.add("Unmount " + m_disk.name);
        if (m_disk.unmountError.isEmpty())
            return;
        // The delayed reply stops the automatic success reply, so the error sent on the named
        // connection is the only answer the caller gets.
        call.setDelayedReply(true);
        QDBusConnection(m_connectionName)
            .send(call.createErrorReply("org.freedesktop.UDisks2.Error.DeviceBusy", m_disk.unmountError));
    }
private:
    FakeDisk m_disk;
    CallLog& m_log;
    QString m_connectionName;
};

class DriveAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.UDisks2.Drive")
    Q_PROPERTY(bool Removable READ removable)
    Q_PROPERTY(bool MediaRemovable READ removable)
    Q_PROPERTY(bool Ejectable READ ejectable)
    Q_PROPERTY(bool CanPowerOff READ canPowerOff)
public:
    DriveAdaptor(QObject* object, const FakeDisk& disk, CallLog& log, const QString& connectionName)
        : QDBusAbstractAdaptor(object), m_disk(disk), m_log(log), m_connectionName(connectionName) {}
    bool removable() const { return m_disk.removable; }
    bool ejectable() const { return m_disk.ejectable; }
    bool canPowerOff() const { return m_disk.canPowerOff; }
public slots:
    void PowerOff(const QVariantMap&, const QDBusMessage& call)
    {
        m_log.add("PowerOff " + m_disk.name);
        if (m_disk.powerOffError.isEmpty())
            return;
        call.setDelayedReply(true);
        QDBusConnection(m_connectionName)
            .send(call.createErrorReply("org.freedesktop.UDisks2.Error.Failed", m_disk.powerOffError));
    }
    // Eject always succeeds; it only logs the call.
    void Eject(const QVariantMap&) { m_log.add("Eject " + m_disk.name); }
private:
    FakeDisk m_disk;
    CallLog& m_log;
    QString m_connectionName;
};

} // namespace

PrivateBus::PrivateBus()
{
    // The configuration is a session bus listening on a socket inside the temporary folder, with a
    // policy that lets any client own names and send or receive. The fake service needs that to
    // claim the UDisks2 name.
    const QString config = m_folder.filePath("bus.conf");
    QFile file(config);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral(R"(<busconfig>
  <type>session</type>
  <listen>unix:path=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default"><allow send_destination="*"/><allow receive_sender="*"/><allow own="*"/></policy>
</busconfig>
)").arg(m_folder.filePath("socket")).toUtf8());
    file.close();

    // --print-address writes the bus address as the daemon's first line on standard output.
    m_daemon.start("dbus-daemon", {"--config-file=" + config, "--nofork", "--print-address"});
    // Waits, up to 30 seconds for each chunk of output, until a whole line has arrived or output
    // stops.
    while (m_daemon.waitForReadyRead(30000) && !m_daemon.canReadLine()) {
    }
    // If no line came, this is empty, which the check below reports along with the daemon's error
    // output.
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    EXPECT_FALSE(m_address.isEmpty()) << "dbus-daemon did not start: " << m_daemon.readAllStandardError().toStdString();
}

PrivateBus::~PrivateBus()
{
    // The daemon runs with --nofork, so terminating this process stops the bus. The wait reaps it
    // before the temporary folder is removed.
    m_daemon.terminate();
    m_daemon.waitForFinished();
}

// Kept behind a pointer so the log and the connection name keep fixed addresses while the adaptors
// hold references to them.
struct FakeDiskService::State {
    QThread thread;
    QString connectionName = "fake-disk-service";
    QStringList paths;
    CallLog log;
};

FakeDiskService::FakeDiskService(const QString& busAddress, const QList<FakeDisk>& disks)
    : m_state(std::make_unique<State>())
{
    // Lets QtDBus marshal the MountPoints property as a list of byte arrays.
    qDBusRegisterMetaType<QByteArrayList>();
    QDBusConnection bus = QDBusConnection::connectToBus(busAddress, m_state->connectionName);

    // The root has no parent; it and every object and adaptor under it are deleted once the
    // service's thread finishes.
    auto* root = new QObject;
    QList<QDBusObjectPath> blocks;
    // The path is stored as the object's name so that the registration loop below can read it back
    // from root's children.
    auto exportObject = [&](const QString& path) {
        auto* object = new QObject(root);
        object->setObjectName(path);
        m_state->paths.append(path);
        return object;
    };
    for (const FakeDisk& disk : disks) {
        QObject* block = exportObject(BlockPrefix + disk.name);
        new BlockAdaptor(block, disk);
        // The Block and Filesystem adaptors share one object, so both interfaces answer on the
        // same block-device path.
        new FilesystemAdaptor(block, disk, m_state->log, m_state->connectionName);
        new DriveAdaptor(exportObject(DrivePrefix + disk.name), disk, m_state->log, m_state->connectionName);
        blocks.append(QDBusObjectPath(BlockPrefix + disk.name));
    }
    new ManagerAdaptor(exportObject("/org/freedesktop/UDisks2/Manager"), blocks);

    // Moved before the thread starts, together with all its children, so every adaptor slot runs
    // on that thread.
    root->moveToThread(&m_state->thread);
    QObject::connect(&m_state->thread, &QThread::finished, root, &QObject::deleteLater);
    // ExportAdaptors exports only the interfaces declared by the adaptors, not the plain QObject.
    for (QObject* object : root->children())
        EXPECT_TRUE(bus.registerObject(object->objectName(), object, QDBusConnection::ExportAdaptors));
    m_state->thread.start();
    // The name is claimed only after every object is registered and the thread is running, so a
    // client that sees the name finds all objects ready.
    EXPECT_TRUE(bus.registerService(ServiceName)) << bus.lastError().message().toStdString();
}

FakeDiskService::~FakeDiskService()
{
    // The connection is closed first so no further call can arrive while the thread stops.
    QDBusConnection::disconnectFromBus(m_state->connectionName);
    m_state->thread.quit();
    m_state->thread.wait();
}

// Entries are "<method> <disk name>", in the order the service received them.
QStringList FakeDiskService::calls() const { return m_state->log.calls(); }

#include "FakeDiskService.moc"
