#pragma once
// Choosing which removable drive is the player's memory card, or any other folder as the card (a
// reader the system does not recognise, or a folder copied to a card later). The choice stays in
// the shared CardPath.

#include "card/RemovableDrives.h"

#include "app/ui/ModalScreen.h"

#include <QPointer>
#include <functional>

class QComboBox;
class QLabel;
class QListWidget;

// The cards ticked in the selection besides CardPath: the write button writes to them too.
extern QStringList MoreCardPaths;

class frmSelectFlash : public ModalScreen {
    Q_OBJECT
public:
    // Loading lists the cards found; with none it shows the no-card notice (the dialog stays
    // open, so another folder can still be chosen).
    explicit frmSelectFlash(QWidget* parent = nullptr, const DriveLookupRoots& roots = driveLookupRoots());

    std::function<void()> AggiornaPercorsoMemoryCard; // called on OK (the editor's status line)

    QStringList entries() const;
    void Ok();
    void Cancel();
    void Explore();
    void ChooseOtherFolder();

private:
    QComboBox* m_cmdFlash = nullptr;
    QLabel* m_lblNoCard = nullptr; // shown while no card is listed
    QLabel* m_lblMoreCards = nullptr;
    QListWidget* m_lstCards = nullptr; // shown while two or more cards are listed

    void addCard(const QString& card);
};

// Shows the card selection over `requester`, which is shown again when it closes. OK sets
// CardPath and MoreCardPaths and calls `AggiornaPercorsoMemoryCard` when given; Cancel sets CardSelectionCancelled.
// Returns true when a card was chosen with OK.
bool openCardSelection(QWidget* requester, std::function<void()> AggiornaPercorsoMemoryCard = {});

// What every card operation does first: the selection when no card has been chosen yet. True when
// the operation can go on (CardPath is set and the selection, if shown, was not cancelled).
bool ensureCardChosen(QWidget* requester, std::function<void()> AggiornaPercorsoMemoryCard = {});
