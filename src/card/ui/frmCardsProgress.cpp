/*
 * Shows one label line per card, starting as the bare card name, with a single Cancel that asks
 * before calling the owner's callback; setLine queues each update onto the dialog's own thread.
 */
#include "card/ui/frmCardsProgress.h"

#include "app/Language.h"
#include "app/ui/Dialogs.h"
#include "card/FileCopy.h"

#include "ui_frmCardsProgress.h"

#include <QLabel>
#include <QPushButton>

frmCardsProgress::frmCardsProgress(QWidget* owner, const QStringList& cards, std::function<void()> onCancel)
    : QDialog(owner), m_cards(cards), m_lines(cards), m_onCancel(std::move(onCancel))
{
    setObjectName("frmCardsProgress");
    Ui::frmCardsProgress ui;
    ui.setupUi(this);
    m_lblCards = ui.lblCards;
    setWindowTitle(GetString("9200011"));
    ui.cmdAnnulla->setText(GetString("0070001"));
    connect(ui.cmdAnnulla, &QPushButton::clicked, this, &frmCardsProgress::Annulla);
    m_lblCards->setText(m_lines.join('\n'));
}

void frmCardsProgress::setLine(int index, const QString& text)
{
    // Queued so the label only changes on the dialog's thread; index must lie within the card list
    // given to the constructor.
    QMetaObject::invokeMethod(
        this,
        [this, index, text] {
            m_lines[index] = m_cards[index] + ": " + text;
            m_lblCards->setText(m_lines.join('\n'));
        },
        Qt::QueuedConnection);
}

QString frmCardsProgress::linesShown() const { return m_lblCards->text(); }

void frmCardsProgress::Annulla()
{
    // Only a Yes answer (1) with a callback set cancels.
    if (askSiNo(this, windowTitle(), GetString(kStopCardWriteQuestion)) == 1 && m_onCancel)
        m_onCancel();
}
