/*
 * Copies MP3 files by hand between a folder browser and the memory card at CardPath. The browser's
 * selection feeds a delayed file info panel and a preview player. The add buttons copy through
 * copyToCard on another thread, and the remove buttons delete from the card and flush it. After
 * every change UpdateCardView reloads the card list and free space from disk, and failed copies
 * are gathered into one notice. Closing stops the info timer and every preview.
 */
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

#include "ui_frmCopiaFile.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>

namespace {
constexpr int kFormNumber = 18;
} // namespace

frmCopiaFile::frmCopiaFile(QWidget* parent) : Screen("frmCopiaFile", parent)
{
    // The busy cursor lasts while the widgets are built and the card view and last folder are
    // first loaded.
    BusyCursor busy;
    Ui::frmCopiaFile ui;
    ui.setupUi(this);
    m_browser = ui.mp3Browser;
    m_browser->setPathLabelName("lblDirectoryMp3");
    m_filMemoryCard = ui.filMemoryCard;
    m_lblSpazioLibero = ui.lblSpazioLibero;
    m_cmdAggiungiFile = ui.cmdAggiungiFile;
    auto* cmdAggiungiTuttiFiles = ui.cmdAggiungiTuttiFiles;
    auto* cmdRimuoviFile = ui.cmdRimuoviFile;
    auto* cmdRimuoviTuttiFile = ui.cmdRimuoviTuttiFile;
    auto* picSi = ui.picSi;
    auto* lblYes = ui.lblYes;
    auto* picHelp = ui.picHelp;
    setIcons({{m_cmdAggiungiFile, AppIcon::Forward}, {cmdAggiungiTuttiFiles, AppIcon::Add},
              {cmdRimuoviFile, AppIcon::Remove}, {cmdRimuoviTuttiFile, AppIcon::Erase}, {picSi, AppIcon::Yes},
              {picHelp, AppIcon::Help}});

    m_fileInfo = new FileInfoPanel(FileInfoScreen::CopiaFile, ui.fileInfoPlace, "shafraFileInfo", "6", "5");
    ui.fileInfoLayout->addWidget(m_fileInfo);
    m_cmdPlayFileSx = makePictureButton(m_fileInfo, "cmdPlayFileSx", appIcon(AppIcon::Play), {}, 24);
    auto* cmdStopFileSx = makePictureButton(m_fileInfo, "cmdStopFileSx", appIcon(AppIcon::Stop), {}, 24);
    m_fileInfo->footer()->addWidget(m_cmdPlayFileSx);
    m_fileInfo->footer()->addWidget(cmdStopFileSx);
    m_fileInfo->footer()->addStretch();

    // The add button starts hidden; from here it is given to the info panel through setAddButton.
    m_cmdAggiungiFile->hide();
    m_fileInfo->setAddButton(m_cmdAggiungiFile);
    // Loads the info of selectedSource after the default delay; pickedFileChanged restarts the
    // delay on each click, so quick clicks load only the last file picked.
    m_tmrInfoMp3 = new DelayedFileInfo(m_fileInfo, DelayedFileInfo::kDefaultDelayMs, [this] { return selectedSource(); }, this);
    m_previews = new PreviewGroup(this);
    m_previews->setUseExternalPlayer(AppSettings.UseExternalPlayer);
    m_previews->setStopOnDone(false);
    m_mci1 = m_previews->addChannel("mci1");
    m_previews->addPlayButton(m_cmdPlayFileSx);

    connect(m_browser, &Mp3FolderBrowser::fileClicked, this, &frmCopiaFile::pickedFileChanged);
    connect(m_cmdPlayFileSx, &QToolButton::clicked, this, [this] {
        const QString path = selectedSource();
        // Only an existing file plays; an empty selection or a folder does nothing.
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
    // Runs after TranslateForm, so the width follows the translated title.
    keepTitleWhole();
    UpdateCardView();
    setMp3Folder(lastMp3Folder());
}

void frmCopiaFile::keepTitleWhole()
{
    // Room for the title bar's icon and buttons beside the title.
    constexpr int kTitleBarRoom = 200;
    QFont titleFont = font();
    titleFont.setBold(true);
    // Example: a bold title 300 pixels wide asks for 500, and the size hint wins only when it is
    // wider.
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + kTitleBarRoom;
    setMinimumWidth(std::max(minimumSizeHint().width(), titleWidth));
}

void frmCopiaFile::setMp3Folder(const QString& folder) { m_browser->setFolder(folder); }

// cleanPath drops a trailing separator and "." or ".." parts, so planCopyAll gets one form of the
// folder.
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
    // Stops the preview of the previous pick, then waits the delay again before loading info.
    m_previews->stopAll();
    m_tmrInfoMp3->restart();
}

void frmCopiaFile::reportCopyFailures(const OperationReport& report)
{
    QStringList names;
    for (const OperationProblem& problem : report.problems)
        names << problem.file;
    // No notice when every file copied.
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
    // A name already on the card is refused with a notice, and nothing is copied.
    if (cardHolds(CardPath, name)) {
        showSiNoNotice(this, GetString("0180007"), GetString("0180008"), GetString("0140022"));
        return;
    }
    const QString source = m_browser->selectedPath();
    if (!QFileInfo(source).isFile())
        return;
    // The busy cursor and window host live only in this block, so the failure notice after it
    // shows with the normal cursor.
    OperationReport failed;
    {
        BusyCursor busy;
        WindowHost host(this);
        // The card copy keeps the source file's own name at the card root.
        const QList<CopyPair> pairs = {{source, AddBackslash(CardPath) + name}};
        // copyToCard runs on another thread and its report comes back as the result; host wraps
        // this window for it.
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
    // Only a Yes answer (1) goes on.
    if (askSiNo(this, GetString("0180013"), GetString("0180014")) != 1)
        return;
    OperationReport failed;
    {
        BusyCursor busy;
        const QList<CopyPair> pairs = planCopyAll(mp3Folder(), names, CardPath);
        WindowHost host(this);
        // With nothing planned no copy runs, failed stays an empty report and no notice follows;
        // the card view is still refreshed.
        if (!pairs.isEmpty())
            failed = runOffThread([&] { return copyToCard(pairs, CardPath, host); });
        UpdateCardView();
    }
    reportCopyFailures(failed);
}

void frmCopiaFile::RimuoviFile()
{
    const QListWidgetItem* item = m_filMemoryCard->currentItem();
    // Needs a current item in a non-empty list.
    if (m_filMemoryCard->count() == 0 || !item)
        return;
    const QString name = item->text();
    const bool yes = askSiNo(this, GetString("0180009"), GetString("0180010") + "\r\n\r\n" + name) == 1;
    // The busy cursor starts after the question, so the user answers with the normal cursor; the
    // view is refreshed on No as well.
    BusyCursor busy;
    if (yes) {
        QFile::remove(AddBackslash(CardPath) + name);
        flushFileSystem(CardPath);
    }
    UpdateCardView();
}

void frmCopiaFile::RimuoviTuttiFile()
{
    // An empty list skips the question; once confirmed, the card's MP3 files are deleted and the
    // card is flushed.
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
    // Stops the pending info load and every preview before the screen closes, so none of them runs
    // on after it.
    m_tmrInfoMp3->stop();
    m_previews->stopAll();
    Screen::closeEvent(event);
}
