#include "card/ui/frmSelectFlash.h"

#include "app/AppState.h"
#include "app/ui/Dialogs.h"
#include "app/Helpers.h"
#include "app/ui/Icons.h"
#include "app/Language.h"
#include "app/ui/TranslateForm.h"
#include "app/ui/Shell.h"
#include "app/ui/Widgets.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kFormNumber = 6;
}

frmSelectFlash::frmSelectFlash(QWidget* parent, const DriveLookupRoots& roots) : ModalScreen(parent)
{
    BusyCursor busy;
    setObjectName("frmSelectFlash");
    setHelpOnF1(true);
    setEscapeCloses(true);
    setDefaultAction([this] { Ok(); });
    setWindowTitle("Selezione Percorso Memory Card");

    auto* lblMp3_Dir = makeHeading(this, "lblMp3_Dir", "Select Memory Card path", "3");

    m_cmdFlash = new QComboBox(this);
    m_cmdFlash->setObjectName("cmdFlash");
    m_cmdFlash->setMinimumWidth(320);

    auto* picOpen = makePictureButton(this, "picOpen", appIcon(AppIcon::Open), {}, 28);
    auto* lblExplore = makeButtonLabel(this, "lblExplore", "Explore", "4");
    auto* picAltraCartella = makePictureButton(this, "picAltraCartella", appIcon(AppIcon::Folder), {}, 28);
    auto* lblAltraCartella = makeButtonLabel(this, "lblAltraCartella", "Other folder...", "7");
    auto* picOk = makePictureButton(this, "picOk", appIcon(AppIcon::Yes), {}, 32);
    auto* lblOk = makeButtonLabel(this, "lblOk", "Ok", "5");
    auto* picCancel = makePictureButton(this, "picCancel", appIcon(AppIcon::No), {}, 32);
    auto* lblCancel = makeButtonLabel(this, "lblCancel", "Cancel", "6");
    connect(picOpen, &QToolButton::clicked, this, &frmSelectFlash::Explore);
    connect(lblExplore, &ClickableLabel::clicked, this, &frmSelectFlash::Explore);
    connect(picAltraCartella, &QToolButton::clicked, this, &frmSelectFlash::ChooseOtherFolder);
    connect(lblAltraCartella, &ClickableLabel::clicked, this, &frmSelectFlash::ChooseOtherFolder);
    connect(picOk, &QToolButton::clicked, this, &frmSelectFlash::Ok);
    connect(lblOk, &ClickableLabel::clicked, this, &frmSelectFlash::Ok);
    connect(picCancel, &QToolButton::clicked, this, &frmSelectFlash::Cancel);
    connect(lblCancel, &ClickableLabel::clicked, this, &frmSelectFlash::Cancel);

    // Without a card the chooser still opens: "Other folder..." is the way on, and this line says so.
    m_lblNoCard = new QLabel(this);
    m_lblNoCard->setObjectName("lblNoCard");
    m_lblNoCard->setWordWrap(true);
    m_lblNoCard->setStyleSheet("color: #b35900;");

    auto* cardRow = new QHBoxLayout;
    cardRow->addWidget(m_cmdFlash, 1);
    cardRow->addWidget(picOpen);
    cardRow->addWidget(lblExplore);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(picAltraCartella);
    folderRow->addWidget(lblAltraCartella);
    folderRow->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(picCancel);
    buttons->addWidget(lblCancel);
    buttons->addStretch();
    buttons->addWidget(picOk);
    buttons->addWidget(lblOk);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 12);
    layout->addWidget(lblMp3_Dir);
    layout->addLayout(cardRow);
    layout->addWidget(m_lblNoCard);
    layout->addLayout(folderRow);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Load
    TranslateForm(this, kFormNumber);
    picAltraCartella->setToolTip(GetString("0060008"));
    CardSelectionCancelled = false;
    m_cmdFlash->addItems(RemovableDrives(roots).cards());
    m_lblNoCard->setText(GetString("0060009"));
    m_lblNoCard->setVisible(m_cmdFlash->count() == 0);
    // Once shown, the line keeps its room when it goes, so the buttons below do not move.
    QSizePolicy keepRoom = m_lblNoCard->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(m_cmdFlash->count() == 0);
    m_lblNoCard->setSizePolicy(keepRoom);
    if (m_cmdFlash->count() > 0)
        m_cmdFlash->setCurrentIndex(0);
}

QStringList frmSelectFlash::entries() const
{
    QStringList list;
    for (int i = 0; i < m_cmdFlash->count(); ++i)
        list << m_cmdFlash->itemText(i);
    return list;
}

void frmSelectFlash::Ok()
{
    const QString chosen = m_cmdFlash->currentText();
    if (chosen.isEmpty())
        return;
    CardPath = chosen;
    if (AggiornaPercorsoMemoryCard)
        AggiornaPercorsoMemoryCard();
    accept();
}

void frmSelectFlash::Cancel()
{
    CardSelectionCancelled = true;
    reject();
}

void frmSelectFlash::Explore()
{
    if (!m_cmdFlash->currentText().isEmpty())
        openWithDefaultApplication(m_cmdFlash->currentText());
}

void frmSelectFlash::ChooseOtherFolder()
{
    const QString folder = BrowseForFolder(this, GetString("0060008")).trimmed();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    const QString entry = AddBackslash(folder);
    if (m_cmdFlash->findText(entry) < 0)
        m_cmdFlash->addItem(entry);
    m_cmdFlash->setCurrentIndex(m_cmdFlash->findText(entry));
    m_lblNoCard->hide();
}

bool openCardSelection(QWidget* requester, std::function<void()> AggiornaPercorsoMemoryCard)
{
    frmSelectFlash dialog(requester);
    dialog.frmDaMostrare = requester;
    dialog.AggiornaPercorsoMemoryCard = std::move(AggiornaPercorsoMemoryCard);
    return execModal(&dialog) == QDialog::Accepted;
}

bool ensureCardChosen(QWidget* requester, std::function<void()> AggiornaPercorsoMemoryCard)
{
    if (CardPath.isEmpty()) {
        openCardSelection(requester, std::move(AggiornaPercorsoMemoryCard));
        if (CardSelectionCancelled || CardPath.isEmpty())
            return false;
    }
    return true;
}
