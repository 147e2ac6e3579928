#pragma once
#include "app/Version.h"
#include <QEventLoopLocker>
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QTimer;

// The program's command line as given at process start ("/C" opens the configuration screen).
void setProcessCommandLine(const QString& commandLine);

// Start-up: language, splash, log, settings, projects folder. Runs at process start and again
// each time the configuration screen closes; the command line counts on the first run only.
void Main();

class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);
    std::function<QWidget*()> frmRichiedente; // makes the screen shown when the splash closes
    QTimer* tmrChiusura() const { return m_tmrChiusura; }
    void tmrChiusura_Timer(); // what the timer does: close the splash once start-up has finished
    void startupFinished();   // start-up is done: the splash closes now if its time is already up

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The splash is not a window that keeps the program running on its own; this does, until the
    // next screen is shown.
    QEventLoopLocker m_keepRunning;
    QLabel* m_lblVersion = nullptr;
    QTimer* m_tmrChiusura = nullptr;
    // Start-up yields to the event loop and may wait on a notice, so on a slow machine the timer can
    // fire before it has finished; the next screen must not come up in the middle of it.
    bool m_startupFinished = false;
    bool m_timeUp = false;
};

constexpr int kSplashMilliseconds = 2000;

