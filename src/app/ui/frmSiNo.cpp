/*
 * AnswerArea is a frame that answers a left click or Space, Enter and Return; frmSiNo is a modal
 * dialog built from three of them. Each answer wires its area, picture and label to answer(n),
 * which stores n in m_result and in the shared DialogResult, then ends the dialog with n. reject()
 * is empty and a close with no answer is ignored, so the dialog ends only through answer().
 */
#include "app/ui/frmSiNo.h"

#include "app/AppState.h"
#include "app/ui/Icons.h"
#include "app/Language.h"
#include "app/ui/Widgets.h"

#include "ui_frmSiNo.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>

AnswerArea::AnswerArea(QWidget* parent) : QFrame(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // The border is always 2px, so showing the focus colour only changes its colour and not the
    // area's size.
    setStyleSheet("AnswerArea { border: 2px solid transparent; border-radius: 4px; }"
                  "AnswerArea:focus { border-color: palette(highlight); }");
}

void AnswerArea::mouseReleaseEvent(QMouseEvent* event)
{
    // The answer comes on release of the left button, not on press.
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

void AnswerArea::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        emit clicked();
        return;
    default:
        // Other keys go to QFrame, which ignores them, so they reach the dialog's keyPressEvent
        // (Escape among them).
        QFrame::keyPressEvent(event);
    }
}

frmSiNo::frmSiNo(QWidget* parent) : QDialog(parent)
{
    BusyCursor busy;
    setObjectName("frmSiNo");
    setModal(true);
    // Only a title is asked for in the frame, with no other window buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    Ui::frmSiNo ui;
    ui.setupUi(this);
    m_lblNota = ui.lblNota;
    scaleFont(m_lblNota, 1.1);
    m_cmdSi = ui.cmdSi;
    m_cmdNo = ui.cmdNo;
    m_picSi = ui.picSi;
    m_picNo = ui.picNo;
    m_lblYes = ui.lblYes;
    m_lblNo = ui.lblNo;
    setIcons({{m_picSi, AppIcon::Yes}, {m_picNo, AppIcon::No}});
    wireAnswer(ui.cmdSi, m_picSi, m_lblYes, 1);
    wireAnswer(ui.cmdNo, m_picNo, m_lblNo, 2);
    m_cmdAnnulla = ui.cmdAnnulla;
    m_lblAnnulla = ui.lblAnnulla;
    setIcons({{ui.picAnnulla, AppIcon::Back}});
    wireAnswer(ui.cmdAnnulla, ui.picAnnulla, m_lblAnnulla, 3);
    // The third answer stays hidden until showThreeAnswers gives it a caption.
    m_cmdAnnulla->hide();
    m_lblYes->setText(GetString("0050022"));
    m_lblNo->setText(GetString("0050021"));
    // Single-letter captions stand in when the strings come back empty.
    if (m_lblYes->text().isEmpty()) m_lblYes->setText("Y");
    if (m_lblNo->text().isEmpty()) m_lblNo->setText("N");
    m_cmdSi->setFocus();
}

void frmSiNo::wireAnswer(AnswerArea* area, QToolButton* picture, ClickableLabel* label, int result)
{
    // Area, picture and label each give the same answer, so a click anywhere on one side answers
    // it.
    connect(area, &AnswerArea::clicked, this, [this, result] { answer(result); });
    connect(picture, &QToolButton::clicked, this, [this, result] { answer(result); });
    connect(label, &ClickableLabel::clicked, this, [this, result] { answer(result); });
}

void frmSiNo::setNota(const QString& text) { m_lblNota->setText(text); }

void frmSiNo::setNotaColor(const QColor& color)
{
    // An invalid colour leaves the palette as it is.
    if (!color.isValid())
        return;
    QPalette palette = m_lblNota->palette();
    palette.setColor(QPalette::WindowText, color);
    m_lblNota->setPalette(palette);
}

void frmSiNo::setNotaTone(TextTone tone)
{
    // Other tones leave the colour unchanged.
    if (tone == TextTone::Attention)
        setNotaColor(QColor(255, 128, 0)); // the orange of the card notices
}

void frmSiNo::MostraSoloOk(const QString& TestoOK)
{
    // With No hidden, Escape gives 1, as keyPressEvent shows.
    m_cmdNo->hide();
    m_lblYes->setText(TestoOK);
}

void frmSiNo::showThreeAnswers(const QString& yesText, const QString& noText, const QString& cancelText)
{
    m_lblYes->setText(yesText);
    m_lblNo->setText(noText);
    m_lblAnnulla->setText(cancelText);
    // An empty `cancelText` keeps the third answer hidden.
    m_cmdAnnulla->setVisible(!cancelText.isEmpty());
}

void frmSiNo::answer(int result)
{
    m_result = result;
    DialogResult = result;
    // done(result) makes exec() return the same number that was stored.
    done(result);
}

void frmSiNo::keyPressEvent(QKeyEvent* event)
{
    // The focused side takes Enter and Space itself; Enter reaching the dialog answers the default,
    // Yes. Escape gives the third answer when there is one, else No (a notice: OK).
    if (event->key() == Qt::Key_Escape)
        answer(!m_cmdAnnulla->isHidden() ? 3 : m_cmdNo->isHidden() ? 1 : 2);
    else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        answer(1);
    event->accept();
}

void frmSiNo::closeEvent(QCloseEvent* event)
{
    // Closing the window before an answer is given is ignored, so the dialog stays open.
    if (m_result == 0)
        event->ignore();
}
