/*
 * Operating-mode step shared by the Replay and Panel players. A base class builds the radio
 * options and lists from two tables that each subclass constructor passes in. An option may own
 * one list: checking the option enables only that list, and a mouse press on a disabled list
 * checks its option. UpdateMode writes Project.PlayerMode from the option's fixed mode or from the
 * selected list entry's data. GoOn refreshes that value, builds Project.PlayerConfigDesc and hands
 * over to the naming screen.
 */
#include "project/ui/frmWizardModes.h"

#include "app/AppState.h"
#include "app/Helpers.h"
#include "app/Language.h"
#include "app/ui/TranslateForm.h"
#include "app/ui/Widgets.h"
#include "project/ui/frmRichiestaNomeForm.h"

#include "ui_frmWizardModes.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QRadioButton>

namespace {

QString codeAfter(const QString& firstCode, int steps)
{
    // The code's number is advanced by `steps`, then padded by PadWithZeros to seven characters;
    // for example, "0130009" with 2 steps yields 130011 before padding.
    return PadWithZeros(QString::number(firstCode.toInt() + steps), 7);
}

} // namespace

frmWizardMode::frmWizardMode(const QString& objectName, int formNumber, const QString& playerName,
                             const QString& optionName, const QList<OptionDefinition>& options,
                             const QList<ListDefinition>& lists, QWidget* parent)
    : WizardScreen(objectName, parent), m_playerName(playerName)
{
    BusyCursor busy;
    // These are defaults until the first option is checked, which sets PlayerMode again.
    Project.PlayerConfig = 0;
    Project.PlayerMode = 1;
    Ui::frmWizardMode ui;
    ui.setupUi(this);
    setObjectName(objectName);
    setWindowTitle(playerName + " Player");
    ui.lblSelectType->setText("Select the operating mode of the " + playerName + " player");
    enlargeWizardHeading(ui.lblSelectType);
    wireNavigationBar();

    // m_lists follows the order of `lists`, so both ListDefinition's position and
    // OptionDefinition::list index into it.
    for (const ListDefinition& definition : lists)
        m_lists.append(findChild<QComboBox*>(definition.name));
    // A list the player does not define is removed from the form; the Panel table names only
    // cmbPlaylist, so cmbOrario is deleted.
    for (QComboBox* list : {ui.cmbOrario, ui.cmbPlaylist})
        if (!m_lists.contains(list))
            delete list; // the player has no such list
    auto* group = new QButtonGroup(this);
    QRadioButton* const rows[] = {ui.optInputs, ui.optScheduled, ui.optPlaylist};
    for (qsizetype row = 0; row < options.size(); ++row) {
        const OptionDefinition& definition = options[row];
        // Options fill the form's three buttons in order, so a table may hold at most three rows.
        QRadioButton* button = rows[row];
        button->setObjectName(optionName);
        setIndex(button, definition.index);
        group->addButton(button);
        // For Replay, Scheduled owns list 0 (cmbOrario) and Playlist owns list 1 (cmbPlaylist),
        // while Inputs owns none.
        QComboBox* list = definition.list >= 0 ? m_lists[definition.list] : nullptr;
        if (list)
            list->installEventFilter(this);
        m_options.append({button, definition.mode, list});
    }

    TranslateForm(this, formNumber);
    for (qsizetype l = 0; l < lists.size(); ++l) {
        // Entry e shows the text for codeAfter(firstCode, e) and carries mode firstMode + e, so
        // Replay's cmbPlaylist holds modes 4 to 9 and Panel's holds 4 to 7.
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
                // Changes while the screen is hidden are ignored. UpdateMode is called directly
                // because the option may already be checked, in which case toggled does not fire.
                if (!isVisible())
                    return;
                option.button->setChecked(true);
                UpdateMode();
            });
    }
    // In both tables the first option has mode 1 and no list, so this disables every list and sets
    // PlayerMode to 1.
    m_options.first().button->setChecked(true);
}

bool frmWizardMode::eventFilter(QObject* watched, QEvent* event)
{
    // A list stays disabled until its option is chosen; a click on it chooses the option, and the
    // list, now enabled, takes the click and opens.
    if (event->type() == QEvent::MouseButtonPress)
        for (const Option& option : m_options)
            if (watched == option.list && !option.list->isEnabled())
                option.button->setChecked(true);
    // The press is always passed on, so the list that was just enabled receives it.
    return WizardScreen::eventFilter(watched, event);
}

void frmWizardMode::selectOption(const Option& option)
{
    // An option without a list disables every list.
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
    // For example, Replay's Playlist option with its third entry selected gives 4 + 2 = 6.
    Project.PlayerMode = option->list ? option->list->currentData().toInt() : option->mode;
}

QString frmWizardMode::description() const
{
    const Option* option = selectedOption();
    // The result reads like "Replay (<option text> <entry text>)".
    QString text = m_playerName + " (" + option->button->text();
    if (option->list)
        text += " " + option->list->currentText();
    return text + ")";
}

void frmWizardMode::GoOn()
{
    // PlayerMode is brought up to date with the controls before the description is taken.
    UpdateMode();
    BusyCursor busy;
    Project.PlayerConfigDesc = description();
    auto* naming = new frmRichiestaNomeForm;
    // The naming screen's Back gets a fresh copy of this screen from the subclass.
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
    : frmWizardMode("frmWizardReplay1", 13, "Replay", "optReplay", {{1, 1, -1}, {11, 0, 0}, {21, 0, 1}},
                    {{"cmbOrario", "0130007", 2, 2}, {"cmbPlaylist", "0130009", 4, 6}}, parent)
{
}

frmWizardPanel1::frmWizardPanel1(QWidget* parent)
    : frmWizardMode("frmWizardPanel1", 16, "Panel", "optPanel", {{1, 1, -1}, {2, 2, -1}, {21, 0, 0}},
                    {{"cmbPlaylist", "0160007", 4, 4}}, parent)
{
}
