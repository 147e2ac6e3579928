#include "card/ui/frmCopiaFile.h"

#include "app/AppState.h"
#include "app/ui/Dialogs.h"
#include "app/Helpers.h"
#include "app/ui/Icons.h"
#include "app/Language.h"
#include "app/Settings.h"
#include "app/ui/Shell.h"
#include "app/ui/Widgets.h"
#include "card/DiskSpace.h"
#include "card/ManualCopy.h"
#include "media/ui/FileInfoPanel.h"
#include "media/ui/PreviewChannel.h"

#include "ui_frmCopiaFile.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>

namespace {
constexpr int kFormNumber = 18;
const QColor kOrange(255, 128, 0);
} // namespace

frmCopiaFile::frmCopiaFile(QWidget* parent) : Screen("frmCopiaFile", parent)
{
    BusyCursor busy;
    Ui::frmCopiaFile ui;
    ui.setupUi(this);
    m_picDisk = ui.picDisk;
    m_lblFolder = ui.lblDirectoryMp3;
    m_DirDirectoryMp3 = ui.DirDirectoryMp3;
    m_filMp3 = ui.filMp3;
    m_filMemoryCard = ui.filMemoryCard;
    m_lblSpazioLibero = ui.lblSpazioLibero;
    m_cmdAggiungiFile = ui.cmdAggiungiFile;
    m_cmdPlayFileSx = ui.cmdPlayFileSx;
    setUpFolderPicture(m_picDisk, this, [this] { PickFolder(); });
    setIcons({{m_cmdPlayFileSx, AppIcon::Play}, {ui.cmdStopFileSx, AppIcon::Stop}, {m_cmdAggiungiFile, AppIcon::Forward},
              {ui.cmdAggiungiTuttiFiles, AppIcon::Add}, {ui.cmdRimuoviFile, AppIcon::Remove},
              {ui.cmdRimuoviTuttiFile, AppIcon::Erase}, {ui.picSi, AppIcon::Yes}, {ui.picHelp, AppIcon::Help}});

    // The file information panel, with the preview buttons in its footer.
    m_fileInfo = new FileInfoPanel(FileInfoScreen::CopiaFile, this, "shafraFileInfo", "6", "5");
    ui.fileInfoSlot->addWidget(m_fileInfo);
    m_fileInfo->footer()->addWidget(m_cmdPlayFileSx);
    m_fileInfo->footer()->addWidget(ui.cmdStopFileSx);
    m_fileInfo->footer()->addStretch();

    m_cmdAggiungiFile->hide();
    m_fileInfo->setAddButton(m_cmdAggiungiFile);
    m_tmrInfoMp3 = new DelayedFileInfo(m_fileInfo, DelayedFileInfo::kDefaultDelayMs, [this] { return selectedSource(); }, this);
    m_previews = new PreviewGroup(this);
    m_previews->setUseExternalPlayer(AppSettings.UseExternalPlayer);
    m_previews->setStopOnDone(false);
    m_mci1 = m_previews->addChannel("mci1");
    m_previews->addPlayButton(m_cmdPlayFileSx);

    connect(m_DirDirectoryMp3, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        setMp3Folder(QDir(m_folder).absoluteFilePath(item->text()));
    });
    connect(m_filMp3, &QListWidget::currentRowChanged, this, &frmCopiaFile::pickedFileChanged);
    connect(m_filMp3, &QListWidget::itemClicked, this, &frmCopiaFile::pickedFileChanged);
    connect(m_cmdPlayFileSx, &QToolButton::clicked, this, [this] {
        const QString path = selectedSource();
        if (!path.isEmpty() && QFileInfo(path).isFile())
            m_previews->play(m_mci1, m_cmdPlayFileSx, path);
    });
    connect(ui.cmdStopFileSx, &QToolButton::clicked, m_previews, &PreviewGroup::stopAll);
    connect(m_cmdAggiungiFile, &QToolButton::clicked, this, &frmCopiaFile::AggiungiFile);
    connect(ui.cmdAggiungiTuttiFiles, &QToolButton::clicked, this, &frmCopiaFile::AggiungiTuttiFiles);
    connect(ui.cmdRimuoviFile, &QToolButton::clicked, this, &frmCopiaFile::RimuoviFile);
    connect(ui.cmdRimuoviTuttiFile, &QToolButton::clicked, this, &frmCopiaFile::RimuoviTuttiFile);
    connect(ui.picSi, &QToolButton::clicked, this, &QWidget::close);
    connect(ui.lblYes, &ClickableLabel::clicked, this, &QWidget::close);
    connect(ui.picHelp, &QToolButton::clicked, this, [this] { ShowHelp(this); });

    // Load
    TranslateForm(this, kFormNumber);
    m_picDisk->setToolTip(GetString("50014"));
    m_cmdAggiungiFile->setToolTip(GetString("0180015"));
    ui.cmdAggiungiTuttiFiles->setToolTip(GetString("0180013"));
    ui.cmdRimuoviFile->setToolTip(GetString("0180009"));
    ui.cmdRimuoviTuttiFile->setToolTip(GetString("0180011"));
    UpdateCardView();
    setMp3Folder(lastMp3Folder());
}

void frmCopiaFile::setMp3Folder(const QString& folder)
{
    QDir dir(folder);
    if (!dir.exists())
        return;
    m_folder = QDir::cleanPath(dir.absolutePath());
    m_lblFolder->setText(QDir::toNativeSeparators(m_folder));
    m_lblFolder->setToolTip(m_lblFolder->text());
    m_DirDirectoryMp3->clear();
    if (!dir.isRoot())
        m_DirDirectoryMp3->addItem("..");
    m_DirDirectoryMp3->addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
    m_filMp3->clear();
    m_filMp3->addItems(mp3FilesIn(m_folder));
}

void frmCopiaFile::UpdateCardView()
{
    m_filMemoryCard->clear();
    m_filMemoryCard->addItems(mp3FilesIn(CardPath));
    m_lblSpazioLibero->setText(freeSpaceCaption(CardPath));
}

QString frmCopiaFile::selectedSource() const
{
    const QListWidgetItem* item = m_filMp3->currentItem();
    return item ? AddBackslash(m_folder) + item->text() : QString();
}

void frmCopiaFile::pickedFileChanged()
{
    m_previews->stopAll();
    m_tmrInfoMp3->restart();
}

void frmCopiaFile::reportCopyFailures(const QStringList& names)
{
    if (names.isEmpty())
        return;
    showSiNoNotice(this, GetString("0180016"),
                   GetString("0070021") + ":\r\n" + names.join("\r\n") + "\r\n\r\n" + GetString("0040049"),
                   GetString("0140022"), kOrange);
}

void frmCopiaFile::AggiungiFile()
{
    const QListWidgetItem* item = m_filMp3->currentItem();
    if (!item)
        return;
    const QString name = item->text();
    if (cardHolds(CardPath, name)) {
        showSiNoNotice(this, GetString("0180007"), GetString("0180008"), GetString("0140022"));
        return;
    }
    const QString source = AddBackslash(m_folder) + name;
    if (!QFileInfo(source).isFile())
        return;
    QStringList failed;
    {
        BusyCursor busy;
        failed = copyToCard({{source, AddBackslash(CardPath) + name}}, CardPath, this);
        UpdateCardView();
    }
    reportCopyFailures(failed);
}

void frmCopiaFile::AggiungiTuttiFiles()
{
    if (m_filMp3->count() == 0)
        return;
    if (askSiNo(this, GetString("0180013"), GetString("0180014")) != 1)
        return;
    QStringList failed;
    {
        BusyCursor busy;
        QStringList names;
        for (int i = 0; i < m_filMp3->count(); ++i)
            names << m_filMp3->item(i)->text();
        const QList<CopyPair> pairs = planCopyAll(m_folder, names, CardPath);
        if (!pairs.isEmpty())
            failed = copyToCard(pairs, CardPath, this);
        UpdateCardView();
    }
    reportCopyFailures(failed);
}

void frmCopiaFile::RimuoviFile()
{
    const QListWidgetItem* item = m_filMemoryCard->currentItem();
    if (m_filMemoryCard->count() == 0 || !item)
        return;
    const QString name = item->text();
    const bool yes = askSiNo(this, GetString("0180009"), GetString("0180010") + "\r\n\r\n" + name) == 1;
    BusyCursor busy;
    if (yes) {
        QFile::remove(AddBackslash(CardPath) + name);
        flushFileSystem(CardPath);
    }
    UpdateCardView();
}

void frmCopiaFile::RimuoviTuttiFile()
{
    if (m_filMemoryCard->count() == 0)
        return;
    const bool yes = askSiNo(this, GetString("0180011"), GetString("0180012")) == 1;
    BusyCursor busy;
    if (yes) {
        deleteCardMp3Files(CardPath);
        flushFileSystem(CardPath);
    }
    UpdateCardView();
}

void frmCopiaFile::PickFolder()
{
    const QString folder = BrowseForFolder(this, GetString("50014")).trimmed();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    setMp3Folder(folder);
    rememberMp3Folder(folder);
}


void frmCopiaFile::closeEvent(QCloseEvent* event)
{
    m_tmrInfoMp3->stop();
    m_previews->stopAll();
    Screen::closeEvent(event);
}
