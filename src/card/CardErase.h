#pragma once
// Emptying the memory card's root folder before a new project is written to it. Only files in the
// root are deleted; subfolders and their contents stay, and so does a file that cannot be deleted.

#include "app/Operation.h"

#include <QString>
#include <QStringList>

struct EraseOutcome {
    int deleted = 0;
    QStringList failed;   // names of the files that could not be deleted
    bool unreachable = false; // the card's root cannot be read or flushed
    bool foundNothing() const { return deleted == 0 && failed.isEmpty() && !unreachable; }
    bool succeeded() const { return failed.isEmpty() && !unreachable; }
};

// Deletes every file in the root of `cardPath`, then flushes the card's file system.
EraseOutcome eraseCardRoot(const QString& cardPath);

// The message of the erase's result: "0040030" done, "0040034" no file found, "0040050" a failure.
QString eraseResultCode(const EraseOutcome& outcome);

// The erase of the card at `cardPath` as the editor's erase button does it: two questions, the
// erase and the message of its result.
OperationReport eraseCard(OperationHost& host, const QString& cardPath);
