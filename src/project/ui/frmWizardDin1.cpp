#include "project/ui/frmWizardDin1.h"

#include "app/AppState.h"
#include "app/Language.h"
#include "app/ui/TranslateForm.h"
#include "app/ui/Widgets.h"
#include "project/ui/frmRichiestaNomeForm.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
constexpr int kFormNumber = 10;

struct DinOption {
    const char* optionTag;
    const char* labelTag;
    const char* caption;
    bool offered; // configurations 2 and 4 exist but are not offered
};

// Option i stands for configuration i + 1.
const DinOption kOptions[] = {
    {"", "8", "Configuration 1: inputs IN1-IN6 and playlist", true},
    {"2", "2", "Configuration 2", false},
    {"3", "9", "Configuration 3: RS-485 line and playlist", true},
    {"4", "4", "Configuration 4", false},
};
}

frmWizardDin1::frmWizardDin1(QWidget* parent) : WizardScreen("frmWizardDin1", parent)
{
    BusyCursor busy;
    Project.PlayerConfig = 1;
    setWindowTitle("Din Player");

    auto* group = new QButtonGroup(this);
    auto* options = new QGridLayout;
    options->setColumnStretch(1, 1);
    // The option shows only its round indicator: the label beside it carries the text.
    const int indicatorWidth = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) + 6;
    for (int i = 0; i < 4; ++i) {
        const DinOption& o = kOptions[i];
        auto* option = new QRadioButton(this);
        option->setObjectName("optDinPlayer");
        setIndex(option, i);
        setTag(option, o.optionTag);
        option->setFixedWidth(indicatorWidth);
        auto* label = makeButtonLabel(this, "lblOpt", o.caption, o.labelTag);
        setIndex(label, i);
        label->setWordWrap(true);
        option->setVisible(o.offered);
        label->setVisible(o.offered);
        group->addButton(option, i);
        options->addWidget(option, i, 0);
        options->addWidget(label, i, 1);
        connect(label, &ClickableLabel::clicked, option, [option] { option->setChecked(true); });
        connect(option, &QRadioButton::toggled, this, [i](bool on) {
            if (on)
                Project.PlayerConfig = i + 1;
        });
        m_optDinPlayer.append(option);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 12);
    layout->addWidget(makeWizardHeading(this, "lblSelectType", "Select the configuration of the Din player", "7"));
    layout->addSpacing(12);
    layout->addLayout(options);
    layout->addStretch();
    layout->addLayout(makeNavigationBar("6", "5"));
    resize(520, 300);

    TranslateForm(this, kFormNumber);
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
