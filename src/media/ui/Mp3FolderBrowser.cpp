#include "media/ui/Mp3FolderBrowser.h"

#include "app/Helpers.h"
#include "app/Language.h"
#include "app/Settings.h"
#include "app/ui/Dialogs.h"
#include "app/ui/Icons.h"
#include "app/ui/Widgets.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

Mp3FolderBrowser::Mp3FolderBrowser(QWidget* parent, const QString& pathLabelName) : QWidget(parent)
{
    setObjectName("Mp3FolderBrowser");
    m_picDisk = makeFolderPicture(this, GetString("50014"), 24, [this] { chooseFolder(); });
    m_path = new QLabel(this);
    m_path->setObjectName(pathLabelName);
    m_path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_path->setMinimumWidth(120);

    m_folders = new QListWidget(this);
    m_folders->setObjectName("DirDirectoryMp3");
    m_files = new QListWidget(this);
    m_files->setObjectName("filMp3");
    m_files->setSelectionMode(QAbstractItemView::SingleSelection);

    auto* head = new QHBoxLayout;
    head->addWidget(m_picDisk);
    head->addWidget(m_path, 1);
    auto* lists = new QSplitter(Qt::Vertical, this);
    lists->addWidget(m_folders);
    lists->addWidget(m_files);
    lists->setStretchFactor(0, 2);
    lists->setStretchFactor(1, 3);
    lists->setChildrenCollapsible(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(head);
    layout->addWidget(lists, 1);

    connect(m_folders, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        goTo(QDir::cleanPath(QDir(m_folder).absoluteFilePath(item->data(Qt::UserRole).toString())));
    });
    connect(m_files, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item)
            emit fileClicked(item->text());
    });
}

void Mp3FolderBrowser::setFolder(const QString& folder)
{
    if (!folder.trimmed().isEmpty() && QFileInfo(folder).isDir()) {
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
    if (folder.trimmed().isEmpty() || !QFileInfo(folder).isDir())
        return;
    setFolder(folder);
    rememberMp3Folder(folder);
}

QString chooseMp3Folder(QWidget* owner)
{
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
    if (!dir.isRoot()) {
        auto* up = new QListWidgetItem(appIcon(AppIcon::Up), "..", m_folders);
        up->setData(Qt::UserRole, "..");
    }
    for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto* item = new QListWidgetItem(appIcon(AppIcon::Folder), sub, m_folders);
        item->setData(Qt::UserRole, sub);
    }
    const QSignalBlocker quiet(m_files);
    m_files->clear();
    m_files->addItems(mp3FilesIn(m_folder));
}

QString Mp3FolderBrowser::selectedFile() const
{
    const QListWidgetItem* item = m_files->currentItem();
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
    if (!chosen.isEmpty())
        setFolder(chosen);
}
