#pragma once
// Small text, path and file helpers shared by every subsystem.

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringList>

class QWidget;

QString PadWithZeros(const QString& text, int length);
QString AddBackslash(const QString& path);     // appends the separator unless the path ends in / or '\'
QString ExtractFolder(const QString& path);    // up to and including the last / or '\'; empty if none
QString ExtractFileName(const QString& path);  // after the last / or '\'
QString StripExtension(const QString& name);   // before the last '.'
QString PlayerTypeName(int type);              // 1 Security, 2 Din, 3 Replay, 4 Panel
QString SecondsToTime(qint64 seconds);         // "hh.mm.ss", hours at least two digits

// A folder picker rooted at the desktop; empty text when cancelled.
QString BrowseForFolder(QWidget* ownerWindow, const QString& prompt);

// The existing entry of `folder` whose name equals `name` without regard to case (the exact
// spelling wins); empty text when there is none.
QString findEntryIgnoringCase(const QString& folder, const QString& name);

// The names of the MP3 files of a folder ("*.mp3" in any case), sorted by name without regard to
// case; empty for an empty or missing folder.
QStringList mp3FilesIn(const QString& folder);

// True for a name that can be joined to a folder without leaving it: not empty, no / or '\',
// not "." or "..".
bool isPlainFileName(const QString& name);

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
// files are replaced without asking. A progress window with Cancel is shown; a cancel sets
// OperationCancelled. Every failed copy is returned with its reason.
CopyOutcome CopyFilePairs(const QList<CopyPair>& pairs, QWidget* owner = nullptr);
// The same onto a card: each destination names a file of the card's root, where it goes as
// copyFileToCard puts it. When the card goes away the copy stops: the file being copied and every
// file after it are failures.
CopyOutcome CopyFilePairs(const QList<CopyPair>& pairs, const CardRoot& card, QWidget* owner = nullptr);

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
