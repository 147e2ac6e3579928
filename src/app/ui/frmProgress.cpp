/*
 * A tool window that stays on top and is driven through the ProgressWindow calls; each setter
 * yields to events, so the window repaints and Cancel clicks get through while the operation runs
 * on the same thread. Cancel asks the optional question, then marks the window cancelled once,
 * calls onCancel and changes the label. A one-second timer switches the operation label between
 * bold and normal.
 */
#include "app/ui/frmProgress.h"

#include "app/ui/Dialogs.h"
#include "app/ui/Icons.h"
#include "app/Language.h"
#include "app/ui/TranslateForm.h"
#include "app/ui/Widgets.h"

#include "ui_frmProgress.h"

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>

namespace {
constexpr int kFormNumber = 7;
// The bar's range: a fraction of 0.4567 gives 0.4567 * 1000 + 0.5 = 457.2, shown as 457.
constexpr int kBarSteps = 1000;
}

frmProgress::frmProgress(QWidget* owner, std::function<void()> onCancel)
    : QWidget(owner, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint), m_onCancel(std::move(onCancel))
{
    setObjectName("frmProgress");
    // The window deletes itself when closed.
    setAttribute(Qt::WA_DeleteOnClose);

    Ui::frmProgress ui;
    ui.setupUi(this);
    m_lblOperazione = ui.lblOperazione;
    m_lblNumFile = ui.lblNumFile;
    m_picBar = ui.picBar;
    m_picBar->setRange(0, kBarSteps);
    ui.picAnnulla->setIcon(appIcon(AppIcon::Exit));
    // Cancel takes a click or Escape (picAnnulla takes no focus): a key typed during a long
    // operation must not cancel it.
    setFocusPolicy(Qt::StrongFocus);
    connect(ui.picAnnulla, &QToolButton::clicked, this, &frmProgress::Annulla);
    connect(ui.lblAnnulla, &ClickableLabel::clicked, this, &frmProgress::Annulla);

    m_tmrCicla = new QTimer(this);
    m_tmrCicla->setObjectName("tmrCicla");
    // Each timeout flips the label's bold, so the label blinks once a second.
    m_tmrCicla->setInterval(1000);
    connect(m_tmrCicla, &QTimer::timeout, this, [this] {
        QFont font = m_lblOperazione->font();
        font.setBold(!font.bold());
        m_lblOperazione->setFont(font);
    });
    m_tmrCicla->start();

    TranslateForm(this, kFormNumber);
    SetTopMost(this, true);
}

frmProgress::~frmProgress() = default;

void frmProgress::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Centred on the owner's frame each time it is shown.
    if (QWidget* owner = parentWidget())
        move(owner->frameGeometry().center() - rect().center());
    // Taking the focus lets Escape reach keyPressEvent.
    setFocus(Qt::OtherFocusReason);
}

void frmProgress::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        Annulla();
    // Every key is accepted, so none reaches the owner.
    event->accept(); // Enter, Space and the rest do nothing here
}

void frmProgress::setOperazione(const QString& text)
{
    m_lblOperazione->setText(text);
    yieldToEvents();
}

void frmProgress::setShown(bool shown)
{
    setVisible(shown);
    yieldToEvents();
}

void frmProgress::refresh() { showProgress(barFraction(), counterText(), counterShown()); }

void frmProgress::showProgress(double fraction, const QString& counter, bool counterShown)
{
    m_picBar->setValue(static_cast<int>(fraction * kBarSteps + 0.5));
    m_lblNumFile->setText(counter);
    m_lblNumFile->setVisible(counterShown);
    yieldToEvents();
}

void frmProgress::Annulla()
{
    // A second Cancel does nothing once the first has taken effect.
    if (m_cancelled)
        return;
    // askSiNo gives 1 for yes; any other answer drops the Cancel and changes nothing.
    if (!m_cancelQuestion.isEmpty() && askSiNo(this, windowTitle(), m_cancelQuestion) != 1)
        return;
    m_cancelled = true;
    if (m_onCancel)
        m_onCancel();
    m_lblOperazione->setText(GetString("70008"));
    yieldToEvents();
}
