#include "card/CardErase.h"

#include "app/AppState.h"
#include "app/ui/Dialogs.h"
#include "app/Helpers.h"
#include "app/Language.h"
#include "app/ui/Widgets.h"
#include "card/DiskSpace.h"
#include "card/ui/frmSelectFlash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

EraseOutcome eraseCardRoot(const QString& cardPath)
{
    EraseOutcome outcome;
    const QDir root(cardPath);
    if (cardPath.isEmpty() || !root.exists() || !QFileInfo(cardPath).isReadable()) {
        outcome.unreachable = true;
        return outcome;
    }
    const QStringList files = root.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : files) {
        if (QFile::remove(root.filePath(name)))
            ++outcome.deleted;
        else
            outcome.failed << name;
    }
    if (outcome.deleted > 0 && !flushFileSystem(cardPath).isEmpty())
        outcome.unreachable = true;
    return outcome;
}

QString eraseResultCode(const EraseOutcome& outcome)
{
    if (!outcome.succeeded())
        return "0040050";
    return outcome.foundNothing() ? "0040034" : "0040030";
}

void eraseCard(QWidget* editor, std::function<void()> AggiornaPercorsoMemoryCard)
{
    if (!ensureCardChosen(editor, std::move(AggiornaPercorsoMemoryCard)))
        return;
    const QString title = GetString("0040027");
    if (showMessageBox(editor, MessageIcon::Question, MessageButtons::YesNo, title,
                       GetString("0040024") + " " + CardPath + "  ?", Answer::No) != Answer::Yes)
        return;
    if (showMessageBox(editor, MessageIcon::Question, MessageButtons::YesNo, title,
                       GetString("0040025") + " " + CardPath + "\r\n" + GetString("0040026"), Answer::No)
        != Answer::Yes)
        return;
    EraseOutcome outcome;
    {
        BusyCursor busy;
        outcome = eraseCardRoot(CardPath);
        yieldToEvents();
    }
    showMessageBox(editor, MessageIcon::Warning, MessageButtons::Ok, GetString("0040028"),
                   GetString(eraseResultCode(outcome)));
}
