#pragma once
// The eight spot places of the schedule editor's detail panel: per place its number (lblPos), the
// spot grid row (grdDettaglio, file name, duration and folder), and the buttons to put the picked
// file there (picAggiungiSpot), take the spot out (picRimuoviSpot), move it (UpDownFile, up and
// down arrows), and listen to it (picPlay, picStop). Which buttons show depends only on the number
// of spots. MP3 files and folders dropped from the file manager onto a place are handed on with
// that place.

#include <QStringList>
#include <QWidget>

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

    // The place (0-based) of the row at `y`, in this widget's coordinates.
    int placeAt(int y) const;

signals:
    void addClicked(int place);
    void removeClicked(int place);
    void moveClicked(int place, bool up);
    void playClicked(int place);
    void stopClicked();
    // Local files and folders dropped onto `place`, in the order the file manager gave them.
    void filesDropped(int place, const QStringList& paths);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QTableView* m_grid;
    QList<QWidget*> m_rows; // lblPos of each place, which marks its row
    QList<QToolButton*> m_add;
    QList<QToolButton*> m_remove;
    QList<QWidget*> m_upDown;
    QList<QToolButton*> m_up;
    QList<QToolButton*> m_down;
    QList<QToolButton*> m_play;
    QList<QToolButton*> m_stop;
};
