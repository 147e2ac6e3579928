/*
 * Empties the card's root folder and turns the result into a report and messages. eraseCardRoot
 * does the file work without asking anything. eraseCard asks two questions, both defaulting to No,
 * runs eraseCardRoot while the host is busy, then maps the outcome to problems and a status.
 * eraseResultCode picks the closing message from the same outcome.
 */
#include "card/CardErase.h"

#include "app/Language.h"
#include "app/Operation.h"
#include "card/DiskSpace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

EraseOutcome eraseCardRoot(const QString& cardPath)
{
    EraseOutcome outcome;
    const QDir root(cardPath);
    // An empty path, a missing folder or an unreadable root stops the erase before any file is
    // touched.
    if (cardPath.isEmpty() || !root.exists() || !QFileInfo(cardPath).isReadable()) {
        outcome.unreachable = true;
        return outcome;
    }
    // Hidden and system files are listed too, so they are deleted as well; only files are listed,
    // so subfolders are never entered.
    const QStringList files = root.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : files) {
        if (QFile::remove(root.filePath(name)))
            ++outcome.deleted;
        else
            outcome.failed << name;
    }
    // The flush runs only when something was deleted. A flush that returns error text marks the
    // card unreachable, so the erase fails even though its files are gone.
    if (outcome.deleted > 0 && !flushFileSystem(cardPath).isEmpty())
        outcome.unreachable = true;
    return outcome;
}

// Failure is tested first. For example, an unreachable card with 0 deleted gets the failure
// message, not the "no file found" one.
QString eraseResultCode(const EraseOutcome& outcome)
{
    if (!outcome.succeeded())
        return "0040050";
    return outcome.foundNothing() ? "0040034" : "0040030";
}

OperationReport eraseCard(OperationHost& host, const QString& cardPath)
{
    OperationReport report;
    const QString title = GetString("0040027");
    // The second question is asked only after Yes to the first. No to either one cancels the erase
    // with nothing deleted.
    if (host.messageBox(MessageIcon::Question, MessageButtons::YesNo, title,
                        GetString("0040024") + "\r\n" + cardPath + " ?", Answer::No) != Answer::Yes
        || host.messageBox(MessageIcon::Question, MessageButtons::YesNo, title,
                           GetString("0040025") + " " + cardPath + "\r\n" + GetString("0040026"), Answer::No)
            != Answer::Yes) {
        report.status = OperationReport::Status::Cancelled;
        return report;
    }
    EraseOutcome outcome;
    {
        // The busy state covers only the erase, and it ends before the result message is shown.
        HostBusy busy(host);
        outcome = eraseCardRoot(cardPath);
    }
    for (const QString& name : outcome.failed)
        report.add(OperationProblem::Kind::NotDeleted, name);
    // An unreachable card makes the report Failed. Undeletable files alone make it Incomplete.
    // Otherwise the report keeps its default status.
    if (outcome.unreachable) {
        report.add(OperationProblem::Kind::Unreachable, cardPath);
        report.status = OperationReport::Status::Failed;
    } else if (!outcome.failed.isEmpty()) {
        report.status = OperationReport::Status::Incomplete;
    }
    host.messageBox(outcome.succeeded() ? MessageIcon::Information : MessageIcon::Warning, MessageButtons::Ok,
                    GetString("0040028"), GetString(eraseResultCode(outcome)));
    return report;
}
