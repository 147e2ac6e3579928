#pragma once
// Emptying the memory card's root folder before a new project is written to it. Only files in the
// root are deleted; subfolders and their contents stay, and so does a file that cannot be deleted.

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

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

// The editor's erase button: the card selection when no card is chosen yet, two questions, the
// erase and its result. `AggiornaPercorsoMemoryCard` is called when a card is chosen here.
void eraseCard(QWidget* editor, std::function<void()> AggiornaPercorsoMemoryCard = {});
