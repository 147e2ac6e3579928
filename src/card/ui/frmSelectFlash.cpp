/*
 * A modal dialog that lists the removable drives found as candidate memory cards in a combo box,
 * with a checklist when two or more are listed; another folder can be added as a card too. OK
 * stores the combo's choice in CardPath and the other ticked entries in MoreCardPaths, then calls
 * the editor's callback. Cancel sets CardSelectionCancelled instead. openCardSelection runs the
 * dialog over a requester, and ensureCardChosen runs it only while CardPath is empty.
 */
#include "card/ui/frmSelectFlash.h"

#include "app/AppState.h"
#include "app/ui/Dialogs.h"
#include "app/Helpers.h"
#include "app/ui/Icons.h"
#include "app/Language.h"
#include "app/ui/TranslateForm.h"
#include "app/ui/Shell.h"
#include "app/ui/Widgets.h"

#include "ui_frmSelectFlash.h"

#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>

// Rebuilt by each OK.
QStringList MoreCardPaths;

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
    Ui::frmSelectFlash ui;
    ui.setupUi(this);
    m_cmdFlash = ui.cmdFlash;
    // Without a card the chooser still opens: "Other folder..." is the way on, and lblNoCard says so.
    m_lblNoCard = ui.lblNoCard;
    m_lblMoreCards = ui.lblMoreCards;
    m_lstCards = ui.lstCards;
    setIcons({{ui.picOpen, AppIcon::Open}, {ui.picAltraCartella, AppIcon::Folder}, {ui.picOk, AppIcon::Yes},
              {ui.picCancel, AppIcon::No}});
    connect(ui.picOpen, &QToolButton::clicked, this, &frmSelectFlash::Explore);
    connect(ui.lblExplore, &ClickableLabel::clicked, this, &frmSelectFlash::Explore);
    connect(ui.picAltraCartella, &QToolButton::clicked, this, &frmSelectFlash::ChooseOtherFolder);
    connect(ui.lblAltraCartella, &ClickableLabel::clicked, this, &frmSelectFlash::ChooseOtherFolder);
    connect(ui.picOk, &QToolButton::clicked, this, &frmSelectFlash::Ok);
    connect(ui.lblOk, &ClickableLabel::clicked, this, &frmSelectFlash::Ok);
    connect(ui.picCancel, &QToolButton::clicked, this, &frmSelectFlash::Cancel);
    connect(ui.lblCancel, &ClickableLabel::clicked, this, &frmSelectFlash::Cancel);

    // Load
    TranslateForm(this, kFormNumber);
    ui.picAltraCartella->setToolTip(GetString("0060008"));
    // Reset at each opening, so only a Cancel in this dialog leaves it true.
    CardSelectionCancelled = false;
    m_lblMoreCards->setText(GetString("9200054"));
    m_lblMoreCards->hide();
    m_lstCards->hide();
    // Each drive goes into both the combo box and the checklist.
    for (const QString& card : RemovableDrives(roots).cards())
        addCard(card);
    m_lblNoCard->setText(GetString("0060009"));
    m_lblNoCard->setVisible(m_cmdFlash->count() == 0);
    // Once shown, the line keeps its room when it goes, so the buttons below do not move.
    QSizePolicy keepRoom = m_lblNoCard->sizePolicy();
    // Room is kept only when the dialog opened with no card, the one case where ChooseOtherFolder
    // later hides a visible line.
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

void frmSelectFlash::addCard(const QString& card)
{
    m_cmdFlash->addItem(card);
    auto* item = new QListWidgetItem(card, m_lstCards);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    // The checklist appears with the second entry, a folder added later included.
    const bool several = m_lstCards->count() > 1;
    m_lblMoreCards->setVisible(several);
    m_lstCards->setVisible(several);
}

void frmSelectFlash::Ok()
{
    const QString chosen = m_cmdFlash->currentText();
    // With an empty combo OK does nothing, and the dialog stays open.
    if (chosen.isEmpty())
        return;
    CardPath = chosen;
    MoreCardPaths.clear();
    for (int i = 0; i < m_lstCards->count(); ++i) {
        const QListWidgetItem* item = m_lstCards->item(i);
        // The chosen card is left out even when ticked, so MoreCardPaths never repeats CardPath.
        if (item->checkState() == Qt::Checked && item->text() != chosen)
            MoreCardPaths << item->text();
    }
    // The callback runs before accept, when CardPath already holds the new card.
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
    // The trailing backslash gives each folder one form, so picking the same folder twice finds
    // the existing entry.
    const QString entry = AddBackslash(folder);
    if (m_cmdFlash->findText(entry) < 0)
        addCard(entry);
    m_cmdFlash->setCurrentIndex(m_cmdFlash->findText(entry));
    // A card is now listed, so the no-card line goes; its room stays if it was shown at opening.
    m_lblNoCard->hide();
}

bool openCardSelection(QWidget* requester, std::function<void()> AggiornaPercorsoMemoryCard)
{
    frmSelectFlash dialog(requester);
    dialog.frmDaMostrare = requester;
    dialog.AggiornaPercorsoMemoryCard = std::move(AggiornaPercorsoMemoryCard);
    // True only for OK; Cancel or any other close gives false.
    return execModal(&dialog) == QDialog::Accepted;
}

bool ensureCardChosen(QWidget* requester, std::function<void()> AggiornaPercorsoMemoryCard)
{
    if (CardPath.isEmpty()) {
        openCardSelection(requester, std::move(AggiornaPercorsoMemoryCard));
        // Checked both ways: a close other than Cancel leaves the flag false but CardPath still
        // empty.
        if (CardSelectionCancelled || CardPath.isEmpty())
            return false;
    }
    // A card that is already chosen goes straight on without the dialog.
    return true;
}
