#pragma once
// The memory-card operations the player configuration editor starts. Each opens the card selection
// first when no card has been chosen yet; `AggiornaPercorsoMemoryCard` (the editor's status line)
// is called when a card is chosen there.
//
//   double click on the card path   openCardSelection(editor, AggiornaPercorsoMemoryCard)
//   write button                    writeCardFromEditor(editor, inputs, AggiornaPercorsoMemoryCard)
//   erase button                    eraseCardFromEditor(editor, AggiornaPercorsoMemoryCard)
//   manual copy                     openManualCopy(editor, AggiornaPercorsoMemoryCard)

#include "card/CardErase.h"
#include "card/ui/frmSelectFlash.h"

#include <QString>
#include <functional>

struct CardWriteOutcome;
class DbConnection;
class QWidget;
class RowSet;

// How the write takes the editor's inputcfg.mdb connection away while it copies the file, and
// gives it back.
struct InputDatabaseHandOver {
    std::function<void()> release;
    std::function<void()> reacquire;

    // Closes `connection` (and its row sets) when it is open; reopens the same file afterwards
    // and `rows` on `select`. Both objects must outlive the write.
    static InputDatabaseHandOver forConnection(DbConnection& connection, RowSet* rows,
                                               const QString& select = "SELECT * FROM [List] ORDER BY [Pos] ASC");
};

// The write button: writes the open Project (its folder as last saved, the editor's Analyzer
// option) to CardPath, with the progress window and the write's notices over `editor`. Returns
// true when every file is on the card.
bool writeCardFromEditor(QWidget* editor, const InputDatabaseHandOver& inputs = {},
                         std::function<void()> AggiornaPercorsoMemoryCard = {});

// The notice that the card is written. When the read-back passed and the card is on a removable
// drive it offers to eject the card (unmount it and power its drive off) and says how that went;
// otherwise it says the card is flushed and can be removed.
void announceCardWritten(QWidget* owner, const CardWriteOutcome& outcome);

// The erase button: the card selection when no card is chosen yet, then eraseCard on CardPath.
void eraseCardFromEditor(QWidget* editor, std::function<void()> AggiornaPercorsoMemoryCard = {});

// Hides `editor` and shows the manual copy screen, which shows the editor again when it closes.
void openManualCopy(QWidget* editor, std::function<void()> AggiornaPercorsoMemoryCard = {});
