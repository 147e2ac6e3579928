#pragma once
// Loading a project: one of the projects folder's projects, any project folder on disk, or a
// project read back from a player's memory card into a new project folder. Every way ends in the
// player configuration editor, opened with Funzione = LoadSource.

#include "app/Operation.h"
#include "app/ui/Screen.h"

class QListWidget;

class frmCaricaProgetto : public Screen {
    Q_OBJECT
public:
    explicit frmCaricaProgetto(QWidget* parent = nullptr);

    QString SelectedFolder; // the folder to open
    int LoadSource = 1;     // 1 opened from disk, 2 read back from a memory card

    QListWidget* lstProgetti() const { return m_lstProgetti; }

    void OpenSelected();
    void OpenFromDisk();
    void LoadFromCard();
    // Opens SelectedFolder and hands over to the editor; false (with a message, unless the folder is
    // empty or missing) when the folder is not a complete project or another copy of the program
    // has it open.
    bool OpenProjectFolder();
    void Back();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void fillProjectList();
    // Reads the card into a new project named `name` (the card's own name when empty) and opens
    // it, or reports why not. Returns the screen to show now.
    QWidget* readBack(const QString& name);
    void askForAnotherName(const QString& cardName);

    QListWidget* m_lstProgetti = nullptr;
};
