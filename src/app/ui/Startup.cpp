/*
 * Runs start-up behind a splash window. The splash is told what to open next, shown, and then,
 * after the log and settings are loaded, left to close on whichever comes last: its timer or the
 * end of start-up. Closing the splash shows the next screen. Until then the splash's event-loop
 * locker keeps the program running, since no ordinary window is open yet. The command line is read
 * on the first run only.
 */
#include "app/ui/Startup.h"

#include "app/AppState.h"
#include "app/Language.h"
#include "app/Log.h"
#include "app/ProgramEnd.h"
#include "app/Settings.h"
#include "app/ui/Widgets.h"
#include "app/ui/frmConfig.h"
#include "app/ui/frmMain.h"

#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {
QString& processCommandLine()
{
    static QString commandLine;
    return commandLine;
}
}

void setProcessCommandLine(const QString& commandLine) { processCommandLine() = commandLine; }



void Main()
{
    QString commandLine;
    // Later runs (after the configuration screen closes) take no command line, so "/C" cannot open
    // the configuration screen again and again.
    if (!FirstStartDone) {
        commandLine = processCommandLine();
        FirstStartDone = true;
    }
    InitLanguage();
    if (programEndRequested())
        return;

    // The splash deletes itself on close, so the QPointer goes null if it closed while events were
    // processed.
    QPointer<frmSplash> splash = new frmSplash;
    if (commandLine.trimmed() == "/C")
        splash->frmRichiedente = [] { return new frmConfig; };
    else
        splash->frmRichiedente = [] { return new frmMain; };
    // The guard runs on every way out of Main, including the early return after LoadSettings, so
    // the splash is always told start-up is done.
    const auto finished = qScopeGuard([&splash] {
        if (splash)
            splash->startupFinished();
    });
    splash->show();
    yieldToEvents();

    InitLog();
    // The timer starts only after the splash has been painted and the log set up, so the splash
    // time is counted from this point.
    if (splash)
        splash->tmrChiusura()->start();
    LoadSettings();
    if (programEndRequested())
        return;
    if (!QDir(AppSettings.ProjectsDir).exists())
        QDir().mkdir(AppSettings.ProjectsDir);
}

frmSplash::frmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName("frmSplash");
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);

    auto* title = new QLabel("Orvel", this);
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 3);
    font.setBold(true);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    auto* subtitle = new QLabel(tr("MP3 player configuration"), this);
    subtitle->setAlignment(Qt::AlignCenter);
    m_lblVersion = new QLabel("0.0.0", this);
    m_lblVersion->setObjectName("lblVersion");
    m_lblVersion->setAlignment(Qt::AlignRight);
    m_lblVersion->setText(programVersion());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 30, 20, 12);
    layout->addWidget(title);
    layout->addWidget(subtitle);
    layout->addStretch();
    layout->addWidget(m_lblVersion);
    setFixedSize(420, 220);
    // Centred on the primary screen's free area; without a primary screen it stays where it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    setStyleSheet("frmSplash { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #1f4e79, stop:1 #2e86c1); }"
                  "QLabel { color: white; }");

    m_tmrChiusura = new QTimer(this);
    m_tmrChiusura->setObjectName("tmrChiusura");
    m_tmrChiusura->setInterval(kSplashMilliseconds);
    m_tmrChiusura->setSingleShot(true);
    connect(m_tmrChiusura, &QTimer::timeout, this, &frmSplash::tmrChiusura_Timer);
}

// With the timer firing at 2000 ms and start-up ending at 3500 ms, this sets m_timeUp and waits;
// startupFinished then closes the splash at 3500 ms.
void frmSplash::tmrChiusura_Timer()
{
    m_tmrChiusura->stop();
    m_timeUp = true;
    if (m_startupFinished)
        close();
}

void frmSplash::startupFinished()
{
    m_startupFinished = true;
    if (m_timeUp)
        close();
}

void frmSplash::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // The next screen is made only now, at close, so it is never built while start-up is still
    // running.
    if (frmRichiedente) {
        if (QWidget* next = frmRichiedente())
            next->show();
    }
}
