#include "playlist/ui/frmPlaylistName.h"

#include "app/AppState.h"
#include "app/ui/Dialogs.h"
#include "app/Helpers.h"
#include "app/ui/Icons.h"
#include "app/Language.h"
#include "app/ui/TranslateForm.h"
#include "app/ui/Shell.h"
#include "app/ui/Widgets.h"
#include "playlist/PlaylistDb.h"
#include "project/FileNames.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
constexpr int kFormNumber = 15;
}

frmPlaylistName::frmPlaylistName(QWidget* parent) : QDialog(parent)
{
    BusyCursor busy;
    setObjectName("frmPlaylistName");
    setWindowTitle("Playlist");

    auto* lblNomePlaylist = new QLabel("PlaylistName", this);
    lblNomePlaylist->setObjectName("lblNomePlaylist");
    setTag(lblNomePlaylist, "1");
    m_txtNomePlaylist = new QLineEdit(this);
    m_txtNomePlaylist->setObjectName("txtNomePlaylist");
    m_txtNomePlaylist->setMaxLength(kMaxLength);
    m_txtNomePlaylist->setAlignment(Qt::AlignCenter);
    QFont big = m_txtNomePlaylist->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    m_txtNomePlaylist->setFont(big);
    m_lblCaratteriDisponibili = new QLabel("CharsLeft:8/8", this);
    m_lblCaratteriDisponibili->setObjectName("lblCaratteriDisponibili");
    setTag(m_lblCaratteriDisponibili, "2");
    m_lblWarn = new QLabel("Warning", this);
    m_lblWarn->setObjectName("lblWarn");
    setTag(m_lblWarn, "5");
    m_lblWarn->setStyleSheet("color: #c0392b;");
    m_lblWarn->setWordWrap(true);

    auto* picOk = makePictureButton(this, "picOk", appIcon(AppIcon::Yes), {}, 28);
    auto* lblOk = makeButtonLabel(this, "lblOk", "Ok", "3");
    auto* picCancel = makePictureButton(this, "picCancel", appIcon(AppIcon::No), {}, 28);
    auto* lblCanc = makeButtonLabel(this, "lblCanc", "Cancel", "4");
    connect(picOk, &QToolButton::clicked, this, &frmPlaylistName::Confirm);
    connect(lblOk, &ClickableLabel::clicked, this, &frmPlaylistName::Confirm);
    connect(picCancel, &QToolButton::clicked, this, &frmPlaylistName::Cancel);
    connect(lblCanc, &ClickableLabel::clicked, this, &frmPlaylistName::Cancel);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(picCancel);
    buttons->addWidget(lblCanc);
    buttons->addStretch();
    buttons->addWidget(lblOk);
    buttons->addWidget(picOk);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 10);
    layout->addWidget(lblNomePlaylist);
    layout->addWidget(m_txtNomePlaylist);
    layout->addWidget(m_lblCaratteriDisponibili);
    layout->addWidget(m_lblWarn);
    layout->addLayout(buttons);
    setFixedWidth(340);

    TranslateForm(this, kFormNumber);
    m_counterPrefix = m_lblCaratteriDisponibili->text() + ": ";
    m_blankWarning = m_lblWarn->text();
    connect(m_txtNomePlaylist, &QLineEdit::textChanged, this, &frmPlaylistName::textChanged);
    textChanged();
    m_lblWarn->hide();
    adjustSize();
}

void frmPlaylistName::textChanged()
{
    const QString text = m_txtNomePlaylist->text();
    m_lblWarn->setText(m_blankWarning);
    m_lblWarn->setVisible(text.trimmed().isEmpty());
    m_lblCaratteriDisponibili->setText(m_counterPrefix + QString::number(kMaxLength - text.size()));
    adjustSize();
}

void frmPlaylistName::showWarning(const QString& text)
{
    m_lblWarn->setText(text);
    m_lblWarn->show();
    adjustSize();
}

void frmPlaylistName::Confirm()
{
    const QString text = m_txtNomePlaylist->text();
    switch (nameFault(text)) {
    case NameFault::Blank:
        return;
    case NameFault::ForbiddenCharacter:
        showWarning(GetString("0150006") + "\n" + forbiddenCharactersShown());
        return;
    case NameFault::NotAFileName:
        showWarning(GetString("0150008"));
        return;
    case NameFault::None:
        break;
    }
    NewPlaylistName = text;
    accept();
}

void frmPlaylistName::Cancel()
{
    NewPlaylistName.clear();
    QDialog::reject();
}

void frmPlaylistName::reject() { Cancel(); }

void frmPlaylistName::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        Confirm();
        return;
    case Qt::Key_Escape:
        event->accept();
        Cancel();
        return;
    case Qt::Key_F1:
        event->accept();
        ShowHelp(this);
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

QString askPlaylistName(QWidget* owner)
{
    NewPlaylistName.clear();
    frmPlaylistName dialog(owner);
    execModal(&dialog);
    return NewPlaylistName;
}
