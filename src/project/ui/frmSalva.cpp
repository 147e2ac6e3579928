#include "project/ui/frmSalva.h"

#include "app/AppState.h"
#include "app/ui/Dialogs.h"
#include "app/ui/Icons.h"
#include "app/Language.h"
#include "app/ui/TranslateForm.h"
#include "app/ui/Shell.h"
#include "app/ui/Widgets.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kFormNumber = 12;
}

frmSalva::frmSalva(QWidget* parent) : ModalScreen(parent)
{
    BusyCursor busy;
    setObjectName("frmSalva");
    setHelpOnF1(true);
    setWindowTitle("  Save");

    auto* heading = new QLabel("Save", this);
    heading->setObjectName("lblSalvaprogetto");
    setTag(heading, "0");
    QFont font = heading->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    heading->setFont(font);

    m_chkSaveMp3Inputs = new QCheckBox(this);
    m_chkSaveMp3Inputs->setObjectName("chkSaveMp3Inputs");
    auto* lblSaveMp3Inputs = makeButtonLabel(this, "lblSaveMp3Inputs", "Also save the MP3 files of the inputs", "1");
    connect(lblSaveMp3Inputs, &ClickableLabel::clicked, m_chkSaveMp3Inputs, &QCheckBox::toggle);
    auto* lblNota = new QLabel(this);
    lblNota->setObjectName("lblNota");
    setTag(lblNota, "2");
    lblNota->setWordWrap(true);

    auto* picSalva = makePictureButton(this, "picSalva", appIcon(AppIcon::Save), {}, 32);
    auto* lblSalva = makeButtonLabel(this, "lblSalva", "Save", "4");
    auto* picGoBack = makePictureButton(this, "picGoBack", appIcon(AppIcon::Back), {}, 32);
    auto* lblIndietro = makeButtonLabel(this, "lblIndietro", "Cancel", "3");
    connect(picSalva, &QToolButton::clicked, this, &frmSalva::Salva);
    connect(lblSalva, &ClickableLabel::clicked, this, &frmSalva::Salva);
    connect(picGoBack, &QToolButton::clicked, this, &frmSalva::Indietro);
    connect(lblIndietro, &ClickableLabel::clicked, this, &frmSalva::Indietro);

    auto* check = new QHBoxLayout;
    check->addWidget(m_chkSaveMp3Inputs);
    check->addWidget(lblSaveMp3Inputs, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(picGoBack);
    buttons->addWidget(lblIndietro);
    buttons->addStretch();
    buttons->addWidget(picSalva);
    buttons->addWidget(lblSalva);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(check);
    layout->addWidget(lblNota);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    TranslateForm(this, kFormNumber);
    setWindowTitle(windowTitle() + "  ");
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
    return !dialog.AnnullaSalvataggio;
}
