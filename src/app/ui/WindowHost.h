#pragma once
// The operation host of a window: the progress window over `owner`, the copy window, the dialog
// service's questions and notices, and the busy pointer. One host serves one operation.

#include "app/Operation.h"

#include <QPointer>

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
    frmProgress* progressWindow();

private:
    QWidget* m_owner;
    QPointer<frmProgress> m_progress;
    QString m_cancelQuestion;
    int m_busy = 0;
};
