/*
 * Fills the folder and file lists from m_folder, attaching to each file the playing time that
 * DurationCache gives; DurationDelegate draws that time. Navigation has two routes. Activating a
 * folder item leads to goTo, which calls setFolder and remembers the folder; setFolder then calls
 * listFolder. The folder picture leads to chooseFolder, which calls chooseMp3Folder (this
 * remembers the folder) and then setFolder. A change of current file emits fileClicked with the
 * bare file name, except while listFolder refills the list, because its signals are blocked then.
 */
#include "media/ui/Mp3FolderBrowser.h"

#include "app/Helpers.h"
#include "app/Language.h"
#include "app/Settings.h"
#include "app/ui/Dialogs.h"
#include "app/ui/Icons.h"
#include "app/ui/Widgets.h"
#include "media/DurationCache.h"

#include "ui_Mp3FolderBrowser.h"

#include <QDir>
#include <QFileInfo>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QSignalBlocker>
#include <QSplitter>
#include <QToolButton>

namespace {

// Paints a file's playing time at the right of its row, the name shortened to leave room for it.
class DurationDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QString duration = index.data(Mp3FolderBrowser::kDurationRole).toString();
        QStyleOptionViewItem item(option);
        initStyleOption(&item, index);
        // Worked example: a 200 px row and a 40 px duration give room 48. The name is then elided
        // to 200 - 48 - 8 = 144 px.
        const int room = duration.isEmpty() ? 0 : item.fontMetrics.horizontalAdvance(duration) + 2 * kMargin;
        item.text = item.fontMetrics.elidedText(item.text, Qt::ElideRight, item.rect.width() - room - 2 * kMargin);
        const QStyle* style = item.widget ? item.widget->style() : QApplication::style();
        // The style draws the row first, with the elided name. The duration is painted on top of
        // it.
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
        if (duration.isEmpty())
            return;
        painter->save();
        const bool selected = item.state & QStyle::State_Selected;
        // The pen follows the selection state, so the time stays readable on the highlight.
        painter->setPen(item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(item.rect.adjusted(0, 0, -kMargin, 0), Qt::AlignRight | Qt::AlignVCenter, duration);
        painter->restore();
    }

private:
    static constexpr int kMargin = 4;
};

} // namespace

Mp3FolderBrowser::Mp3FolderBrowser(QWidget* parent) : QWidget(parent)
{
    Ui::Mp3FolderBrowser ui;
    ui.setupUi(this);
    m_picDisk = ui.picDisk;
    m_path = ui.lblPath;
    m_folders = ui.DirDirectoryMp3;
    m_files = ui.filMp3;
    m_picDisk->setToolTip(GetString("50014"));
    setUpFolderPicture(m_picDisk, this, [this] { chooseFolder(); });
    ui.lists->setStretchFactor(0, 2);
    ui.lists->setStretchFactor(1, 3);
    m_files->setItemDelegate(new DurationDelegate(m_files));

    connect(m_folders, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        // UserRole holds ".." or the subfolder's name. cleanPath resolves "..", so "/music/rock"
        // with ".." gives "/music".
        goTo(QDir::cleanPath(QDir(m_folder).absoluteFilePath(item->data(Qt::UserRole).toString())));
    });
    connect(m_files, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        // The item can be null, for instance when the list is cleared.
        if (item)
            emit fileClicked(item->text());
    });
}

Mp3FolderBrowser::Mp3FolderBrowser(QWidget* parent, const QString& pathLabelName) : Mp3FolderBrowser(parent)
{
    setPathLabelName(pathLabelName);
}

void Mp3FolderBrowser::setPathLabelName(const QString& name) { m_path->setObjectName(name); }

void Mp3FolderBrowser::setFolder(const QString& folder)
{
    if (!folder.trimmed().isEmpty() && QFileInfo(folder).isDir()) {
        // Folders are compared as text, so "/a" and "/a/" count as a change. The folder is listed
        // again even when unchanged.
        const bool changed = folder != m_folder;
        m_folder = folder;
        listFolder();
        if (changed)
            emit folderChanged(folder);
    } else if (m_folder.isEmpty()) {
        setFolder(QDir::homePath());
    }
}

void Mp3FolderBrowser::goTo(const QString& folder)
{
    // The check is repeated here so that a folder that is not a directory is never remembered.
    // setFolder alone would fall back to the home folder.
    if (folder.trimmed().isEmpty() || !QFileInfo(folder).isDir())
        return;
    setFolder(folder);
    rememberMp3Folder(folder);
}

QString chooseMp3Folder(QWidget* owner)
{
    // The dialog is parented to the owner's window, and the answer is trimmed before it is
    // checked.
    const QString chosen = BrowseForFolder(owner ? owner->window() : nullptr, GetString("50014")).trimmed();
    if (chosen.isEmpty() || !QFileInfo(chosen).isDir())
        return {};
    rememberMp3Folder(chosen);
    return chosen;
}

void Mp3FolderBrowser::refresh() { listFolder(); }

void Mp3FolderBrowser::listFolder()
{
    const QDir dir(m_folder);
    m_path->setText(QDir::toNativeSeparators(m_folder));
    m_path->setToolTip(m_path->text());
    m_folders->clear();
    // A root folder gets no ".." item.
    if (!dir.isRoot()) {
        auto* up = new QListWidgetItem(appIcon(AppIcon::Up), "..", m_folders);
        up->setData(Qt::UserRole, "..");
    }
    for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto* item = new QListWidgetItem(appIcon(AppIcon::Folder), sub, m_folders);
        item->setData(Qt::UserRole, sub);
    }
    // Clearing and refilling would otherwise emit currentItemChanged, and with it fileClicked. The
    // blocker lasts until the function returns.
    const QSignalBlocker quiet(m_files);
    m_files->clear();
    const QStringList names = mp3FilesIn(m_folder);
    m_files->addItems(names);
    QStringList paths;
    for (const QString& name : names)
        paths << AddBackslash(m_folder) + name;
    const QList<Duration> durations = DurationCache::shared().durations(paths);
    // Durations are taken by index, in the order of paths, which matches the order of the list
    // items.
    for (int i = 0; i < m_files->count(); ++i)
        m_files->item(i)->setData(kDurationRole, durationText(durations[i]));
}

QString Mp3FolderBrowser::selectedFile() const
{
    const QListWidgetItem* item = m_files->currentItem();
    // The current item can exist without being selected; that gives an empty name.
    return item && item->isSelected() ? item->text() : QString();
}

QString Mp3FolderBrowser::selectedPath() const
{
    const QString name = selectedFile();
    return name.isEmpty() ? QString() : AddBackslash(m_folder) + name;
}

bool Mp3FolderBrowser::selectFile(const QString& name)
{
    const QList<QListWidgetItem*> found = m_files->findItems(name, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    // This goes through currentItemChanged, so fileClicked is emitted, unlike during listFolder.
    m_files->setCurrentItem(found.first());
    return true;
}

QStringList Mp3FolderBrowser::files() const
{
    QStringList names;
    for (int i = 0; i < m_files->count(); ++i)
        names << m_files->item(i)->text();
    return names;
}

void Mp3FolderBrowser::chooseFolder()
{
    const QString chosen = chooseMp3Folder(this);
    // chooseMp3Folder has already remembered the folder, and setFolder lists it.
    if (!chosen.isEmpty())
        setFolder(chosen);
}
