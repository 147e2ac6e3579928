#include "app/ui/frmSiNo.h"

#include "app/AppState.h"
#include "app/ui/Icons.h"
#include "app/Language.h"
#include "app/ui/Widgets.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {
// The whole answer area (picture, label and the space around them) answers a click.
class AnswerArea : public QFrame {
public:
    using QFrame::QFrame;
    std::function<void()> onClick;
protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && onClick)
            onClick();
    }
};
}

frmSiNo::frmSiNo(QWidget* parent) : QDialog(parent)
{
    BusyCursor busy;
    setObjectName("frmSiNo");
    setWindowTitle("Question");
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    m_lblNota = new QLabel(this);
    m_lblNota->setObjectName("lblNota");
    m_lblNota->setAlignment(Qt::AlignCenter);
    m_lblNota->setWordWrap(true);
    m_lblNota->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_lblNota->setMinimumWidth(320);
    QFont font = m_lblNota->font();
    font.setPointSizeF(font.pointSizeF() * 1.1);
    m_lblNota->setFont(font);

    m_cmdSi = makeAnswerArea("cmdSi", m_picSi, m_lblYes, 1);
    m_cmdNo = makeAnswerArea("cmdNo", m_picNo, m_lblNo, 2);
    m_picSi->setObjectName("picSi");
    m_picNo->setObjectName("picNo");
    m_picSi->setIcon(appIcon(AppIcon::Yes));
    m_picNo->setIcon(appIcon(AppIcon::No));
    m_lblYes->setObjectName("lblYes");
    m_lblNo->setObjectName("lblNo");
    m_lblYes->setText(GetString("0050022"));
    m_lblNo->setText(GetString("0050021"));
    if (m_lblYes->text().isEmpty()) m_lblYes->setText("Y");
    if (m_lblNo->text().isEmpty()) m_lblNo->setText("N");

    // The buttons sit at the bottom edge whatever the window's size.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdSi);
    buttons->addSpacing(24);
    buttons->addWidget(m_cmdNo);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_lblNota, 1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QFrame* frmSiNo::makeAnswerArea(const QString& name, QToolButton*& picture, ClickableLabel*& label, int result)
{
    auto* area = new AnswerArea(this);
    area->setObjectName(name);
    area->onClick = [this, result] { answer(result); };
    area->setCursor(Qt::PointingHandCursor);
    picture = makePictureButton(area, {}, {}, {}, 32);
    picture->setFocusPolicy(Qt::NoFocus);
    label = new ClickableLabel({}, area);
    connect(picture, &QToolButton::clicked, this, [this, result] { answer(result); });
    connect(label, &ClickableLabel::clicked, this, [this, result] { answer(result); });
    auto* layout = new QHBoxLayout(area);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(picture);
    layout->addWidget(label);
    return area;
}

void frmSiNo::setNota(const QString& text) { m_lblNota->setText(text); }

void frmSiNo::setNotaColor(const QColor& color)
{
    if (!color.isValid())
        return;
    QPalette palette = m_lblNota->palette();
    palette.setColor(QPalette::WindowText, color);
    m_lblNota->setPalette(palette);
}

void frmSiNo::setNotaTone(TextTone tone)
{
    if (tone == TextTone::Attention)
        setNotaColor(QColor(255, 128, 0)); // the orange of the card notices
}

void frmSiNo::MostraSoloOk(const QString& TestoOK)
{
    m_cmdNo->hide();
    m_lblYes->setText(TestoOK);
}

void frmSiNo::answer(int result)
{
    m_result = result;
    DialogResult = result;
    done(result);
}

void frmSiNo::keyPressEvent(QKeyEvent* event)
{
    // Enter confirms a notice; a question needs a click. No other key acts.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (m_cmdNo->isHidden())
            answer(1);
    }
    event->accept();
}

void frmSiNo::closeEvent(QCloseEvent* event)
{
    if (m_result == 0)
        event->ignore();
}
