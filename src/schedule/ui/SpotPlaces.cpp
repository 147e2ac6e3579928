#include "schedule/ui/SpotPlaces.h"

#include "app/ui/Icons.h"
#include "app/Language.h"
#include "app/ui/Widgets.h"
#include "schedule/ScheduleSession.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QToolButton>

namespace {

constexpr int kRowHeight = 30;
constexpr int kHeaderHeight = 24;
constexpr int kButtonIcon = 18;

void keepPlaceWhenHidden(QWidget* widget)
{
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

} // namespace

SpotPlaces::SpotPlaces(QWidget* parent) : QWidget(parent)
{
    setObjectName("SpotPlaces");
    m_grid = new QTableView(this);
    m_grid->setObjectName("grdDettaglio");
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setWordWrap(false);
    m_grid->setTextElideMode(Qt::ElideMiddle);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_grid->horizontalHeader()->setFixedHeight(kHeaderHeight);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->horizontalHeader()->setDefaultSectionSize(220);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setFrameShape(QFrame::NoFrame);
    m_grid->setFixedHeight(kHeaderHeight + kSpotPlaces * kRowHeight);
    m_grid->setMinimumWidth(260);
    m_grid->setFocusPolicy(Qt::StrongFocus);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setVerticalSpacing(0);
    layout->setHorizontalSpacing(2);
    layout->setRowMinimumHeight(0, kHeaderHeight);
    layout->addWidget(m_grid, 0, 1, kSpotPlaces + 1, 1);
    for (int place = 0; place < kSpotPlaces; ++place) {
        const int row = place + 1;
        auto* lblPos = new QLabel(QString::number(place + 1), this);
        lblPos->setObjectName("lblPos");
        setIndex(lblPos, place);
        lblPos->setFixedHeight(kRowHeight);
        lblPos->setAlignment(Qt::AlignCenter);
        lblPos->setMinimumWidth(20);
        layout->addWidget(lblPos, row, 0);

        m_add << placeButton("picAggiungiSpot", place, AppIcon::Add, GetString("0140027"));
        m_remove << placeButton("picRimuoviSpot", place, AppIcon::Remove, GetString("0140028"));
        auto* upDown = new QWidget(this);
        upDown->setObjectName("UpDownFile");
        setIndex(upDown, place);
        auto* arrows = new QHBoxLayout(upDown);
        arrows->setContentsMargins(0, 0, 0, 0);
        arrows->setSpacing(0);
        auto* up = makePictureButton(upDown, "up", appIcon(AppIcon::Up), {}, kButtonIcon);
        auto* down = makePictureButton(upDown, "down", appIcon(AppIcon::Down), {}, kButtonIcon);
        for (QToolButton* arrow : {up, down}) {
            keepPlaceWhenHidden(arrow);
            arrows->addWidget(arrow);
        }
        keepPlaceWhenHidden(upDown);
        m_upDown << upDown;
        m_up << up;
        m_down << down;
        m_play << placeButton("picPlay", place, AppIcon::PlayOff, GetString("0140016"));
        m_stop << placeButton("picStop", place, AppIcon::Stop, {});

        int column = 2;
        for (QWidget* widget : std::initializer_list<QWidget*>{m_add[place], m_remove[place], upDown, m_play[place], m_stop[place]})
            layout->addWidget(widget, row, column++);
        connect(m_add[place], &QToolButton::clicked, this, [this, place] { emit addClicked(place); });
        connect(m_remove[place], &QToolButton::clicked, this, [this, place] { emit removeClicked(place); });
        connect(up, &QToolButton::clicked, this, [this, place] { emit moveClicked(place, true); });
        connect(down, &QToolButton::clicked, this, [this, place] { emit moveClicked(place, false); });
        connect(m_play[place], &QToolButton::clicked, this, [this, place] { emit playClicked(place); });
        connect(m_stop[place], &QToolButton::clicked, this, &SpotPlaces::stopClicked);
    }
    layout->setColumnStretch(1, 1);
    UpdateSpotControls(0, true);
}

QToolButton* SpotPlaces::placeButton(const QString& name, int place, AppIcon icon, const QString& toolTip)
{
    auto* button = makePictureButton(this, name, appIcon(icon), toolTip, kButtonIcon);
    setIndex(button, place);
    button->setFixedHeight(kRowHeight);
    keepPlaceWhenHidden(button);
    return button;
}

void SpotPlaces::UpdateSpotControls(int spots, bool builtInPlayer)
{
    for (int place = 0; place < kSpotPlaces; ++place) {
        const SpotPlaceActions actions = ScheduleSession::placeActions(place, spots);
        m_play[place]->setVisible(actions.play);
        m_add[place]->setVisible(actions.put);
        m_remove[place]->setVisible(actions.remove);
        m_stop[place]->setVisible(actions.play && builtInPlayer);
        m_up[place]->setVisible(actions.moveUp);
        m_down[place]->setVisible(actions.moveDown);
        m_upDown[place]->setVisible(actions.moveUp || actions.moveDown);
    }
}
