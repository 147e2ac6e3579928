#pragma once
// The eight spot places of the schedule editor's detail panel: per place its number (lblPos), the
// spot grid row (grdDettaglio, file name and folder), and the buttons to put the picked file there
// (picAggiungiSpot), take the spot out (picRimuoviSpot), move it (UpDownFile, up and down arrows),
// and listen to it (picPlay, picStop). Which buttons show depends only on the number of spots.

#include "app/ui/Icons.h"

#include <QWidget>

class QAbstractButton;
class QTableView;
class QToolButton;

class SpotPlaces : public QWidget {
    Q_OBJECT
public:
    explicit SpotPlaces(QWidget* parent = nullptr);

    QTableView* grid() const { return m_grid; }
    QToolButton* playButton(int place) const { return m_play[place]; }

    // Shows the buttons for `spots` filled places: every filled place offers add (replace),
    // remove, play and the arrows (no up on the first place, no down on the last filled one;
    // none with a single spot), stop only with the built-in player; the first empty place offers add.
    void UpdateSpotControls(int spots, bool builtInPlayer);

signals:
    void addClicked(int place);
    void removeClicked(int place);
    void moveClicked(int place, bool up);
    void playClicked(int place);
    void stopClicked();

private:
    QToolButton* placeButton(const QString& name, int place, AppIcon icon, const QString& toolTip);

    QTableView* m_grid;
    QList<QToolButton*> m_add;
    QList<QToolButton*> m_remove;
    QList<QWidget*> m_upDown;
    QList<QToolButton*> m_up;
    QList<QToolButton*> m_down;
    QList<QToolButton*> m_play;
    QList<QToolButton*> m_stop;
};
