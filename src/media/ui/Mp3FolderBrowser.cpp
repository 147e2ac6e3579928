#include "media/ui/Mp3FolderBrowser.h"

#include "app/Helpers.h"
#include "app/ui/Dialogs.h"
#include "app/ui/Icons.h"
#include "app/Language.h"
#include "app/Settings.h"
#include "app/ui/Widgets.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSplitter>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

Mp3FolderBrowser::Mp3FolderBrowser(QWidget* parent, const QString& headingTag) : QWidget(parent)
{
    setObjectName("Mp3FolderBrowser");
    m_heading = new QLabel("MP3 Directory", this);
    m_heading->setObjectName("lblMp3_Dir");
    setTag(m_heading, headingTag);
    QFont bold = m_heading->font();
    bold.setBold(true);
    m_heading->setFont(bold);

    m_picDisk = makeFolderPicture(this, GetString("50014"), 24, [this] { chooseFolder(); });

    m_model = new QFileSystemModel(this);
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_model->setRootPath(QDir::rootPath());
    m_tree = new QTreeView(this);
    m_tree->setObjectName("DirDirectoryMp3");
    m_tree->setModel(m_model);
    m_tree->setHeaderHidden(true);
    for (int column = 1; column < m_model->columnCount(); ++column)
        m_tree->hideColumn(column);
    m_tree->setRootIndex(m_model->index(QDir::rootPath()));

    m_files = new QListWidget(this);
    m_files->setObjectName("filMp3");
    m_files->setSelectionMode(QAbstractItemView::SingleSelection);

    auto* head = new QHBoxLayout;
    head->addWidget(m_picDisk);
    head->addWidget(m_heading, 1);
    auto* lists = new QSplitter(Qt::Vertical, this);
    lists->addWidget(m_tree);
    lists->addWidget(m_files);
    lists->setChildrenCollapsible(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(head);
    layout->addWidget(lists, 1);

    // The tree reads folders in the background: once the chosen folder's parent is read, show it.
    connect(m_model, &QFileSystemModel::directoryLoaded, this, [this] {
        if (m_tree->currentIndex().isValid())
            m_tree->scrollTo(m_tree->currentIndex());
    });
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (!m_settingFolder && current.isValid())
            setFolder(m_model->filePath(current));
    });
    connect(m_files, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item)
            emit fileClicked(item->text());
    });
}

void Mp3FolderBrowser::setFolder(const QString& folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    const bool changed = folder != m_folder;
    m_folder = folder;
    {
        m_settingFolder = true;
        const QModelIndex index = m_model->index(folder);
        for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
            m_tree->expand(parent);
        m_tree->setCurrentIndex(index);
        m_tree->scrollTo(index);
        m_settingFolder = false;
    }
    listFiles();
    if (changed)
        emit folderChanged(folder);
}

void Mp3FolderBrowser::refresh() { listFiles(); }

void Mp3FolderBrowser::listFiles()
{
    const QSignalBlocker quiet(m_files);
    m_files->clear();
    const QDir dir(m_folder);
    m_files->addItems(dir.entryList({"*.mp3"}, QDir::Files, QDir::Name | QDir::IgnoreCase));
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

void Mp3FolderBrowser::chooseFolder()
{
    const QString chosen = BrowseForFolder(window(), GetString("50014")).trimmed();
    if (chosen.isEmpty() || !QFileInfo(chosen).isDir())
        return;
    setFolder(chosen);
    rememberMp3Folder(chosen);
}


