#include "card/ui/CardActions.h"

#include "app/AppState.h"
#include "app/Helpers.h"
#include "app/Language.h"
#include "app/Database.h"
#include "app/RowSet.h"
#include "app/ui/WindowHost.h"
#include "app/ui/Widgets.h"
#include "card/CardWrite.h"
#include "card/ui/frmCopiaFile.h"
#include "app/ui/frmProgress.h"
#include "card/FileCopy.h"

#include <QPointer>
#include <memory>

InputDatabaseHandOver InputDatabaseHandOver::forConnection(DbConnection& connection, RowSet* rows,
                                                           const QString& select)
{
    auto file = std::make_shared<QString>();
    InputDatabaseHandOver handOver;
    handOver.release = [&connection, file] {
        *file = connection.isOpen() ? connection.file() : QString();
        connection.close();
    };
    handOver.reacquire = [&connection, rows, select, file] {
        if (file->isEmpty() || !connection.open(*file))
            return;
        if (rows)
            rows->open(connection, select);
    };
    return handOver;
}

bool writeCardFromEditor(QWidget* editor, const InputDatabaseHandOver& inputs,
                         std::function<void()> AggiornaPercorsoMemoryCard)
{
    static bool writing = false;
    if (writing)
        return false;
    if (!ensureCardChosen(editor, std::move(AggiornaPercorsoMemoryCard)))
        return false;
    writing = true;

    const CardWriteRequest request = CardWriteRequest::forProject(Project, CardPath);
    CardWriteOutcome outcome;
    {
        WindowHost host(editor);
        host.setCancelQuestion(GetString(kStopCardWriteQuestion));
        // The progress window blocks the editor while it shows; it is closed with the write.
        host.progressWindow()->setWindowModality(Qt::WindowModal);
        // The databases are read here, on the window's thread that owns their connections; only the
        // copy runs on a worker thread, so the window paints and its Cancel answers meanwhile.
        if (inputs.release)
            inputs.release();
        const CardWritePlan plan = planCardWrite(request);
        outcome = runOffThread([&] { return writePlannedCard(request, plan, host); });
        if (inputs.reacquire)
            inputs.reacquire();
    }
    yieldToEvents();
    if (editor) {
        editor->show();
        editor->setEnabled(true);
    }
    writing = false;
    return outcome.succeeded();
}

void eraseCardFromEditor(QWidget* editor, std::function<void()> AggiornaPercorsoMemoryCard)
{
    if (!ensureCardChosen(editor, std::move(AggiornaPercorsoMemoryCard)))
        return;
    WindowHost host(editor);
    const QString card = CardPath;
    runOffThread([&] { return eraseCard(host, card); });
}

void openManualCopy(QWidget* editor, std::function<void()> AggiornaPercorsoMemoryCard)
{
    if (!ensureCardChosen(editor, std::move(AggiornaPercorsoMemoryCard)))
        return;
    auto* screen = new frmCopiaFile;
    screen->frmDaMostrare = editor;
    if (editor)
        editor->hide();
    screen->show();
}
