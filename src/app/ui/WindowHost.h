#pragma once
// The operation host of a window: the progress window over `owner`, the copy window, the dialog
// service's questions and notices, and the busy pointer. One host serves one operation.
//
// The operation may run on a worker thread (runOffThread): every window is then made and changed on
// the window's thread. A question waits there for its answer (a blocking queued call); progress
// is queued and the operation goes on; the window's Cancel reaches it through cancelled().

#include "app/Operation.h"
#include "app/ProgressWindow.h"

#include <QPointer>
#include <functional>

class QWidget;
class frmProgress;

class WindowHost : public OperationHost {
public:
    explicit WindowHost(QWidget* owner);
    ~WindowHost() override; // closes the progress window
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    ProgressWindow& progress() override;
    std::unique_ptr<ProgressReporter> beginCopy(const QString& title, int total, const QString& cancelQuestion) override;
    Answer ask(const Prompt& prompt) override;
    void setBusy(bool busy) override;

    // Asked (yes/no) before a Cancel of the progress window takes effect.
    void setCancelQuestion(const QString& question) { m_cancelQuestion = question; }
    // The progress window, made on first use (by the operation or by a screen that shows it first).
    // Only on the window's thread.
    frmProgress* progressWindow();

private:
    // The progress window as a worker thread drives it: each change is queued to the window.
    class QueuedProgress : public ProgressWindow {
    public:
        explicit QueuedProgress(WindowHost& host) : m_host(host) {}
        void setOperazione(const QString& text) override;
        void setShown(bool shown) override;

    protected:
        void refresh() override;

    private:
        WindowHost& m_host;
    };

    // Runs `call` on the window's thread: at once when already there, else queued, waiting for it
    // when `wait`.
    void onWindowThread(const std::function<void()>& call, bool wait) const;

    QWidget* m_owner;
    QPointer<frmProgress> m_progress;
    QueuedProgress m_queued{*this};
    QString m_cancelQuestion;
    int m_busy = 0;
};
