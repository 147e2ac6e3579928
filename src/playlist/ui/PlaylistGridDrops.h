#pragma once
// Drag and drop on the playlist grid: MP3 files and folders dragged from a file manager
// (text/uri-list) go to `addPaths`, a row dragged to another row of the grid goes to `moveRow`.

#include <QObject>
#include <QPoint>
#include <QStringList>
#include <functional>

class QMimeData;
class QTableView;

class PlaylistGridDrops : public QObject {
    Q_OBJECT
public:
    // The format of a row dragged within the grid: its 0-based row number.
    static constexpr const char* kRowFormat = "application/x-orvel-playlist-row";

    PlaylistGridDrops(QTableView* grid, std::function<void(const QStringList& paths)> addPaths,
                      std::function<void(int fromRow, int toRow)> moveRow);

    // Whether a drag carrying `mime` may be dropped on the grid.
    bool accepts(const QMimeData* mime) const;
    // Drops `mime` at `pos` of the grid's viewport; false when it carries nothing to take.
    bool drop(const QMimeData* mime, const QPoint& pos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startRowDrag(int row);

    QTableView* m_grid;
    std::function<void(const QStringList&)> m_addPaths;
    std::function<void(int, int)> m_moveRow;
    QPoint m_pressPos;
    int m_pressRow = -1;
};
