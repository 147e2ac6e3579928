/*
 * Asks for a new playlist's name. The field is capped at kMaxLength characters; as it changes, a
 * counter shows how many characters are left and a warning appears while the text is blank.
 * Confirm checks the text with nameFault and either shows a warning or stores the text in
 * NewPlaylistName and accepts. Cancel, Escape and the close box clear NewPlaylistName and reject.
 * askPlaylistName runs the dialog modally and returns that shared value.
 */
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

#include "ui_frmPlaylistName.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {
constexpr int kFormNumber = 15;
}

frmPlaylistName::frmPlaylistName(QWidget* parent) : QDialog(parent)
{
    BusyCursor busy;
    setObjectName("frmPlaylistName");
    Ui::frmPlaylistName ui;
    ui.setupUi(this);
    m_txtNomePlaylist = ui.txtNomePlaylist;
    m_txtNomePlaylist->setMaxLength(kMaxLength);
    scaleFont(m_txtNomePlaylist, 1.3);
    m_lblCaratteriDisponibili = ui.lblCaratteriDisponibili;
    m_lblWarn = ui.lblWarn;
    setIcons({{ui.picOk, AppIcon::Yes}, {ui.picCancel, AppIcon::No}});
    connect(ui.picOk, &QToolButton::clicked, this, &frmPlaylistName::Confirm);
    connect(ui.lblOk, &ClickableLabel::clicked, this, &frmPlaylistName::Confirm);
    connect(ui.picCancel, &QToolButton::clicked, this, &frmPlaylistName::Cancel);
    connect(ui.lblCanc, &ClickableLabel::clicked, this, &frmPlaylistName::Cancel);

    // The counter prefix and the blank warning are read only after translation, so they keep the
    // translated label texts that textChanged and showWarning later overwrite.
    TranslateForm(this, kFormNumber);
    m_counterPrefix = m_lblCaratteriDisponibili->text() + ": ";
    m_blankWarning = m_lblWarn->text();
    connect(m_txtNomePlaylist, &QLineEdit::textChanged, this, &frmPlaylistName::textChanged);
    // Fills the counter before the first keystroke, e.g. ": 8" for an empty field. It also shows
    // the blank warning, which is hidden on the next line so the dialog opens without it.
    textChanged();
    m_lblWarn->hide();
    adjustSize();
}

void frmPlaylistName::textChanged()
{
    const QString text = m_txtNomePlaylist->text();
    // Restores the blank-warning text, which showWarning may have replaced.
    m_lblWarn->setText(m_blankWarning);
    m_lblWarn->setVisible(text.trimmed().isEmpty());
    // Example: "abc" with kMaxLength 8 leaves 5.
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
    // The dialog stays open with no message of its own; the blank warning comes from textChanged.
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
    // Calls the base class directly; calling reject() would loop back into Cancel through the
    // override.
    QDialog::reject();
}

// Routes the close box and any other reject through Cancel, so NewPlaylistName is cleared on every
// way out that is not Confirm.
void frmPlaylistName::reject() { Cancel(); }

void frmPlaylistName::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        // Enter goes through Confirm's checks instead of QDialog's default-button handling.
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
    // Cleared first so a name from an earlier dialog is never returned.
    NewPlaylistName.clear();
    frmPlaylistName dialog(owner);
    execModal(&dialog);
    return NewPlaylistName;
}
