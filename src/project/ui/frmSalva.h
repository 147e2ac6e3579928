#pragma once
// Asked before the player configuration editor saves: go on, and copy the input MP3 files too?

#include "app/ui/ModalScreen.h"

#include <QPointer>

class QCheckBox;

class frmSalva : public ModalScreen {
    Q_OBJECT
public:
    explicit frmSalva(QWidget* parent = nullptr);

    // True unless the user chose Save; a dialog closed any other way cancels the save.
    bool AnnullaSalvataggio = true;

    void Salva();
    void Indietro();

private:
    QCheckBox* m_chkSaveMp3Inputs = nullptr;
};

// Shows the dialog over `editor`; returns true when the save is to go on (SaveMp3Inputs then
// says whether the input MP3 files are copied).
bool confirmProjectSave(QWidget* editor);
