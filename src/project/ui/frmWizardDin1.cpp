/*
 * Second wizard step for a Din player: four radio options pick the configuration, stored as
 * Project.PlayerConfig 1 to 4. Each option is shown as a bare indicator next to a clickable label
 * that checks it. After translation, the label's text becomes the option's accessible name. GoOn
 * opens the naming screen with a fresh copy of this step as its Back target, and Back returns to
 * the type choice.
 */
#include "project/ui/frmWizardDin1.h"

#include "app/AppState.h"
#include "app/Language.h"
#include "app/ui/TranslateForm.h"
#include "app/ui/Widgets.h"
#include "project/ui/frmRichiestaNomeForm.h"

#include "ui_frmWizardDin1.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QStyle>

namespace {
constexpr int kFormNumber = 10;
}

frmWizardDin1::frmWizardDin1(QWidget* parent) : WizardScreen("frmWizardDin1", parent)
{
    BusyCursor busy;
    // This matches the first option, which is checked at the end of the constructor.
    Project.PlayerConfig = 1;
    Ui::frmWizardDin1 ui;
    ui.setupUi(this);
    enlargeWizardHeading(ui.lblSelectType);
    wireNavigationBar();

    auto* group = new QButtonGroup(this);
    // The option shows only its round indicator: the label beside it carries the text.
    const int indicatorWidth = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) + 6;
    const std::pair<QRadioButton*, ClickableLabel*> rows[] = {
        {ui.optDinPlayer_0, ui.lblOpt_0}, {ui.optDinPlayer_1, ui.lblOpt_1},
        {ui.optDinPlayer_2, ui.lblOpt_2}, {ui.optDinPlayer_3, ui.lblOpt_3},
    };
    for (int i = 0; i < 4; ++i) {
        auto [option, label] = rows[i];
        option->setFixedWidth(indicatorWidth);
        group->addButton(option, i);
        connect(label, &ClickableLabel::clicked, option, [option] { option->setChecked(true); });
        // Option i stores i + 1; for example, optDinPlayer_2 gives PlayerConfig 3. Only the button
        // turning on writes; the one turning off is ignored.
        connect(option, &QRadioButton::toggled, this, [i](bool on) {
            if (on)
                Project.PlayerConfig = i + 1;
        });
        m_optDinPlayer.append(option);
    }

    TranslateForm(this, kFormNumber);
    // The label beside an option shows its text; the option's own caption is only its name.
    for (int i = 0; i < 4; ++i) {
        // This runs after TranslateForm, so the accessible name takes the translated label text.
        rows[i].first->setAccessibleName(rows[i].second->text());
        rows[i].first->setText({});
    }
    // Its toggled handler sets PlayerConfig to 1 as well.
    m_optDinPlayer[0]->setChecked(true);
}

void frmWizardDin1::GoOn()
{
    BusyCursor busy;
    auto* naming = new frmRichiestaNomeForm;
    naming->frmDaMostrare = freshWizardStep<frmWizardDin1>();
    naming->NonCreareDirectory = false;
    yieldToEvents();
    handOver(ScreenRef(naming));
}

void frmWizardDin1::Back()
{
    BusyCursor busy;
    yieldToEvents();
    handOver(typeChoiceScreen());
}
