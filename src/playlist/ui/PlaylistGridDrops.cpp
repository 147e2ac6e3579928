/*
 * Makes the playlist grid a drag source and a drop target through an event filter on its viewport.
 * A left-button press records the row under the cursor; moving past the start distance starts a
 * QDrag that carries that row number in kRowFormat. Every drop, from this grid or from outside,
 * reaches drop(), which checks the row format first and passes it to moveRow; otherwise it passes
 * local file paths to addPaths.
 */
#include "playlist/ui/PlaylistGridDrops.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTableView>
#include <QUrl>

#include <utility>

namespace {

QStringList localPaths(const QMimeData* mime)
{
    QStringList paths;
    // Only local files count, so a drag carrying only remote URLs is refused.
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    return paths;
}

} // namespace

PlaylistGridDrops::PlaylistGridDrops(QTableView* grid, std::function<void(const QStringList&)> addPaths,
                                     std::function<void(int, int)> moveRow)
    : QObject(grid), m_grid(grid), m_addPaths(std::move(addPaths)), m_moveRow(std::move(moveRow))
{
    setObjectName("PlaylistGridDrops");
    m_grid->setAcceptDrops(true);
    // An item view gets its drag events on the viewport, so the filter and the drop flag both sit
    // there.
    m_grid->viewport()->setAcceptDrops(true);
    m_grid->viewport()->installEventFilter(this);
}

bool PlaylistGridDrops::accepts(const QMimeData* mime) const
{
    return mime && (mime->hasFormat(kRowFormat) || !localPaths(mime).isEmpty());
}

bool PlaylistGridDrops::drop(const QMimeData* mime, const QPoint& pos)
{
    if (!accepts(mime))
        return false;
    if (mime->hasFormat(kRowFormat)) {
        bool ok = false;
        const int from = mime->data(kRowFormat).toInt(&ok);
        const int rows = m_grid->model() ? m_grid->model()->rowCount() : 0;
        // A drop below the last row gives -1 and moves the entry to the end: with 5 rows the
        // target is row 4.
        const int at = m_grid->indexAt(pos).row();
        // The row number from the drag is checked against the rows the grid holds now.
        if (!ok || from < 0 || from >= rows)
            return false;
        m_moveRow(from, at < 0 ? rows - 1 : at);
        return true;
    }
    m_addPaths(localPaths(mime));
    return true;
}

void PlaylistGridDrops::startRowDrag(int row)
{
    auto* mime = new QMimeData;
    mime->setData(kRowFormat, QByteArray::number(row));
    auto* drag = new QDrag(m_grid);
    drag->setMimeData(mime);
    // exec blocks until the drag ends. The QDrag takes the mime data, and the drag itself is
    // parented to the grid.
    drag->exec(Qt::MoveAction);
}

bool PlaylistGridDrops::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* press = static_cast<QMouseEvent*>(event);
        m_pressPos = press->position().toPoint();
        // Only a left-button press arms a drag; any other press disarms it.
        m_pressRow = press->button() == Qt::LeftButton ? m_grid->indexAt(m_pressPos).row() : -1;
        break;
    }
    case QEvent::MouseMove: {
        const auto* move = static_cast<QMouseEvent*>(event);
        if (m_pressRow >= 0 && (move->buttons() & Qt::LeftButton)
            && (move->position().toPoint() - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
            // Disarms first, so one press starts at most one drag. Returning true keeps the view
            // from handling that move itself.
            const int row = std::exchange(m_pressRow, -1);
            startRowDrag(row);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        m_pressRow = -1;
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (accepts(drag->mimeData()))
            drag->acceptProposedAction();
        else
            drag->ignore();
        // Drag events are always consumed here, so the view's own drag handling never runs.
        return true;
    }
    case QEvent::Drop: {
        auto* dropEvent = static_cast<QDropEvent*>(event);
        if (drop(dropEvent->mimeData(), dropEvent->position().toPoint()))
            dropEvent->acceptProposedAction();
        else
            dropEvent->ignore();
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
