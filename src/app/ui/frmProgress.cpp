#include "app/ui/frmProgress.h"

#include "app/ui/Dialogs.h"
#include "app/ui/Icons.h"
#include "app/Language.h"
#include "app/ui/TranslateForm.h"
#include "app/ui/Widgets.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kFormNumber = 7;
constexpr int kBarSteps = 1000;
}

frmProgress::frmProgress(QWidget* owner, std::function<void()> onCancel)
    : QWidget(owner, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint), m_onCancel(std::move(onCancel))
{
    setObjectName("frmProgress");
    setAttribute(Qt::WA_DeleteOnClose);

    m_lblOperazione = new QLabel("Operat", this);
    m_lblOperazione->setObjectName("lblOperazione");
    m_lblOperazione->setWordWrap(true);
    m_lblNumFile = new QLabel("1/1", this);
    m_lblNumFile->setObjectName("lblNumFile");
    m_lblNumFile->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lblNumFile->hide();

    auto* picCont = new QFrame(this);
    picCont->setObjectName("picCont");
    m_picBar = new QProgressBar(picCont);
    m_picBar->setObjectName("picBar");
    m_picBar->setRange(0, kBarSteps);
    m_picBar->setValue(0);
    m_picBar->setTextVisible(false);
    auto* barLayout = new QHBoxLayout(picCont);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->addWidget(m_picBar);

    auto* picAnnulla = makePictureButton(this, "picAnnulla", appIcon(AppIcon::Exit), {}, 24);
    auto* lblAnnulla = makeButtonLabel(this, "lblAnnulla", "Cancel", "1");
    // Cancel takes a click or Escape: a key typed during a long operation must not cancel it.
    picAnnulla->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::StrongFocus);
    connect(picAnnulla, &QToolButton::clicked, this, &frmProgress::Annulla);
    connect(lblAnnulla, &ClickableLabel::clicked, this, &frmProgress::Annulla);

    auto* top = new QHBoxLayout;
    top->addWidget(m_lblOperazione, 1);
    top->addWidget(m_lblNumFile);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(picAnnulla);
    bottom->addWidget(lblAnnulla);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(picCont);
    layout->addLayout(bottom);
    setMinimumWidth(420);

    m_tmrCicla = new QTimer(this);
    m_tmrCicla->setObjectName("tmrCicla");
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
    if (QWidget* owner = parentWidget())
        move(owner->frameGeometry().center() - rect().center());
    setFocus(Qt::OtherFocusReason);
}

void frmProgress::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        Annulla();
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

void frmProgress::refresh()
{
    m_picBar->setValue(static_cast<int>(barFraction() * kBarSteps + 0.5));
    m_lblNumFile->setText(counterText());
    m_lblNumFile->setVisible(counterShown());
    yieldToEvents();
}

void frmProgress::Annulla()
{
    if (m_cancelled)
        return;
    if (!m_cancelQuestion.isEmpty() && askSiNo(this, windowTitle(), m_cancelQuestion) != 1)
        return;
    m_cancelled = true;
    if (m_onCancel)
        m_onCancel();
    m_lblOperazione->setText(GetString("70008"));
    yieldToEvents();
}
