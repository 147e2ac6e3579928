/*
 * Finds and removes a card through UDisks2 over D-Bus. findCard asks the manager for all block
 * devices and reads each one's file-system mount points until one equals the cleaned mount path.
 * removableDriveOf then reads that block's drive and the drive's properties; the result is either
 * a CardDevice or a RemovalResult saying why not. ejectCard unmounts the file system, and detach
 * then powers the drive off or ejects it. The system bus is used unless a test has stored a
 * connection name in a process-wide static.
 */
#include "card/SafeRemoval.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QFile>

#include <variant>

namespace {

const QString DiskService = QStringLiteral("org.freedesktop.UDisks2");
const QString ManagerPath = QStringLiteral("/org/freedesktop/UDisks2/Manager");
const QString ManagerInterface = QStringLiteral("org.freedesktop.UDisks2.Manager");
const QString BlockInterface = QStringLiteral("org.freedesktop.UDisks2.Block");
const QString FilesystemInterface = QStringLiteral("org.freedesktop.UDisks2.Filesystem");
const QString DriveInterface = QStringLiteral("org.freedesktop.UDisks2.Drive");
const QString PropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// An empty name selects the system bus.
QString& diskServiceBusName()
{
    static QString name;
    return name;
}

QDBusConnection diskServiceBus()
{
    const QString& name = diskServiceBusName();
    return name.isEmpty() ? QDBusConnection::systemBus() : QDBusConnection(name);
}

QDBusMessage callDiskService(const QDBusConnection& bus, const QString& path, const QString& interface,
                             const QString& method, const QVariantList& arguments)
{
    // Every call goes to the UDisks2 service, and bus.call blocks until a reply or the bus's
    // timeout comes, so the callers in the UI run these functions off the window's thread.
    QDBusMessage call = QDBusMessage::createMethodCall(DiskService, path, interface, method);
    call.setArguments(arguments);
    return bus.call(call);
}

// The options argument (a{sv}) that the disk service's methods take; none is needed.
QVariantList noOptions() { return {QVariantMap()}; }

// An error reply counts as a failure, and so does any other reply type that is not a method
// return.
bool succeeded(const QDBusMessage& reply) { return reply.type() == QDBusMessage::ReplyMessage; }

RemovalResult failureOf(const QDBusMessage& reply)
{
    // An absent service or a lost bus becomes ServiceAbsent, which keeps it apart from a refusal
    // by the service. Every other error is Failed and carries the service's own message.
    switch (QDBusError(reply).type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::Disconnected:
        return {RemovalResult::Status::ServiceAbsent, reply.errorMessage()};
    default:
        return {RemovalResult::Status::Failed, reply.errorMessage()};
    }
}

// Properties.Get answers with one variant wrapped in its first argument; a reply without arguments
// gives an invalid QVariant.
QVariant propertyIn(const QDBusMessage& reply) { return reply.arguments().value(0).value<QDBusVariant>().variant(); }

// The file system's mount points come as byte strings, each ending in a NUL byte.
QStringList mountPointsIn(const QDBusMessage& reply)
{
    QStringList mountPoints;
    // constData() stops at the first NUL, which drops the trailing NUL byte. cleanPath makes
    // "/media/u/CARD/" and "/media/u/CARD" equal.
    for (const QByteArray& entry : qdbus_cast<QByteArrayList>(propertyIn(reply)))
        mountPoints.append(QDir::cleanPath(QFile::decodeName(entry.constData())));
    return mountPoints;
}

// The file system mounted at the card's mount point and the removable drive it is on.
struct CardDevice {
    QString filesystem;
    QString drive;
    bool canPowerOff = false;
    bool ejectable = false;
};

// The drive behind `block`, or why the card at that block cannot be removed safely.
std::variant<CardDevice, RemovalResult> removableDriveOf(const QDBusConnection& bus, const QString& block)
{
    const QDBusMessage driveReply = callDiskService(bus, block, PropertiesInterface, "Get", {BlockInterface, "Drive"});
    if (!succeeded(driveReply))
        return failureOf(driveReply);
    const QString drive = propertyIn(driveReply).value<QDBusObjectPath>().path();
    // UDisks2 uses the object path "/" for "no drive".
    if (drive.isEmpty() || drive == "/") // a loop device or another block device without a drive
        return RemovalResult{RemovalResult::Status::NotRemovable, {}};

    const QDBusMessage propertiesReply = callDiskService(bus, drive, PropertiesInterface, "GetAll", {DriveInterface});
    if (!succeeded(propertiesReply))
        return failureOf(propertiesReply);
    const QVariantMap properties = qdbus_cast<QVariantMap>(propertiesReply.arguments().value(0));
    // Any one of the three flags is enough; a reader whose medium is removable but whose drive is
    // not still qualifies.
    const bool removable = properties.value("Removable").toBool() || properties.value("MediaRemovable").toBool()
                           || properties.value("Ejectable").toBool();
    if (!removable)
        return RemovalResult{RemovalResult::Status::NotRemovable, {}};
    // The filesystem field holds the block path, because the Filesystem interface lives on the
    // same object as the Block interface.
    return CardDevice{block, drive, properties.value("CanPowerOff").toBool(), properties.value("Ejectable").toBool()};
}

std::variant<CardDevice, RemovalResult> findCard(const QDBusConnection& bus, const QString& mountPath)
{
    const QDBusMessage blocksReply = callDiskService(bus, ManagerPath, ManagerInterface, "GetBlockDevices", noOptions());
    if (!succeeded(blocksReply))
        return failureOf(blocksReply);
    // Cleaning the path means a trailing separator on the caller's path does not prevent a match.
    const QString wanted = QDir::cleanPath(mountPath);
    for (const QDBusObjectPath& block : qdbus_cast<QList<QDBusObjectPath>>(blocksReply.arguments().value(0))) {
        // A block device without a file system (a whole disk, swap) has no MountPoints to read.
        const QDBusMessage mountPointsReply =
            callDiskService(bus, block.path(), PropertiesInterface, "Get", {FilesystemInterface, "MountPoints"});
        // A block without a Filesystem interface answers with an error and is skipped. The first
        // block mounted at the path decides the result. Each block device costs one bus round
        // trip.
        if (succeeded(mountPointsReply) && mountPointsIn(mountPointsReply).contains(wanted))
            return removableDriveOf(bus, block.path());
    }
    // Nothing is mounted at the path, so the result is NotRemovable with no message.
    return RemovalResult{RemovalResult::Status::NotRemovable, {}};
}

// Once unmounted the card is safe to pull out; powering the drive off (or ejecting the medium when
// the drive cannot be powered off) also makes the desktop forget it.
RemovalResult detach(const QDBusConnection& bus, const CardDevice& card)
{
    // Holds the reply of the last call tried; it stays an invalid message when neither call is
    // allowed.
    QDBusMessage refusal;
    if (card.canPowerOff) {
        refusal = callDiskService(bus, card.drive, DriveInterface, "PowerOff", noOptions());
        if (succeeded(refusal))
            return {RemovalResult::Status::Ejected, {}};
    }
    // Eject is tried when powering off is not allowed or was refused.
    if (card.ejectable) {
        refusal = callDiskService(bus, card.drive, DriveInterface, "Eject", noOptions());
        if (succeeded(refusal))
            return {RemovalResult::Status::Ejected, {}};
    }
    // The last call tried was refused, but the file system is already unmounted, so the result is
    // Unmounted with the service's words.
    if (refusal.type() == QDBusMessage::ErrorMessage)
        return {RemovalResult::Status::Unmounted, refusal.errorMessage()};
    // This is reached only when neither call was allowed: the unmount alone has succeeded, and the
    // result is Ejected.
    return {RemovalResult::Status::Ejected, {}};
}

} // namespace

bool isRemovableCard(const QString& mountPath)
{
    // Any bus failure or refusal gives false, the same as a file system that is not on a removable
    // drive.
    return std::holds_alternative<CardDevice>(findCard(diskServiceBus(), mountPath));
}

RemovalResult ejectCard(const QString& mountPath)
{
    const QDBusConnection bus = diskServiceBus();
    const auto found = findCard(bus, mountPath);
    if (const auto* refused = std::get_if<RemovalResult>(&found))
        return *refused;
    const CardDevice& card = std::get<CardDevice>(found);
    // If the unmount fails, the drive is left untouched and the service's error is returned.
    const QDBusMessage unmounted = callDiskService(bus, card.filesystem, FilesystemInterface, "Unmount", noOptions());
    if (!succeeded(unmounted))
        return failureOf(unmounted);
    return detach(bus, card);
}

// A name that no connection has registered gives a disconnected QDBusConnection; its calls fail
// with Disconnected and so report ServiceAbsent.
void setDiskServiceBus(const QString& connectionName) { diskServiceBusName() = connectionName; }
void resetDiskServiceBus() { diskServiceBusName().clear(); }
