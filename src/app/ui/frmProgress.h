#pragma once
#include "app/ProgressWindow.h"

#include <QWidget>
#include <functional>

class QLabel;
class QProgressBar;
class QTimer;

// The small always-on-top window that long operations show while they run; its Cancel cancels
// the operation.
class frmProgress : public QWidget, public ProgressWindow {
    Q_OBJECT
public:
    // `onCancel` is called once when the user cancels.
    explicit frmProgress(QWidget* owner = nullptr, std::function<void()> onCancel = {});
    ~frmProgress() override;

    void setOperazione(const QString& text) override;
    void setShown(bool shown) override;
    void Annulla(); // the Cancel button, or Escape
    // Shows a bar and counter that another ProgressWindow worked out (an operation on a worker thread).
    void showProgress(double fraction, const QString& counter, bool counterShown);
    bool cancelled() const { return m_cancelled; }
    // Asked (yes/no) before a Cancel takes effect, e.g. while a card is written.
    void setCancelQuestion(const QString& question) { m_cancelQuestion = question; }

protected:
    void refresh() override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* m_lblOperazione = nullptr;
    QLabel* m_lblNumFile = nullptr;
    QProgressBar* m_picBar = nullptr;
    QTimer* m_tmrCicla = nullptr;
    QString m_cancelQuestion;
    std::function<void()> m_onCancel;
    bool m_cancelled = false;
};
