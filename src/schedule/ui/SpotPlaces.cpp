/*
 * Builds the spot-place panel from its form. For each place it finds the row label and buttons by
 * name with the place index as suffix, and turns their clicks into signals that carry the place.
 * Which buttons are visible follows ScheduleSession::placeActions for the current number of spots.
 * Local files dropped on the panel are matched to a place through the row labels' geometry and
 * handed on.
 */
#include "schedule/ui/SpotPlaces.h"

#include "app/Language.h"
#include "app/ui/Icons.h"
#include "app/ui/Widgets.h"
#include "schedule/ScheduleSession.h"

#include "ui_SpotPlaces.h"

#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QTableView>
#include <QToolButton>
#include <QUrl>

namespace {

constexpr int kRowHeight = 30;
constexpr int kHeaderHeight = 24;

void keepPlaceWhenHidden(QWidget* widget)
{
    QSizePolicy policy = widget->sizePolicy();
    // Hidden buttons keep their space, so the visible ones do not shift sideways from place to
    // place.
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

// The local files and folders of a drag from the file manager; empty when it carries none.
QStringList localPaths(const QMimeData* data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    return paths;
}

} // namespace

SpotPlaces::SpotPlaces(QWidget* parent) : QWidget(parent)
{
    Ui::SpotPlaces ui;
    ui.setupUi(this);
    m_grid = ui.grdDettaglio;
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_grid->horizontalHeader()->setFixedHeight(kHeaderHeight);
    m_grid->horizontalHeader()->setDefaultSectionSize(220);
    // The grid's height fits the header plus one fixed-height row per place. The first row of the
    // places layout is given the header's height.
    m_grid->setFixedHeight(kHeaderHeight + kSpotPlaces * kRowHeight);
    ui.places->setRowMinimumHeight(0, kHeaderHeight);

    for (int place = 0; place < kSpotPlaces; ++place) {
        // Widgets of each place are found by name plus the suffix "_0", "_1" and so on.
        const QString index = "_" + QString::number(place);
        const auto button = [&](const QString& name) { return findChild<QToolButton*>(name + index); };
        m_rows << findChild<QLabel*>("lblPos" + index);
        m_add << button("picAggiungiSpot");
        m_remove << button("picRimuoviSpot");
        m_upDown << findChild<QWidget*>("UpDownFile" + index);
        m_up << button("up");
        m_down << button("down");
        m_play << button("picPlay");
        m_stop << button("picStop");
        // The arrows have the same names in every place.
        m_up[place]->setObjectName("up");
        m_down[place]->setObjectName("down");

        setIcons({{m_add[place], AppIcon::Add}, {m_remove[place], AppIcon::Remove}, {m_up[place], AppIcon::Up},
                  {m_down[place], AppIcon::Down}, {m_play[place], AppIcon::PlayOff}, {m_stop[place], AppIcon::Stop}});
        m_add[place]->setToolTip(GetString("0140027"));
        m_remove[place]->setToolTip(GetString("0140028"));
        m_play[place]->setToolTip(GetString("0140016"));
        for (QWidget* widget : std::initializer_list<QWidget*>{m_add[place], m_remove[place], m_upDown[place],
                                                              m_up[place], m_down[place], m_play[place], m_stop[place]})
            keepPlaceWhenHidden(widget);

        // place is captured by value, so each button reports its own place.
        connect(m_add[place], &QToolButton::clicked, this, [this, place] { emit addClicked(place); });
        connect(m_remove[place], &QToolButton::clicked, this, [this, place] { emit removeClicked(place); });
        connect(m_up[place], &QToolButton::clicked, this, [this, place] { emit moveClicked(place, true); });
        connect(m_down[place], &QToolButton::clicked, this, [this, place] { emit moveClicked(place, false); });
        connect(m_play[place], &QToolButton::clicked, this, [this, place] { emit playClicked(place); });
        // Stop carries no place; it stops whatever is playing.
        connect(m_stop[place], &QToolButton::clicked, this, &SpotPlaces::stopClicked);
    }
    setAcceptDrops(true);
    // Starts as an empty segment: only place 0 shows add.
    UpdateSpotControls(0, true);
}

void SpotPlaces::UpdateSpotControls(int spots, bool builtInPlayer)
{
    for (int place = 0; place < kSpotPlaces; ++place) {
        const SpotPlaceActions actions = ScheduleSession::placeActions(place, spots);
        m_play[place]->setVisible(actions.play);
        m_add[place]->setVisible(actions.put);
        m_remove[place]->setVisible(actions.remove);
        // Stop shows only where play does, and only with the built-in player.
        m_stop[place]->setVisible(actions.play && builtInPlayer);
        m_up[place]->setVisible(actions.moveUp);
        m_down[place]->setVisible(actions.moveDown);
        // The arrow container hides when neither arrow applies.
        m_upDown[place]->setVisible(actions.moveUp || actions.moveDown);
    }
}

int SpotPlaces::placeAt(int y) const
{
    for (int place = 0; place < kSpotPlaces; ++place)
        if (y < m_rows[place]->geometry().bottom() + 1)
            return place;
    return kSpotPlaces - 1;
}

void SpotPlaces::dragEnterEvent(QDragEnterEvent* event)
{
    // Without a local file the drag is not accepted, so no drop follows.
    if (localPaths(event->mimeData()).isEmpty())
        return;
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void SpotPlaces::dragMoveEvent(QDragMoveEvent* event)
{
    // Qt sends move events only after the enter event was accepted, so every move reaching here
    // carries local files.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void SpotPlaces::dropEvent(QDropEvent* event)
{
    const QStringList paths = localPaths(event->mimeData());
    if (paths.isEmpty())
        return;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The drop position is mapped to a place by its y coordinate.
    emit filesDropped(placeAt(event->position().toPoint().y()), paths);
}
