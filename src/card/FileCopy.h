#pragma once
// The program's file copy: explicit source and destination pairs (a name is never a pattern), each
// file written beside its destination and renamed over it once complete, progress and Cancel
// through the operation host. Onto a card it never makes the card's folder. A file replacing one of
// the project folder is synced before the rename; files of a card or of a folder the copy itself
// made are flushed together once all are written (flushFileSystem), which costs one flush instead
// of one per file.

#include <QList>
#include <QString>
#include <QStringList>

class OperationHost;

// The question a Cancel asks while files go to a card.
inline constexpr const char* kStopCardWriteQuestion = "0070027";

struct CopyPair {
    QString source;
    QString destination;
    bool knownToDiffer = false; // onto a card: the caller has compared it already, copy it without looking
};

enum class Durability {
    EachFile,   // synced before it replaces the file of its name
    FlushLater, // the caller flushes the destination's file system once all files are written
};

// Bytes copied of bytes to copy, across several copies of one operation.
struct ByteTally {
    qint64 done = 0;
    qint64 total = 0;
};

struct CopyFailure {
    QString source;
    QString destination;
    QString reason;
};

struct CopyOutcome {
    QList<CopyFailure> failures;
    QStringList copied; // the destinations written, in order
    bool cancelled = false;
    // Why the card went away during the copy; then the copy stopped and every file it had not
    // copied is a failure. Empty while the card is there.
    QString cardGone;
    bool succeeded() const { return failures.isEmpty() && !cancelled; }
};

// A card's root folder as it was when a write to it began. Copies to the card go into this very
// folder or nowhere: a card that has been removed leaves its mount point behind as a plain folder
// of the computer's disk, and a folder of the card's name may be made anew.
class CardRoot {
public:
    explicit CardRoot(QString path);
    // Empty while the path still names the folder found at the start; otherwise why not.
    QString goneBecause() const;
    // The folder opened for reading, or -1 with errno set (ENODEV when the path names another
    // folder now).
    int open() const;

private:
    QString m_path;
    quint64 m_device = 0;
    quint64 m_inode = 0;
    int m_missing = 0; // why the folder was not there at the start
};

// Copies each pair's source to its destination: plain file paths, taken as they are (a name may
// hold any character, "*", "?" and "|" too). Destination folders are made as needed and existing
// files are replaced without asking. The host shows the copy's progress; its Cancel stops the
// copy and cancels the host. Every failed copy is returned with its reason.
// `tally`, when given, counts the bytes the progress shows (else this copy's own).
CopyOutcome CopyFilePairs(const QList<CopyPair>& pairs, OperationHost& host,
                          Durability durability = Durability::EachFile);
// The same onto a card: each destination names a file of the card's root, where it goes as
// copyFileToCard puts it, to be flushed by the caller. When the card goes away the copy stops: the
// file being copied and every file after it are failures.
CopyOutcome CopyFilePairs(const QList<CopyPair>& pairs, const CardRoot& card, OperationHost& host,
                          ByteTally* tally = nullptr);

// Copies one file, making the destination's folder when needed and replacing the destination only
// once the copy is complete (and synced, with Durability::EachFile): it is written beside it and
// renamed. Returns an empty text on success, otherwise the system's reason.
QString copyOneFile(const QString& source, const QString& destination, Durability durability = Durability::EachFile);
// Copies one file into the card's root under `name`, never making a folder. A card file that holds
// the source's bytes already is left alone. A file is written beside its target and renamed over
// it; when the card has no room for the second copy, the file is overwritten in place instead, and
// removed when even that fails, so no half file stays on the card. `knownToDiffer` skips the
// comparison. The card's file system is flushed by the caller. Returns an empty text on success,
// otherwise the system's reason.
QString copyFileToCard(const QString& source, const CardRoot& card, const QString& name, bool knownToDiffer = false);

// The card's file `name` holds exactly the bytes of `source`: empty text, otherwise how it differs
// or why it cannot be read. With `fromCard` its cached pages are dropped first, so it is read from
// the card itself where the system allows.
QString compareCardFile(const QString& source, const CardRoot& card, const QString& name, bool fromCard = true);
// Drops the cached pages of the card's files `names` and starts reading them all from the card at
// once, so that comparing them (compareCardFile without `fromCard`) does not wait for each file in
// turn. The files must have been flushed.
void rereadFromCard(const CardRoot& card, const QStringList& names);
