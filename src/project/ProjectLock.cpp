#include "project/ProjectLock.h"

#include "app/Helpers.h"

#include <QLockFile>
#include <memory>

namespace {

std::unique_ptr<QLockFile>& openProjectLock()
{
    static std::unique_ptr<QLockFile> lock;
    return lock;
}

} // namespace

QString ProjectLockHolder::describe() const { return host + " / " + QString::number(pid) + " / " + application; }

bool lockOpenProject(const QString& folder, ProjectLockHolder* holder)
{
    releaseOpenProject();
    auto lock = std::make_unique<QLockFile>(AddBackslash(folder) + kProjectLockFile);
    // A project stays open for hours: only a holder that no longer runs makes a lock stale.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        openProjectLock() = std::move(lock);
        return true;
    }
    if (lock->error() != QLockFile::LockFailedError)
        return true;
    if (holder)
        lock->getLockInfo(&holder->pid, &holder->host, &holder->application);
    return false;
}

void releaseOpenProject() { openProjectLock().reset(); }
