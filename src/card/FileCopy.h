#pragma once
// The program's file copy: explicit source and destination pairs (a name is never a pattern), each
// file written beside its destination and renamed over it once complete and synced, progress and
// Cancel through the operation host. Onto a card it never makes the card's folder.

#include <QList>
#include <QString>
#include <QStringList>

class OperationHost;

// The question a Cancel asks while files go to a card.
inline constexpr const char* kStopCardWriteQuestion = "0070027";

struct CopyPair {
    QString source;
    QString destination;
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
CopyOutcome CopyFilePairs(const QList<CopyPair>& pairs, OperationHost& host);
// The same onto a card: each destination names a file of the card's root, where it goes as
// copyFileToCard puts it. When the card goes away the copy stops: the file being copied and every
// file after it are failures.
CopyOutcome CopyFilePairs(const QList<CopyPair>& pairs, const CardRoot& card, OperationHost& host);

// Copies one file, making the destination's folder when needed and replacing the destination only
// once the copy is complete and synced (it is written beside it and renamed). Returns an empty text
// on success, otherwise the system's reason.
QString copyOneFile(const QString& source, const QString& destination);
// Copies one file into the card's root under `name`, never making a folder. A card file that holds
// the source's bytes already is left alone. A file is written beside its target and renamed over
// it; when the card has no room for the second copy, the file is overwritten in place instead, and
// removed when even that fails, so no half file stays on the card. Returns an empty text on
// success, otherwise the system's reason.
QString copyFileToCard(const QString& source, const CardRoot& card, const QString& name);
