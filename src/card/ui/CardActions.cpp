/*
 * Carries out the editor's card actions: writing the project to one card or to several, announcing
 * the result and offering safe removal, erasing a card, and opening the manual copy screen. A
 * write releases the input database connection through an InputDatabaseHandOver, plans on the
 * window's thread, runs the copy on a worker thread with runOffThread and then reacquires the
 * connection. On a write to several cards each card gets a CardLineHost that shows progress on its
 * own line of one shared window, and that window's Cancel cancels every host. A static flag stops
 * a second write from starting while one runs.
 */
#include "card/ui/CardActions.h"

#include "app/AppState.h"
#include "app/Helpers.h"
#include "app/Language.h"
#include "app/Database.h"
#include "app/RowSet.h"
#include "app/ui/Dialogs.h"
#include "app/ui/WindowHost.h"
#include "app/ui/Widgets.h"
#include "card/CardWrite.h"
#include "card/ui/frmCardsProgress.h"
#include "card/ui/frmCopiaFile.h"
#include "app/ui/frmProgress.h"
#include "card/FileCopy.h"
#include "card/SafeRemoval.h"

#include <QPointer>
#include <memory>

InputDatabaseHandOver InputDatabaseHandOver::forConnection(DbConnection& connection, RowSet* rows,
                                                           const QString& select)
{
    // The file name is shared by both closures, so the file that release recorded is the one
    // reacquire opens. The connection is captured by reference and must outlive the hand-over.
    auto file = std::make_shared<QString>();
    InputDatabaseHandOver handOver;
    handOver.release = [&connection, file] {
        *file = connection.isOpen() ? connection.file() : QString();
        connection.close();
    };
    handOver.reacquire = [&connection, rows, select, file] {
        // If the reopen fails, the rows are left as they were.
        if (file->isEmpty() || !connection.open(*file))
            return;
        if (rows)
            rows->open(connection, select);
    };
    return handOver;
}

namespace {

QString removalText(const RemovalResult& result)
{
    switch (result.status) {
    case RemovalResult::Status::Ejected: return GetString("9200050");
    case RemovalResult::Status::Unmounted: return GetString("9200052");
    case RemovalResult::Status::Failed: return GetString("9200051").arg(result.message);
    // NotRemovable and ServiceAbsent fall through to the same text, "9200010", that
    // announceCardWritten shows for a card it cannot remove.
    case RemovalResult::Status::NotRemovable:
    case RemovalResult::Status::ServiceAbsent: break;
    }
    return GetString("9200010");
}

// One card of a write to several cards: its progress is its line in the shared progress window;
// its own notices are left to the summary, which says how the write ended on each card.
class CardLineHost : public OperationHost, public ProgressWindow {
public:
    // The host keeps a reference to the window, which must outlive it.
    CardLineHost(frmCardsProgress& window, int index) : m_window(window), m_index(index) {}

    ProgressWindow& progress() override { return *this; }
    std::unique_ptr<ProgressReporter> beginCopy(const QString&, int total, const QString&) override
    {
        return std::make_unique<LineReporter>(*this, total);
    }
    // No dialog appears for one card: a question is answered No and anything else Ok, so a worker
    // thread never waits for a person.
    Answer ask(const Prompt& prompt) override { return prompt.kind == Prompt::Kind::Question ? Answer::No : Answer::Ok; }
    void setOperazione(const QString& text) override
    {
        // The step text is kept so that each progress line can start with it.
        m_step = text;
        m_window.setLine(m_index, m_step);
    }
    void setShown(bool) override {}

protected:
    void refresh() override {}

private:
    class LineReporter : public ProgressReporter {
    public:
        LineReporter(CardLineHost& host, int total) : m_host(host), m_total(total) {}
        bool step(int index, const QString& itemName) override
        {
            // Step "Copying", index 3, total 10 and item "a.mp3" give the line "Copying 3/10
            // a.mp3". Returning false once the host is cancelled stops the copy.
            m_host.m_window.setLine(m_host.m_index, QString("%1 %2/%3 %4").arg(m_host.m_step).arg(index).arg(m_total).arg(itemName));
            return !m_host.cancelled();
        }

    private:
        CardLineHost& m_host;
        int m_total;
    };

    frmCardsProgress& m_window;
    int m_index;
    QString m_step;
};

bool writeSeveralCards(QWidget* editor, const InputDatabaseHandOver& inputs, const QStringList& cards)
{
    QList<CardWriteRequest> requests;
    for (const QString& card : cards)
        requests << CardWriteRequest::forProject(Project, card);
    std::vector<std::unique_ptr<CardLineHost>> hosts;
    // The Cancel callback captures `hosts` by reference; the vector is filled before the window is
    // shown, so a Cancel reaches every card.
    frmCardsProgress window(editor, cards, [&hosts] {
        for (const auto& host : hosts)
            host->cancel();
    });
    for (int i = 0; i < int(cards.size()); ++i)
        hosts.push_back(std::make_unique<CardLineHost>(window, i));
    window.setWindowModality(Qt::WindowModal);
    window.show();
    if (inputs.release)
        inputs.release();
    // One plan, made from the first request, serves every card, so `cards` must not be empty; the
    // caller always passes CardPath first.
    const CardWritePlan plan = planCardWrite(requests.first());
    const QList<CardWriteOutcome> outcomes = runOffThread(
        [&] { return writePlannedCards(requests, plan, [&](int i) -> OperationHost& { return *hosts[size_t(i)]; }); });
    if (inputs.reacquire)
        inputs.reacquire();
    window.close();

    QStringList lines{GetString("9200053")};
    bool allWritten = true;
    for (const CardWriteOutcome& outcome : outcomes) {
        lines << outcome.summary();
        // A single failed card makes the whole result false and the summary's tone Attention.
        allWritten = allWritten && outcome.succeeded();
    }
    dialogs().ask(editor, Prompt::notice(GetString("9200011"), lines.join(QStringLiteral("\r\n")), GetString("0140022"),
                                         allWritten ? TextTone::Normal : TextTone::Attention));
    return allWritten;
}

bool writeOneCard(QWidget* editor, const InputDatabaseHandOver& inputs)
{
    CardWriteRequest request = CardWriteRequest::forProject(Project, CardPath);
    // The success notice is shown below, by announceCardWritten, once the progress window has
    // closed.
    request.announceSuccess = false;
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
    if (outcome.succeeded())
        announceCardWritten(editor, outcome);
    return outcome.succeeded();
}

} // namespace

void announceCardWritten(QWidget* owner, const CardWriteOutcome& outcome)
{
    const QString title = GetString("0070023");
    const QString ok = GetString("0140022");
    const QString verified = QStringLiteral("\r\n\r\n") + outcome.verificationLine();
    // The disk service answers over the bus, which may take a while: the window goes on painting.
    const QString card = outcome.cardPath;
    // Removal is offered only when verification passed; because of the short-circuit, the bus is
    // not asked otherwise.
    const bool removable = outcome.verification == CardWriteOutcome::Verification::Passed &&
                           runOffThread([&] { return isRemovableCard(card); });
    if (!removable) {
        dialogs().ask(owner, Prompt::notice(title, GetString("9200010") + verified, ok));
        return;
    }
    Prompt offer = Prompt::messageBox(MessageIcon::Information, MessageButtons::YesNo, title,
                                      GetString("0070024") + verified, Answer::Yes);
    offer.buttonTexts = {GetString("9200009"), ok};
    // Any answer other than Yes, closing the box included, leaves the card mounted.
    if (dialogs().ask(owner, offer) != Answer::Yes)
        return;
    const RemovalResult removal = runOffThread([&] { return ejectCard(card); });
    // Only Failed gets the Attention tone; Unmounted means the card is safe to pull out, so it
    // stays Normal.
    const TextTone tone = removal.status == RemovalResult::Status::Failed ? TextTone::Attention : TextTone::Normal;
    dialogs().ask(owner, Prompt::notice(title, removalText(removal), ok, tone));
}

bool writeCardFromEditor(QWidget* editor, const InputDatabaseHandOver& inputs,
                         std::function<void()> AggiornaPercorsoMemoryCard)
{
    static bool writing = false;
    // The progress window keeps events running during a write, so the editor could ask for another
    // write; it is refused with false.
    if (writing)
        return false;
    if (!ensureCardChosen(editor, std::move(AggiornaPercorsoMemoryCard)))
        return false;
    writing = true;
    // With more cards chosen, CardPath goes first in the list, followed by the others.
    const bool written = MoreCardPaths.isEmpty()
                             ? writeOneCard(editor, inputs)
                             : writeSeveralCards(editor, inputs, QStringList{CardPath} + MoreCardPaths);
    // The editor is shown and enabled again after either kind of write, whatever the outcome.
    if (editor) {
        editor->show();
        editor->setEnabled(true);
    }
    writing = false;
    return written;
}

void eraseCardFromEditor(QWidget* editor, std::function<void()> AggiornaPercorsoMemoryCard)
{
    if (!ensureCardChosen(editor, std::move(AggiornaPercorsoMemoryCard)))
        return;
    WindowHost host(editor);
    // The path is copied before the worker starts, so the worker reads one fixed value.
    const QString card = CardPath;
    runOffThread([&] { return eraseCard(host, card); });
}

void openManualCopy(QWidget* editor, std::function<void()> AggiornaPercorsoMemoryCard)
{
    if (!ensureCardChosen(editor, std::move(AggiornaPercorsoMemoryCard)))
        return;
    // The editor is handed to the screen in frmDaMostrare and is hidden while the screen shows.
    auto* screen = new frmCopiaFile;
    screen->frmDaMostrare = editor;
    if (editor)
        editor->hide();
    screen->show();
}
