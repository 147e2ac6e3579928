#pragma once
// While the editor shows a project, this copy of the program holds a lock file in the project
// folder, so that a second copy cannot open the same project and overwrite the first one's work.
// A lock left by a copy that ended without releasing it (a crash, a kill) is taken over.

#include <QString>

// The lock's file name inside the project folder. Hidden, and matched by none of the patterns the
// card write or the editors list, so it never goes to a card.
inline constexpr const char* kProjectLockFile = ".orvel.lock";

// The copy of the program that holds a project's lock, as its lock file names it.
struct ProjectLockHolder {
    QString host;
    qint64 pid = 0;
    QString application;
    // "host / pid / application", how messages name the holder.
    QString describe() const;
};

// Locks `folder` as the open project, releasing the project this copy had locked before. False
// when another copy holds the lock; `holder` then names it. A folder where no lock file can be
// made (a read-only medium) is opened without a lock, as no other copy can write there either.
bool lockOpenProject(const QString& folder, ProjectLockHolder* holder = nullptr);

// Releases the open project's lock (the editor closes).
void releaseOpenProject();
