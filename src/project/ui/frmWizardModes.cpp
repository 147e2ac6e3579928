#include "project/ui/frmWizardModes.h"

#include "app/AppState.h"
#include "app/Helpers.h"
#include "app/Language.h"
#include "app/ui/TranslateForm.h"
#include "app/ui/Widgets.h"
#include "project/ui/frmRichiestaNomeForm.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString codeAfter(const QString& firstCode, int steps)
{
    return PadWithZeros(QString::number(firstCode.toInt() + steps), 7);
}

} // namespace

frmWizardMode::frmWizardMode(const QString& objectName, int formNumber, const QString& playerName,
                             const QString& optionName, const QList<OptionDefinition>& options,
                             const QList<ListDefinition>& lists, QWidget* parent)
    : WizardScreen(objectName, parent), m_playerName(playerName)
{
    BusyCursor busy;
    Project.PlayerConfig = 0;
    Project.PlayerMode = 1;
    setWindowTitle(playerName + " Player");

    for (const ListDefinition& definition : lists) {
        auto* list = new QComboBox(this);
        list->setObjectName(definition.name);
        list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        m_lists.append(list);
    }

    auto* group = new QButtonGroup(this);
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(14);
    grid->setColumnStretch(1, 1);
    int row = 0;
    for (const OptionDefinition& definition : options) {
        auto* button = new QRadioButton(definition.caption, this);
        button->setObjectName(optionName);
        setIndex(button, definition.index);
        setTag(button, definition.tag);
        group->addButton(button);
        QComboBox* list = definition.list >= 0 ? m_lists[definition.list] : nullptr;
        m_options.append({button, definition.mode, list});
        grid->addWidget(button, row, 0);
        if (list)
            grid->addWidget(list, row, 1, Qt::AlignLeft);
        ++row;
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 12);
    layout->addWidget(makeWizardHeading(this, "lblSelectType", "Select the operating mode of the " + playerName + " player", "6"));
    layout->addSpacing(12);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(makeNavigationBar("5", "4"));
    resize(560, 300);

    TranslateForm(this, formNumber);
    for (qsizetype l = 0; l < lists.size(); ++l) {
        for (int e = 0; e < lists[l].entries; ++e)
            m_lists[l]->addItem(GetString(codeAfter(lists[l].firstCode, e)), lists[l].firstMode + e);
        m_lists[l]->setCurrentIndex(0);
    }

    for (const Option& option : m_options) {
        connect(option.button, &QRadioButton::toggled, this, [this, option](bool on) {
            if (on)
                selectOption(option);
        });
        if (option.list)
            connect(option.list, &QComboBox::currentIndexChanged, this, [this, option] {
                if (!isVisible())
                    return;
                option.button->setChecked(true);
                UpdateMode();
            });
    }
    m_options.first().button->setChecked(true);
}

void frmWizardMode::selectOption(const Option& option)
{
    for (QComboBox* list : m_lists)
        list->setEnabled(list == option.list);
    UpdateMode();
}

const frmWizardMode::Option* frmWizardMode::selectedOption() const
{
    for (const Option& option : m_options)
        if (option.button->isChecked())
            return &option;
    return nullptr;
}

void frmWizardMode::UpdateMode()
{
    const Option* option = selectedOption();
    if (!option)
        return;
    Project.PlayerMode = option->list ? option->list->currentData().toInt() : option->mode;
}

QString frmWizardMode::description() const
{
    const Option* option = selectedOption();
    QString text = m_playerName + " (" + option->button->text();
    if (option->list)
        text += " " + option->list->currentText();
    return text + ")";
}

void frmWizardMode::GoOn()
{
    UpdateMode();
    BusyCursor busy;
    Project.PlayerConfigDesc = description();
    auto* naming = new frmRichiestaNomeForm;
    naming->frmDaMostrare = reopened();
    naming->NonCreareDirectory = false;
    yieldToEvents();
    handOver(ScreenRef(naming));
}

void frmWizardMode::Back()
{
    BusyCursor busy;
    yieldToEvents();
    handOver(typeChoiceScreen());
}

frmWizardReplay1::frmWizardReplay1(QWidget* parent)
    : frmWizardMode("frmWizardReplay1", 13, "Replay", "optReplay",
                    {{1, "1", "Inputs", 1, -1}, {11, "2", "Scheduled", 0, 0}, {21, "3", "Playlist", 0, 1}},
                    {{"cmbOrario", "0130007", 2, 2}, {"cmbPlaylist", "0130009", 4, 6}}, parent)
{
}

frmWizardPanel1::frmWizardPanel1(QWidget* parent)
    : frmWizardMode("frmWizardPanel1", 16, "Panel", "optPanel",
                    {{1, "1", "Inputs", 1, -1}, {2, "2", "Scheduled", 2, -1}, {21, "3", "Playlist", 0, 0}},
                    {{"cmbPlaylist", "0160007", 4, 4}}, parent)
{
}
