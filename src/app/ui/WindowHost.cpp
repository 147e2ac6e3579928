#include "app/ui/WindowHost.h"

#include "app/ui/Dialogs.h"
#include "app/ui/frmProgress.h"

#include <QGuiApplication>

namespace {

// A copy window's Cancel is the operation's Cancel.
class CancellingReporter : public ProgressReporter {
public:
    CancellingReporter(std::unique_ptr<ProgressReporter> window, OperationHost& host)
        : m_window(std::move(window)), m_host(host)
    {
    }
    bool step(int index, const QString& itemName) override
    {
        if (m_window->step(index, itemName))
            return true;
        m_host.cancel();
        return false;
    }

private:
    std::unique_ptr<ProgressReporter> m_window;
    OperationHost& m_host;
};

} // namespace

WindowHost::WindowHost(QWidget* owner) : m_owner(owner) {}

WindowHost::~WindowHost()
{
    while (m_busy > 0)
        setBusy(false);
    if (m_progress)
        m_progress->close();
}

ProgressWindow& WindowHost::progress() { return *progressWindow(); }

frmProgress* WindowHost::progressWindow()
{
    if (!m_progress) {
        m_progress = new frmProgress(m_owner, [this] { cancel(); });
        m_progress->setCancelQuestion(m_cancelQuestion);
    }
    return m_progress;
}

std::unique_ptr<ProgressReporter> WindowHost::beginCopy(const QString& title, int total, const QString& cancelQuestion)
{
    return std::make_unique<CancellingReporter>(dialogs().beginProgress(m_owner, title, total, cancelQuestion), *this);
}

Answer WindowHost::ask(const Prompt& prompt)
{
    if (prompt.kind == Prompt::Kind::PickFolder || prompt.kind == Prompt::Kind::PickOpenFile)
        return dialogs().pick(m_owner, prompt).isEmpty() ? Answer::Cancel : Answer::Ok;
    return dialogs().ask(m_owner, prompt);
}

void WindowHost::setBusy(bool busy)
{
    if (busy) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        ++m_busy;
    } else if (m_busy > 0) {
        QGuiApplication::restoreOverrideCursor();
        --m_busy;
    }
}
