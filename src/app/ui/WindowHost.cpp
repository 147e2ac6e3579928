/*
 * Lets operations that may run on a worker thread use windows, which are only touched on the GUI
 * thread. Each call to the owner's windows is run directly on the GUI thread, or else queued to
 * it, waiting or not. The progress window is made once, on demand. Worker threads drive it through
 * m_queued, which forwards each change without waiting. Copy progress goes through
 * CancellingReporter, whose step waits so a Cancel is seen at once. setBusy keeps a count of the
 * override cursors it set, so the destructor can take all of them off.
 */
#include "app/ui/WindowHost.h"

#include "app/ui/Dialogs.h"
#include "app/ui/frmProgress.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QThread>
#include <atomic>

namespace {

bool onGuiThread() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }

void runOnGuiThread(const std::function<void()>& call, bool wait)
{
    if (onGuiThread())
        call();
    else
        QMetaObject::invokeMethod(QCoreApplication::instance(), call,
                                  wait ? Qt::BlockingQueuedConnection : Qt::QueuedConnection);
}

// A copy window's Cancel is the operation's Cancel. Made, driven and closed on the window's
// thread; from a worker thread each step waits for the window, the bytes are queued.
class CancellingReporter : public ProgressReporter {
public:
    CancellingReporter(std::function<std::unique_ptr<ProgressReporter>()> make, OperationHost& host) : m_host(host)
    {
        // Waiting makes it safe to capture make and m_window by reference.
        runOnGuiThread([&] { m_window = make(); }, true);
    }
    // Closed on the window's thread once the steps queued before have been shown.
    ~CancellingReporter() override { runOnGuiThread([this] { m_window.reset(); }, true); }
    // Waits for the window, so a Cancel stops the copy before the next file, as on the window's thread.
    bool step(int index, const QString& itemName) override
    {
        runOnGuiThread(
            [this, index, itemName] {
                // The window's step returns false when the user cancels; the host's operation is
                // cancelled as well.
                if (!m_window->step(index, itemName)) {
                    m_cancelled = true;
                    m_host.cancel();
                }
            },
            true);
        // m_cancelled is written on the GUI thread and read on the worker, hence the atomic.
        return !m_cancelled;
    }
    void bytes(qint64 done, qint64 total) override
    {
        // Byte counts are not waited for: they come often and only update the display.
        runOnGuiThread([this, done, total] { m_window->bytes(done, total); }, false);
    }

private:
    std::unique_ptr<ProgressReporter> m_window;
    OperationHost& m_host;
    std::atomic<bool> m_cancelled = false;
};

} // namespace

WindowHost::WindowHost(QWidget* owner) : m_owner(owner) {}

WindowHost::~WindowHost()
{
    // Undoes every busy cursor still counted, so none is left behind when the host goes.
    while (m_busy > 0)
        setBusy(false);
    if (m_progress)
        m_progress->close();
}

void WindowHost::onWindowThread(const std::function<void()>& call, bool wait) const { runOnGuiThread(call, wait); }

ProgressWindow& WindowHost::progress()
{
    if (onGuiThread())
        return *progressWindow();
    // From a worker, the window is made on the GUI thread (waiting for it), and the caller gets
    // the queuing proxy instead of the window itself.
    onWindowThread([this] { progressWindow(); }, true);
    return m_queued;
}

frmProgress* WindowHost::progressWindow()
{
    if (!m_progress) {
        // The window's Cancel calls this host's cancel, and the cancel question is set on the
        // window as soon as it is made.
        m_progress = new frmProgress(m_owner, [this] { cancel(); });
        m_progress->setCancelQuestion(m_cancelQuestion);
    }
    return m_progress;
}

void WindowHost::QueuedProgress::setOperazione(const QString& text)
{
    m_host.onWindowThread([window = m_host.m_progress, text] { if (window) window->setOperazione(text); }, false);
}

void WindowHost::QueuedProgress::setShown(bool shown)
{
    m_host.onWindowThread([window = m_host.m_progress, shown] { if (window) window->setShown(shown); }, false);
}

void WindowHost::QueuedProgress::refresh()
{
    m_host.onWindowThread(
        [window = m_host.m_progress, fraction = barFraction(), counter = counterText(), counterShown = counterShown()] {
            if (window)
                window->showProgress(fraction, counter, counterShown);
        },
        false);
}

std::unique_ptr<ProgressReporter> WindowHost::beginCopy(const QString& title, int total, const QString& cancelQuestion)
{
    return std::make_unique<CancellingReporter>(
        [this, title, total, cancelQuestion] { return dialogs().beginProgress(m_owner, title, total, cancelQuestion); },
        *this);
}

Answer WindowHost::ask(const Prompt& prompt)
{
    Answer answer = Answer::None;
    onWindowThread(
        [&] {
            // For pick prompts only whether something was picked is returned: an empty result
            // counts as Cancel.
            if (prompt.kind == Prompt::Kind::PickFolder || prompt.kind == Prompt::Kind::PickOpenFile)
                answer = dialogs().pick(m_owner, prompt).isEmpty() ? Answer::Cancel : Answer::Ok;
            else
                answer = dialogs().ask(m_owner, prompt);
        },
        true);
    return answer;
}

void WindowHost::setBusy(bool busy)
{
    if (busy) {
        // The count is kept on the calling thread, while the cursor change itself always happens
        // on the GUI thread.
        ++m_busy;
        onWindowThread([] { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }, false);
    } else if (m_busy > 0) {
        --m_busy;
        onWindowThread([] { QGuiApplication::restoreOverrideCursor(); }, false);
    }
}
