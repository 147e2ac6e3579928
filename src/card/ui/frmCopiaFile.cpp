#include "card/ui/frmCopiaFile.h"

#include "app/AppState.h"
#include "app/ui/Dialogs.h"
#include "app/Helpers.h"
#include "card/FileCopy.h"
#include "app/ui/Icons.h"
#include "app/Language.h"
#include "app/ui/TranslateForm.h"
#include "app/Settings.h"
#include "app/ui/Shell.h"
#include "app/ui/WindowHost.h"
#include "app/ui/Widgets.h"
#include "card/DiskSpace.h"
#include "card/ManualCopy.h"
#include "media/ui/FileInfoPanel.h"
#include "media/ui/Mp3FolderBrowser.h"
#include "media/ui/PreviewChannel.h"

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


QListWidget* fileList(QWidget* parent, const QString& name)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}
} // namespace

frmCopiaFile::frmCopiaFile(QWidget* parent) : Screen("frmCopiaFile", parent)
{
    BusyCursor busy;
    setWindowTitle("Manual file copy");

    m_browser = new Mp3FolderBrowser(this, "lblDirectoryMp3");
    m_filMemoryCard = fileList(this, "filMemoryCard");
    m_lblSpazioLibero = new QLabel(this);
    m_lblSpazioLibero->setObjectName("lblSpazioLibero");

    m_fileInfo = new FileInfoPanel(FileInfoScreen::CopiaFile, this, "shafraFileInfo", "6", "5");
    m_cmdPlayFileSx = makePictureButton(this, "cmdPlayFileSx", appIcon(AppIcon::Play), {}, 24);
    auto* cmdStopFileSx = makePictureButton(this, "cmdStopFileSx", appIcon(AppIcon::Stop), {}, 24);
    m_fileInfo->footer()->addWidget(m_cmdPlayFileSx);
    m_fileInfo->footer()->addWidget(cmdStopFileSx);
    m_fileInfo->footer()->addStretch();

    m_cmdAggiungiFile = makePictureButton(this, "cmdAggiungiFile", appIcon(AppIcon::Forward), {}, 32);
    auto* cmdAggiungiTuttiFiles = makePictureButton(this, "cmdAggiungiTuttiFiles", appIcon(AppIcon::Add), {}, 32);
    auto* cmdRimuoviFile = makePictureButton(this, "cmdRimuoviFile", appIcon(AppIcon::Remove), {}, 32);
    auto* cmdRimuoviTuttiFile = makePictureButton(this, "cmdRimuoviTuttiFile", appIcon(AppIcon::Erase), {}, 32);
    auto* picSi = makePictureButton(this, "picSi", appIcon(AppIcon::Yes), {}, 32);
    auto* lblYes = makeButtonLabel(this, "lblYes", "Close", "1");
    auto* picHelp = makePictureButton(this, "picHelp", appIcon(AppIcon::Help), {}, 28);

    auto* left = new QVBoxLayout;
    left->addWidget(makeHeading(this, "lblFileMp3", "MP3 files of the folder", "3"));
    left->addWidget(m_browser, 1);
    left->addWidget(m_fileInfo);
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    for (QToolButton* button : {m_cmdAggiungiFile, cmdAggiungiTuttiFiles})
        middle->addWidget(button);
    middle->addSpacing(24);
    for (QToolButton* button : {cmdRimuoviFile, cmdRimuoviTuttiFile})
        middle->addWidget(button);
    middle->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(makeHeading(this, "lblFileMemoryCard", "MP3 files on the memory card", "4"));
    right->addWidget(m_filMemoryCard, 1);
    right->addWidget(m_lblSpazioLibero);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(middle);
    columns->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(picHelp);
    buttons->addStretch();
    buttons->addWidget(picSi);
    buttons->addWidget(lblYes);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(buttons);
    resize(820, 560);

    m_cmdAggiungiFile->hide();
    m_fileInfo->setAddButton(m_cmdAggiungiFile);
    m_tmrInfoMp3 = new DelayedFileInfo(m_fileInfo, DelayedFileInfo::kDefaultDelayMs, [this] { return selectedSource(); }, this);
    m_previews = new PreviewGroup(this);
    m_previews->setUseExternalPlayer(AppSettings.UseExternalPlayer);
    m_previews->setStopOnDone(false);
    m_mci1 = m_previews->addChannel("mci1");
    m_previews->addPlayButton(m_cmdPlayFileSx);

    connect(m_browser, &Mp3FolderBrowser::fileClicked, this, &frmCopiaFile::pickedFileChanged);
    connect(m_cmdPlayFileSx, &QToolButton::clicked, this, [this] {
        const QString path = selectedSource();
        if (!path.isEmpty() && QFileInfo(path).isFile())
            m_previews->play(m_mci1, m_cmdPlayFileSx, path);
    });
    connect(cmdStopFileSx, &QToolButton::clicked, m_previews, &PreviewGroup::stopAll);
    connect(m_cmdAggiungiFile, &QToolButton::clicked, this, &frmCopiaFile::AggiungiFile);
    connect(cmdAggiungiTuttiFiles, &QToolButton::clicked, this, &frmCopiaFile::AggiungiTuttiFiles);
    connect(cmdRimuoviFile, &QToolButton::clicked, this, &frmCopiaFile::RimuoviFile);
    connect(cmdRimuoviTuttiFile, &QToolButton::clicked, this, &frmCopiaFile::RimuoviTuttiFile);
    connect(picSi, &QToolButton::clicked, this, &QWidget::close);
    connect(lblYes, &ClickableLabel::clicked, this, &QWidget::close);
    connect(picHelp, &QToolButton::clicked, this, [this] { ShowHelp(this); });

    // Load
    TranslateForm(this, kFormNumber);
    m_cmdAggiungiFile->setToolTip(GetString("0180015"));
    cmdAggiungiTuttiFiles->setToolTip(GetString("0180013"));
    cmdRimuoviFile->setToolTip(GetString("0180009"));
    cmdRimuoviTuttiFile->setToolTip(GetString("0180011"));
    UpdateCardView();
    setMp3Folder(lastMp3Folder());
}

void frmCopiaFile::setMp3Folder(const QString& folder) { m_browser->setFolder(folder); }

QString frmCopiaFile::mp3Folder() const { return QDir::cleanPath(m_browser->folder()); }

void frmCopiaFile::UpdateCardView()
{
    m_filMemoryCard->clear();
    m_filMemoryCard->addItems(mp3FilesIn(CardPath));
    m_lblSpazioLibero->setText(freeSpaceCaption(CardPath));
}

QString frmCopiaFile::selectedSource() const { return m_browser->selectedPath(); }

void frmCopiaFile::pickedFileChanged()
{
    m_previews->stopAll();
    m_tmrInfoMp3->restart();
}

void frmCopiaFile::reportCopyFailures(const OperationReport& report)
{
    QStringList names;
    for (const OperationProblem& problem : report.problems)
        names << problem.file;
    if (names.isEmpty())
        return;
    showSiNoNotice(this, GetString("0180016"),
                   GetString("0070021") + ":\r\n" + names.join("\r\n") + "\r\n\r\n" + GetString("0040049"),
                   GetString("0140022"), TextTone::Attention);
}

void frmCopiaFile::AggiungiFile()
{
    const QString name = m_browser->selectedFile();
    if (name.isEmpty())
        return;
    if (cardHolds(CardPath, name)) {
        showSiNoNotice(this, GetString("0180007"), GetString("0180008"), GetString("0140022"));
        return;
    }
    const QString source = m_browser->selectedPath();
    if (!QFileInfo(source).isFile())
        return;
    OperationReport failed;
    {
        BusyCursor busy;
        WindowHost host(this);
        const QList<CopyPair> pairs = {{source, AddBackslash(CardPath) + name}};
        failed = runOffThread([&] { return copyToCard(pairs, CardPath, host); });
        UpdateCardView();
    }
    reportCopyFailures(failed);
}

void frmCopiaFile::AggiungiTuttiFiles()
{
    const QStringList names = m_browser->files();
    if (names.isEmpty())
        return;
    if (askSiNo(this, GetString("0180013"), GetString("0180014")) != 1)
        return;
    OperationReport failed;
    {
        BusyCursor busy;
        const QList<CopyPair> pairs = planCopyAll(mp3Folder(), names, CardPath);
        WindowHost host(this);
        if (!pairs.isEmpty())
            failed = runOffThread([&] { return copyToCard(pairs, CardPath, host); });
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
    m_browser->chooseFolder();
}


void frmCopiaFile::closeEvent(QCloseEvent* event)
{
    m_tmrInfoMp3->stop();
    m_previews->stopAll();
    Screen::closeEvent(event);
}
