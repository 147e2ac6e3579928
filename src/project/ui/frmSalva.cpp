/*
 * Asks whether a project save goes ahead and whether the input MP3 files are copied along with it.
 * The constructor builds the form, wires both the Save picture and label to Salva and both Back
 * controls to Indietro, and preloads the check box from the shared SaveMp3Inputs.
 * confirmProjectSave runs the dialog modally and then reads AnnullaSalvataggio.
 */
#include "project/ui/frmSalva.h"

#include "app/AppState.h"
#include "app/ui/Dialogs.h"
#include "app/ui/Icons.h"
#include "app/Language.h"
#include "app/ui/TranslateForm.h"
#include "app/ui/Shell.h"
#include "app/ui/Widgets.h"

#include "ui_frmSalva.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>

namespace {
constexpr int kFormNumber = 12;
}

frmSalva::frmSalva(QWidget* parent) : ModalScreen(parent)
{
    BusyCursor busy;
    setObjectName("frmSalva");
    setHelpOnF1(true);
    Ui::frmSalva ui;
    ui.setupUi(this);
    scaleFont(ui.lblSalvaprogetto, 1.2);
    m_chkSaveMp3Inputs = ui.chkSaveMp3Inputs;
    connect(ui.lblSaveMp3Inputs, &ClickableLabel::clicked, m_chkSaveMp3Inputs, &QCheckBox::toggle);
    setIcons({{ui.picSalva, AppIcon::Save}, {ui.picGoBack, AppIcon::Back}});
    connect(ui.picSalva, &QToolButton::clicked, this, &frmSalva::Salva);
    connect(ui.lblSalva, &ClickableLabel::clicked, this, &frmSalva::Salva);
    connect(ui.picGoBack, &QToolButton::clicked, this, &frmSalva::Indietro);
    connect(ui.lblIndietro, &ClickableLabel::clicked, this, &frmSalva::Indietro);

    TranslateForm(this, kFormNumber);
    // This comes after TranslateForm (form number 12), so the two spaces are appended to whatever
    // title stands at that point.
    setWindowTitle(windowTitle() + "  ");
    // Salva writes the box back to SaveMp3Inputs, and Back leaves it as it was.
    m_chkSaveMp3Inputs->setChecked(SaveMp3Inputs);
}

void frmSalva::Salva()
{
    SaveMp3Inputs = m_chkSaveMp3Inputs->isChecked();
    AnnullaSalvataggio = false;
    accept();
}

void frmSalva::Indietro()
{
    AnnullaSalvataggio = true;
    reject();
}

bool confirmProjectSave(QWidget* editor)
{
    frmSalva dialog(editor);
    dialog.frmDaMostrare = editor;
    execModal(&dialog);
    // The dialog lives on the stack, so the flag is read before it goes out of scope. Only Salva
    // clears the flag.
    return !dialog.AnnullaSalvataggio;
}
