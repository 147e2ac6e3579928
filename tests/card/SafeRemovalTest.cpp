// Safe removal of a card, against a stand-in disk service on a private message bus.
#include "FakeDiskService.h"

#include "card/SafeRemoval.h"

#include <gtest/gtest.h>

namespace {

using Status = RemovalResult::Status;

// A disk that is not removable also cannot be powered off; ejectable stays false, as in FakeDisk.
FakeDisk disk(const QString& name, const QString& mountPoint, bool removable)
{
    FakeDisk disk;
    disk.name = name;
    disk.mountPoint = mountPoint;
    disk.removable = removable;
    disk.canPowerOff = removable;
    return disk;
}

// Every service in these tests also holds this disk at "/", so looking up "/" finds sda1 and must
// refuse it.
const FakeDisk SystemDisk = disk("sda1", "/", false);
const FakeDisk Card = disk("sdb1", "/media/user/CARD", true);

class SafeRemovalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stops the test if the private daemon did not start.
        ASSERT_FALSE(bus.address().isEmpty());
        // The client connection is separate from the fake service's. setDiskServiceBus makes the
        // code under test use it, and TearDown undoes that before disconnecting.
        QDBusConnection::connectToBus(bus.address(), ClientName);
        setDiskServiceBus(ClientName);
    }
    void TearDown() override
    {
        resetDiskServiceBus();
        QDBusConnection::disconnectFromBus(ClientName);
    }

    static inline const QString ClientName = "safe-removal-client";
    PrivateBus bus;
};

struct RemovalCase {
    const char* name;
    FakeDisk card;
    QString mountPath;
    bool removable;
    Status status;
    QString message;
    QStringList calls;
};

TEST_F(SafeRemovalTest, EjectsOnlyCardsOfRemovableDrivesAndStopsAtTheFirstRefusal)
{
    FakeDisk readerWithoutPower = Card;
    readerWithoutPower.canPowerOff = false;
    readerWithoutPower.ejectable = true;
    FakeDisk busyCard = Card;
    busyCard.unmountError = "Error unmounting /dev/sdb1: target is busy";

    // A reader that cannot power off but can eject gets Eject after Unmount instead of PowerOff. A
    // busy card stops after Unmount with the service's own error message.
    const QList<RemovalCase> cases = {
        // The card list gives mount points with a trailing separator.
        {"card", Card, "/media/user/CARD/", true, Status::Ejected, "", {"Unmount sdb1", "PowerOff sdb1"}},
        {"reader that cannot be powered off", readerWithoutPower, "/media/user/CARD", true, Status::Ejected, "",
         {"Unmount sdb1", "Eject sdb1"}},
        {"fixed disk", Card, "/", false, Status::NotRemovable, "", {}},
        {"path mounted from no device", Card, "/media/user/OTHER", false, Status::NotRemovable, "", {}},
        {"busy card", busyCard, "/media/user/CARD", true, Status::Failed, busyCard.unmountError, {"Unmount sdb1"}},
    };
    for (const RemovalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Built inside the loop, so each case starts with an empty call log and is gone before the
        // next case begins.
        FakeDiskService service(bus.address(), {SystemDisk, c.card});

        EXPECT_EQ(isRemovableCard(c.mountPath), c.removable);
        const RemovalResult result = ejectCard(c.mountPath);

        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(service.calls(), c.calls);
    }
}

// No FakeDiskService is created, so nothing owns the UDisks2 name on the private bus.
TEST_F(SafeRemovalTest, WithoutTheDiskServiceOnTheBusSaysItIsAbsent)
{
    EXPECT_FALSE(isRemovableCard(Card.mountPoint));
    EXPECT_EQ(ejectCard(Card.mountPoint).status, Status::ServiceAbsent);
}

} // namespace
