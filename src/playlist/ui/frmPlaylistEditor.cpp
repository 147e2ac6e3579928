/*
 * A screen for editing the project's playlists, built on a PlaylistSession. The file side has a
 * folder browser, an info panel and a preview. The playlist side has a chooser, three input boxes,
 * named-playlist buttons, and a grid bound to the session's row set through RowSetTableModel,
 * stacked with a blinking wait label. Each action goes to the session, and then UpdateFileCount
 * refreshes the count, the durations and the window's modified mark. Long steps set m_busy through
 * BusyFlag, because yieldToEvents lets clicks through and every action and the close box return
 * early while busy. Saving exports and commits; closing asks about unsaved changes, then deletes
 * the working copy and names the next screen.
 */
#include "playlist/ui/frmPlaylistEditor.h"

#include "app/AppState.h"
#include "app/ui/Dialogs.h"
#include "app/Helpers.h"
#include "card/FileCopy.h"
#include "app/ui/Icons.h"
#include "app/Language.h"
#include "app/ui/TranslateForm.h"
#include "app/Log.h"
#include "app/RowSet.h"
#include "app/ui/RowSetModel.h"
#include "app/Settings.h"
#include "app/ui/Shell.h"
#include "app/ui/Widgets.h"
#include "app/ui/WindowHost.h"
#include "app/ui/frmProgress.h"
#include "project/PlayerModel.h"
#include "media/ui/FileInfoPanel.h"
#include "media/ui/Mp3FolderBrowser.h"
#include "media/ui/PreviewChannel.h"
#include "playlist/PlaylistExport.h"
#include "playlist/PlaylistSources.h"
#include "playlist/PlaylistDurations.h"
#include "playlist/ui/PlaylistGridDrops.h"
#include "playlist/ui/frmPlaylistName.h"
#include "project/ProjectFiles.h"
#include "report/PlaylistReport.h"

#include "ui_frmPlaylistEditor.h"

#include <QCheckBox>
#include <QAbstractItemView>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <utility>

namespace {

constexpr int kFormNumber = 5;
constexpr int kWaitBlinkMs = 500;
// With 20 files, limited keeps the first 15 and adds "... (+5)".
constexpr int kListedProblems = 15; // files named per section of the save's problem notice

// Marks the editor busy for a long step: actions and the close box wait until it ends.
class BusyFlag {
public:
    // The flag clears on every exit from the scope, early returns included.
    explicit BusyFlag(bool& flag) : m_flag(flag) { m_flag = true; }
    ~BusyFlag() { m_flag = false; }
    BusyFlag(const BusyFlag&) = delete;
    BusyFlag& operator=(const BusyFlag&) = delete;

private:
    bool& m_flag;
};


// A picture button and the label beside it, both running `action`.
template <class Action>
void wireButton(QToolButton* button, ClickableLabel* label, Action action)
{
    // The widget is the context object, so the connection ends with that widget.
    QObject::connect(button, &QToolButton::clicked, button, action);
    if (label)
        QObject::connect(label, &ClickableLabel::clicked, label, action);
}

QStringList limited(const QStringList& items)
{
    if (items.size() <= kListedProblems)
        return items;
    return items.mid(0, kListedProblems) << "... (+" + QString::number(items.size() - kListedProblems) + ")";
}

} // namespace

frmPlaylistEditor::frmPlaylistEditor(QWidget* parent)
    : Screen("frmPlaylistEditor", parent),
      m_session(Project.ProjectFolder, PlayerModel::of(Project).playlistLayout())
{
    // Shows a busy cursor while the screen is built and the working copy is made.
    BusyCursor busy;
    m_model = new RowSetTableModel(this);
    m_preview = new PreviewGroup(this);
    m_mci1 = m_preview->addChannel("mci1");
    m_mciPreview = m_preview->addChannel("mciPreview");

    Ui::frmPlaylistEditor ui;
    // wireForm needs the widgets that setupUi creates; the widgets belong to the form, and the
    // member pointers stay valid after ui goes.
    ui.setupUi(this);
    wireForm(ui);

    // Load
    TranslateForm(this, kFormNumber);
    // The "[*]" placeholder lets setWindowModified show the unsaved-changes mark.
    setWindowTitle(windowTitle() + "[*]");
    // The ID column shows each entry's playing time from m_entryDurations, which showDurations
    // fills; an id not found there shows empty.
    m_model->setColumns({{"FileName", GetString("0050012"), {}},
                         {"ID", GetString("9300001"), [this](const QVariant& id) { return m_entryDurations.value(id.toLongLong()); }},
                         {"FilePath", GetString("0050045"), {}}});
    m_model->bindView(m_grdPlaylist);
    m_textPlaylist = GetString("0050016");
    m_textEntries = GetString("0050017");
    if (AppSettings.UseExternalPlayer) {
        m_preview->setUseExternalPlayer(true);
        findChild<QWidget*>("cmdStopFileSx")->hide();
        findChild<QWidget*>("cmdStopMp3")->hide();
    }
    // Must run before setUpChooser, which reads named playlists and rows from the working copy.
    m_session.open();
    setUpChooser();
    setMp3Folder(lastMp3Folder());
    UpdateFileCount();
}

frmPlaylistEditor::~frmPlaylistEditor()
{
    // The model is a child widget and outlives the session member, so it is detached before the
    // row set it points at is destroyed.
    if (m_model)
        m_model->setRowSet(nullptr);
}

// ---- wiring the form ----

void frmPlaylistEditor::wireForm(const Ui::frmPlaylistEditor& ui)
{
    ui.splEditor->setStretchFactor(0, 2);
    ui.splEditor->setStretchFactor(1, 3);
    ui.lblMp3Files->setText(GetString("0140040"));
    wireFileSide(ui);
    wirePlaylistSide(ui);
    wireButtonBar(ui);
}

void frmPlaylistEditor::wireFileSide(const Ui::frmPlaylistEditor& ui)
{
    m_browser = ui.mp3Browser;
    m_browser->setPathLabelName("lblCartellaMp3");
    connect(m_browser, &Mp3FolderBrowser::folderChanged, this, [this] {
        // The picked file has gone with the folder.
        m_infoTimer->stop();
        m_panel->ClearFileInfo();
        m_cmdAggiungiFile->hide();
    });
    connect(m_browser, &Mp3FolderBrowser::fileClicked, this, &frmPlaylistEditor::filePicked);
    m_lstImport = ui.lstImport;

    m_panel = new FileInfoPanel(FileInfoScreen::PlaylistEditor, ui.fileInfoPlace, "shafraFileInfo", "15", "31");
    ui.fileInfoLayout->addWidget(m_panel);
    m_cmdPlayFileSx = makePictureButton(m_panel, "cmdPlayFileSx", appIcon(AppIcon::PlayOff), GetString("0050006"), 24);
    auto* cmdStopFileSx = makePictureButton(m_panel, "cmdStopFileSx", appIcon(AppIcon::Stop), GetString("0050056"), 24);
    auto* lblAnteprimaSx = makeButtonLabel(m_panel, "lblAnteprimaSx", "Preview", "6");
    m_preview->addPlayButton(m_cmdPlayFileSx);
    wireButton(m_cmdPlayFileSx, lblAnteprimaSx, [this] { PlaySelectedFile(); });
    connect(cmdStopFileSx, &QToolButton::clicked, m_preview, &PreviewGroup::stopAll);
    m_panel->footer()->addWidget(m_cmdPlayFileSx);
    m_panel->footer()->addWidget(cmdStopFileSx);
    m_panel->footer()->addWidget(lblAnteprimaSx);
    m_panel->footer()->addStretch();
    moveInTabOrder(m_panel, m_browser->fileList());
    // Reads the selected file's details after a delay; filePicked restarts the delay, so quick
    // picks read only once.
    m_infoTimer = new DelayedFileInfo(m_panel, DelayedFileInfo::kDefaultDelayMs, [this] { return m_browser->selectedPath(); },
                                      this);

    m_cmdAggiungiFile = ui.cmdAggiungiFile;
    // The button comes and goes with the picked file; its place stays, so nothing moves.
    QSizePolicy keepPlace = m_cmdAggiungiFile->sizePolicy();
    // The button keeps its place when hidden, so the layout does not move.
    keepPlace.setRetainSizeWhenHidden(true);
    m_cmdAggiungiFile->setSizePolicy(keepPlace);
    m_cmdAggiungiFile->hide();
    m_panel->setAddButton(m_cmdAggiungiFile);
    const std::pair<QToolButton*, AppIcon> transfer[] = {{ui.cmdAggiungiFile, AppIcon::Forward},
                                                         {ui.cmdAggiungiTuttiFiles, AppIcon::Add},
                                                         {ui.cmdRimuoviFile, AppIcon::Back},
                                                         {ui.cmdRimuoviTuttiFile, AppIcon::Remove}};
    for (const auto& [button, icon] : transfer)
        button->setIcon(appIcon(icon));
    ui.cmdAggiungiFile->setToolTip(GetString("0050051"));
    ui.cmdAggiungiTuttiFiles->setToolTip(GetString("0050052"));
    ui.cmdRimuoviFile->setToolTip(GetString("0050053"));
    ui.cmdRimuoviTuttiFile->setToolTip(GetString("0050024"));
    connect(ui.cmdAggiungiFile, &QToolButton::clicked, this, &frmPlaylistEditor::AddSelectedFile);
    connect(ui.cmdAggiungiTuttiFiles, &QToolButton::clicked, this, &frmPlaylistEditor::AddAllFiles);
    connect(ui.cmdRimuoviFile, &QToolButton::clicked, this, &frmPlaylistEditor::RemoveSelectedEntry);
    connect(ui.cmdRimuoviTuttiFile, &QToolButton::clicked, this, &frmPlaylistEditor::RemoveAllEntries);
}

void frmPlaylistEditor::wirePlaylistSide(const Ui::frmPlaylistEditor& ui)
{
    m_picFraIngresso = ui.picFraIngresso;
    m_picfraSelezionePlaylist = ui.picfraSelezionePlaylist;
    m_picfraAddRemovePL = ui.picfraAddRemovePL;
    QCheckBox* const boxes[] = {ui.chkIn_1, ui.chkIn_2, ui.chkIn_3};
    QFrame* const lamps[] = {ui.shaIn_1, ui.shaIn_2, ui.shaIn_3};
    for (int i = 0; i < 3; ++i) {
        m_chkIn[i] = boxes[i];
        m_shaIn[i] = lamps[i];
        showInputBox(i);
        // toggled fires on every change, including changes from code, and updates the lamp.
        // clicked fires only for the user, so the chooser sync does not echo back.
        connect(m_chkIn[i], &QCheckBox::toggled, this, [this, i] { showInputBox(i); });
        connect(m_chkIn[i], &QCheckBox::clicked, this, &frmPlaylistEditor::inputBoxClicked);
    }
    m_cmbPlaylist = ui.cmbPlaylist;
    // currentIndexChanged also fires for changes made in code; activated fires only for the user's
    // pick, which sets the input boxes.
    connect(m_cmbPlaylist, &QComboBox::currentIndexChanged, this, &frmPlaylistEditor::applyChooserSelection);
    connect(m_cmbPlaylist, &QComboBox::activated, this, &frmPlaylistEditor::userPickedChooserItem);
    setIcons({{ui.picAggiungiPL, AppIcon::Add}, {ui.picRimuoviPL, AppIcon::Remove}});
    wireButton(ui.picAggiungiPL, ui.lblAggiungi, [this] { AddNamedPlaylist(); });
    wireButton(ui.picRimuoviPL, ui.lblRimuovi, [this] { RemoveNamedPlaylist(); });
    for (QWidget* frame : {m_picFraIngresso, m_picfraSelezionePlaylist, m_picfraAddRemovePL})
        frame->hide();

    m_gridStack = ui.gridStack;
    m_grdPlaylist = ui.grdPlaylist;
    m_lblAttendere = ui.lblAttendere;
    scaleFont(m_lblAttendere, 2);
    QFont bold = m_lblAttendere->font();
    bold.setBold(true);
    m_lblAttendere->setFont(bold);
    m_tmrAttendere = new QTimer(this);
    m_tmrAttendere->setObjectName("tmrAttendere");
    m_tmrAttendere->setInterval(kWaitBlinkMs);
    connect(m_tmrAttendere, &QTimer::timeout, this, [this] {
        // Swaps red and green every kWaitBlinkMs.
        const bool red = m_lblAttendere->styleSheet().contains("red");
        m_lblAttendere->setStyleSheet(red ? "color: green;" : "color: red;");
    });

    m_lblPlaylistFiles = ui.lblPlaylistFiles;
    m_lblPlaylistDuration = ui.lblPlaylistDuration;
    // Parented to the grid through its QObject base, so it lives as long as the grid.
    new PlaylistGridDrops(
        m_grdPlaylist, [this](const QStringList& paths) { addFilesFrom(filesOfPaths(paths)); },
        [this](int fromRow, int toRow) { moveDroppedRow(fromRow, toRow); });
    setIcons({{ui.cmdSpostaSu, AppIcon::Up}, {ui.cmdSpostaGiu, AppIcon::Down}, {ui.cmdRandom, AppIcon::Settings},
              {ui.cmdPlayMp3, AppIcon::PlayOff}, {ui.cmdStopMp3, AppIcon::Stop}});
    ui.cmdSpostaSu->setToolTip(GetString("0050054"));
    ui.cmdSpostaGiu->setToolTip(GetString("0050055"));
    ui.cmdPlayMp3->setToolTip(GetString("0050006"));
    ui.cmdStopMp3->setToolTip(GetString("0050056"));
    connect(ui.cmdSpostaSu, &QToolButton::clicked, this, &frmPlaylistEditor::MoveUp);
    connect(ui.cmdSpostaGiu, &QToolButton::clicked, this, &frmPlaylistEditor::MoveDown);
    wireButton(ui.cmdRandom, ui.lblRandom, [this] { Shuffle(); });
    m_cmdPlayMp3 = ui.cmdPlayMp3;
    m_preview->addPlayButton(m_cmdPlayMp3);
    wireButton(m_cmdPlayMp3, ui.lblAnteprima, [this] { PlayCurrentEntry(); });
    connect(ui.cmdStopMp3, &QToolButton::clicked, m_preview, &PreviewGroup::stopAll);
}

void frmPlaylistEditor::wireButtonBar(const Ui::frmPlaylistEditor& ui)
{
    setIcons({{ui.picAnnulla, AppIcon::Exit}, {ui.picReport, AppIcon::Report}, {ui.picImporta, AppIcon::Open},
              {ui.picSave, AppIcon::Save}});
    wireButton(ui.picAnnulla, ui.lblAnnulla, [this] { close(); });
    wireButton(ui.picReport, ui.lblReport, [this] { Report(); });
    wireButton(ui.picImporta, ui.lblImporta, [this] { Import(); });
    wireButton(ui.picSave, ui.lblSave, [this] { Save(); });
}

// ---- choosing the playlist ----

void frmPlaylistEditor::setUpChooser()
{
    const PlaylistLayout& layout = m_session.layout();
    m_picfraSelezionePlaylist->setVisible(layout.chooser != PlaylistChooser::None);
    m_picFraIngresso->setVisible(layout.inputBoxes);
    m_picfraAddRemovePL->setVisible(layout.named());
    if (layout.chooser == PlaylistChooser::None) {
        showPlaylist(kSinglePlaylist);
        return;
    }
    if (layout.named()) {
        // With two or more named playlists the second is selected; otherwise the first, or none
        // when the list is empty.
        fillNamedPlaylists(m_session.namedPlaylists().size() >= 2 ? 1 : 0);
        return;
    }
    {
        // Signals are blocked so filling does not select a playlist per item; the selection is
        // applied once afterwards.
        const QSignalBlocker quiet(m_cmbPlaylist);
        m_cmbPlaylist->addItems(chooserTexts(layout.chooser));
        m_cmbPlaylist->setCurrentIndex(0);
    }
    applyChooserSelection();
}

void frmPlaylistEditor::fillNamedPlaylists(int selectIndex)
{
    {
        const QSignalBlocker quiet(m_cmbPlaylist);
        m_cmbPlaylist->clear();
        for (const NamedPlaylist& playlist : m_session.namedPlaylists())
            m_cmbPlaylist->addItem(playlist.name, playlist.number);
        const int count = m_cmbPlaylist->count();
        // clamp keeps a stale index in range: 5 with 3 items gives 2. An empty list gives -1,
        // which shows kNoPlaylist.
        m_cmbPlaylist->setCurrentIndex(count == 0 ? -1 : std::clamp(selectIndex, 0, count - 1));
    }
    applyChooserSelection();
}

void frmPlaylistEditor::applyChooserSelection()
{
    const int index = m_cmbPlaylist->currentIndex();
    if (index < 0)
        showPlaylist(kNoPlaylist);
    else if (m_session.layout().named())
        showPlaylist(m_cmbPlaylist->itemData(index).toInt());
    else
        showPlaylist(playlistNumberForItem(m_session.layout().chooser, index));
}

// The user picked a chooser item: the input boxes show its index bit by bit (their own click
// action does not run, so nothing echoes back).
void frmPlaylistEditor::userPickedChooserItem(int index)
{
    if (!m_session.layout().inputBoxes || index < 0)
        return;
    for (int i = 0; i < 3; ++i)
        m_chkIn[i]->setChecked((index >> i) & 1);
}

// The user clicked an input box: the chooser selects the item the boxes make.
void frmPlaylistEditor::inputBoxClicked()
{
    int item = 0;
    for (int i = 0; i < 3; ++i)
        item |= m_chkIn[i]->isChecked() ? 1 << i : 0;
    if (m_cmbPlaylist->currentIndex() != item)
        m_cmbPlaylist->setCurrentIndex(item);
    else
        applyChooserSelection();
}

void frmPlaylistEditor::showInputBox(int box)
{
    // A lamp: red while the input is on.
    m_shaIn[box]->setStyleSheet(m_chkIn[box]->isChecked() ? "background: red; border: 1px solid #555; border-radius: 7px;"
                                                          : "background: white; border: 1px solid #555; border-radius: 7px;");
}

// ---- the grid ----

void frmPlaylistEditor::showPlaylist(int n)
{
    // Detached while choose closes and reopens the rows, then bound again to the new rows.
    m_model->setRowSet(nullptr);
    m_session.choose(n);
    m_model->setRowSet(&m_session.rows());
    m_gridStack->setCurrentWidget(m_grdPlaylist);
    // Ends any wait display that showWaiting started.
    m_tmrAttendere->stop();
    UpdateFileCount();
}

void frmPlaylistEditor::RefreshPlaylistGrid() { showPlaylist(m_session.current()); }

void frmPlaylistEditor::UpdateFileCount()
{
    m_lblPlaylistFiles->setText(m_textPlaylist + "-" + m_textEntries + ": " + QString::number(m_session.entryCount()));
    showDurations();
    setWindowModified(m_session.isModified());
}

// Each entry's playing time in the grid and the playlist's total beside the entry count.
void frmPlaylistEditor::showDurations()
{
    // Read from the database rather than the row set. paths and durations are parallel to rows,
    // and each is matched by index.
    const QList<PlaylistRow> rows = m_session.playlists().playlistRows(m_session.current());
    QStringList paths;
    for (const PlaylistRow& row : rows)
        paths << AddBackslash(row.filePath) + row.fileName;
    const QList<Duration> durations = DurationCache::shared().durations(paths);
    m_entryDurations.clear();
    for (qsizetype i = 0; i < rows.size(); ++i)
        m_entryDurations.insert(rows[i].id, durationText(durations[i]));
    const DurationTotal total = totalDuration(durations);
    QString text = GetString("9300002") + ": " + durationText(Duration(qint32(total.seconds)));
    if (total.unknown > 0)
        text += " (" + GetString("9300003") + ": " + QString::number(total.unknown) + ")";
    m_lblPlaylistDuration->setText(text);
    // The model is not told about the new durations, so the viewport is repainted to show them.
    m_grdPlaylist->viewport()->update();
}

void frmPlaylistEditor::showWaiting()
{
    m_gridStack->setCurrentWidget(m_lblAttendere);
    m_tmrAttendere->start();
    // Lets the wait label paint before the long step starts.
    yieldToEvents();
}

// ---- folder and file lists ----

void frmPlaylistEditor::setMp3Folder(const QString& folder) { m_browser->setFolder(folder); }

QString frmPlaylistEditor::mp3Folder() const { return m_browser->folder(); }

void frmPlaylistEditor::filePicked()
{
    m_preview->stopAll();
    // A new pick stops any preview and restarts the info delay.
    m_infoTimer->restart();
}

QString frmPlaylistEditor::selectedFile() const { return m_browser->selectedFile(); }

// ---- adding and removing entries ----

void frmPlaylistEditor::AddSelectedFile()
{
    if (m_busy)
        return;
    const QString name = selectedFile();
    // An empty name gives NothingChosen, which the default case ignores.
    switch (m_session.addFile(mp3Folder(), name)) {
    case PlaylistRefusal::NoPlaylistChosen:
        showSiNoNotice(this, GetString("0050039"), GetString("0050040"), GetString("0050041"));
        return;
    case PlaylistRefusal::LimitReached:
        showSiNoNotice(this, GetString("0050026"), GetString("0050027"), GetString("0050041"));
        return;
    case PlaylistRefusal::WriteFailed:
        // A write failure is only logged; the user sees no message.
        WriteLog("frmPlaylistEditor/Routine cmdAggiungiFile: err n°" + m_session.lastErrorText());
        WriteLog("File: " + name);
        return;
    case PlaylistRefusal::None:
        UpdateFileCount();
        return;
    default:
        return;
    }
}

void frmPlaylistEditor::AddAllFiles() { addFilesFrom(filesOfFolder(mp3Folder(), m_browser->files())); }

// Adds the files the player can play, as "add all files" does for the folder's files and a drop
// for the files and folders dropped.
void frmPlaylistEditor::addFilesFrom(const QList<PlaylistFile>& files)
{
    if (m_busy || files.isEmpty())
        return;
    // Only a missing playlist is refused here; the limit is handled by the bulk add and reported
    // after.
    if (m_session.canAdd() == PlaylistRefusal::NoPlaylistChosen) {
        showSiNoNotice(this, GetString("0050039"), GetString("0050040"), GetString("0050041"));
        return;
    }
    // The flag lasts through addFiles. RefreshPlaylistGrid, through showPlaylist, hides the wait
    // label again.
    const BusyFlag busy(m_busy);
    showWaiting();
    addFiles(files);
}

void frmPlaylistEditor::addFiles(const QList<PlaylistFile>& files)
{
    // Yields between analyses so the wait label keeps blinking; m_busy blocks other actions
    // meanwhile.
    const PlaylistBulkAdd added = m_session.addFiles(files, [] { yieldToEvents(); });
    const bool limitReached = added.outcome.limitReached;
    if (limitReached)
        showMessageBox(this, MessageIcon::Information, MessageButtons::Ok, GetString("0050027"), GetString("0050026"));
    // Rereads the rows, which start on the first row.
    RefreshPlaylistGrid();
    if (limitReached)
        m_session.rows().moveLast();
}

void frmPlaylistEditor::RemoveSelectedEntry()
{
    // A write failure still refreshes the grid.
    if (m_busy || m_session.removeCurrent() == PlaylistRefusal::NothingChosen)
        return;
    RefreshPlaylistGrid();
}

void frmPlaylistEditor::RemoveAllEntries()
{
    if (m_busy || m_session.entryCount() == 0)
        return;
    // DialogResult is cleared before the question; only an answer of 1 goes on.
    DialogResult = 0;
    if (askSiNo(this, GetString("0050024"), GetString("0050025")) != 1)
        return;
    m_session.removeAll();
    // The count is refreshed whatever removeAll returned.
    UpdateFileCount();
}

void frmPlaylistEditor::MoveUp()
{
    if (!m_busy && m_session.moveCurrent(-1))
        UpdateFileCount();
}

void frmPlaylistEditor::MoveDown()
{
    if (!m_busy && m_session.moveCurrent(+1))
        UpdateFileCount();
}

void frmPlaylistEditor::moveDroppedRow(int fromRow, int toRow)
{
    // Grid rows are 0-based and session positions 1-based: dragging row 0 onto row 2 moves
    // position 1 to 3.
    if (!m_busy && m_session.moveEntry(fromRow + 1, toRow + 1))
        UpdateFileCount();
}

void frmPlaylistEditor::Shuffle()
{
    if (m_busy || m_session.entryCount() == 0)
        return;
    const BusyFlag busy(m_busy);
    showWaiting();
    m_session.shuffle();
    // showPlaylist is not used, so the shuffled rows stay as the session placed them; the grid is
    // brought back by hand.
    m_gridStack->setCurrentWidget(m_grdPlaylist);
    m_tmrAttendere->stop();
    UpdateFileCount();
}

// ---- named playlists ----

void frmPlaylistEditor::AddNamedPlaylist()
{
    if (m_busy)
        return;
    // A blank name gives NothingChosen, which ends the flow without a message.
    PlaylistRefusal refusal = m_session.addNamedPlaylist(askPlaylistName(this));
    // A taken name is asked again.
    while (refusal == PlaylistRefusal::NameTaken) {
        showSiNoNotice(this, GetString("0150001"), GetString("0150007"), GetString("0140022"));
        refusal = m_session.addNamedPlaylist(askPlaylistName(this));
    }
    if (refusal == PlaylistRefusal::None)
        fillNamedPlaylists(m_session.namedIndexOf(m_session.current()));
}

void frmPlaylistEditor::RemoveNamedPlaylist()
{
    if (m_busy || m_cmbPlaylist->count() == 0)
        return;
    DialogResult = 0;
    if (askSiNo(this, GetString("0050037"), GetString("0050038") + " '" + m_cmbPlaylist->currentText() + "'?") != 1)
        return;
    m_session.removeCurrentPlaylist();
    // After the delete, the first remaining playlist is selected, so the session no longer edits
    // the deleted one.
    fillNamedPlaylists(0);
}

// ---- import, report, previews ----

void frmPlaylistEditor::Import()
{
    // With no playlist chosen the import does nothing. With the playlist full it explains why and
    // stops before asking for a file.
    if (m_busy || m_session.canAdd() == PlaylistRefusal::NoPlaylistChosen)
        return;
    m_lstImport->clear();
    if (m_session.canAdd() == PlaylistRefusal::LimitReached) {
        showMessageBox(this, MessageIcon::Information, MessageButtons::Ok, GetString("0050027"), GetString("0050026"));
        return;
    }
    const QString file = pickOpenFile(this, GetString("0050030"), mp3Folder(), "File TXT,M3U (*.txt *.m3u *.TXT *.M3U)");
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    const auto read = readPlaylistFile(file);
    if (!read) {
        showMessageBox(this, MessageIcon::Warning, MessageButtons::Ok, GetString("0050030"),
                       GetString("0050057") + "\r\n" + file);
        return;
    }
    const QList<PlaylistFile>& files = *read;
    for (const PlaylistFile& entry : files)
        m_lstImport->addItem(entry.filePath + entry.fileName);
    if (files.isEmpty())
        return;
    const BusyFlag busy(m_busy);
    showWaiting();
    addFiles(files);
}

void frmPlaylistEditor::Report()
{
    if (m_busy)
        return;
    BusyCursor busy;
    const QString page = m_session.writeReport();
    // Opens nothing when no report page exists.
    if (!page.isEmpty())
        openWithDefaultApplication(page);
}

void frmPlaylistEditor::PlaySelectedFile()
{
    const QString path = m_browser->selectedPath();
    if (!path.isEmpty())
        m_preview->play(m_mci1, m_cmdPlayFileSx, path);
}

void frmPlaylistEditor::PlayCurrentEntry()
{
    const QString path = m_session.currentEntryPath();
    if (path.isEmpty())
        return;
    // The entry's file may have moved or gone since it was added.
    if (!QFileInfo(path).isFile()) {
        showSiNoNotice(this, GetString("9011018"), GetString("9011017") + "\r\n" + path, GetString("0140022"));
        return;
    }
    m_preview->play(m_mciPreview, m_cmdPlayMp3, path);
}

// ---- save and close ----

void frmPlaylistEditor::Save()
{
    // After a successful save the session is no longer modified, so closing asks nothing.
    if (saveAll())
        close();
}

// Exports and commits the working copy. False when the editor has to stay open: busy, or
// playlist.mdb could not be replaced (the working copy still holds every change).
bool frmPlaylistEditor::saveAll()
{
    if (m_busy)
        return false;
    QString commitError;
    {
        const BusyFlag busy(m_busy);
        m_preview->stopAll();
        WindowHost host(this);
        host.progressWindow()->show();
        showWaiting();
        // The grid lets go of the rows and the rows are closed before the export uses the
        // connection and the commit replaces the file.
        m_model->setRowSet(nullptr);
        m_session.rows().close();
        // Exports from the working copy before it is committed.
        const OperationReport report = exportPlaylists(
            m_session.connection(), {m_session.projectFolder(), m_session.layout(), m_session.current()}, host);
        commitError = m_session.commit();
        // The progress window closes before any problem notice appears.
        host.progressWindow()->close();
        if (!report.problems.isEmpty())
            showSaveProblems(report);
    }
    // Checked after the busy scope, so m_busy is already clear when the grid is rebuilt.
    if (!commitError.isEmpty()) {
        showSiNoNotice(this, GetString("0050046"), GetString("0050050") + "\r\n" + commitError, GetString("0050041"));
        // Opens the working copy again and rebinds the grid; the editor stays open with every
        // change kept.
        m_session.reopen();
        RefreshPlaylistGrid();
        return false;
    }
    return true;
}

// The problems of a save, one section per kind, each file on its own line.
void frmPlaylistEditor::showSaveProblems(const OperationReport& report)
{
    using Kind = OperationProblem::Kind;
    const auto filesOf = [&report](Kind kind) {
        QStringList files;
        for (const OperationProblem& problem : report.problems) {
            if (problem.kind != kind)
                continue;
            // NotWritten entries are shown as given; the others are shown with native separators.
            const QString file = kind == Kind::NotWritten ? problem.file : QDir::toNativeSeparators(problem.file);
            files << (problem.reason.isEmpty() ? file : file + " (" + problem.reason + ")");
        }
        return files;
    };
    QStringList text;
    const std::pair<const char*, Kind> sections[] = {
        {"0050047", Kind::KeptInPlace}, {"0050048", Kind::NotCopied}, {"0050049", Kind::NotWritten}};
    for (const auto& [code, kind] : sections) {
        const QStringList files = filesOf(kind);
        if (files.isEmpty())
            continue;
        // A blank line separates the sections.
        if (!text.isEmpty())
            text << QString();
        text << GetString(code) << limited(files);
    }
    showSiNoNotice(this, GetString("0050046"), text.join("\r\n"), GetString("0050041"));
}

// With unsaved changes the user chooses: save them (the editor closes only when the save
// succeeds), throw them away, or go back to the editor.
bool frmPlaylistEditor::mayClose()
{
    if (!m_session.isModified())
        return true;
    switch (askAboutUnsavedChanges(this, GetString("9300005"))) {
    // True only when the commit succeeded, so a failed save keeps the editor open.
    case UnsavedChoice::Save: return saveAll();
    case UnsavedChoice::Discard: return true;
    case UnsavedChoice::GoBack: return false;
    }
    // Any other answer keeps the editor open.
    return false;
}

void frmPlaylistEditor::closeEvent(QCloseEvent* event)
{
    if (m_busy || !mayClose()) {
        event->ignore();
        return;
    }
    m_preview->stopAll();
    m_infoTimer->stop();
    m_tmrAttendere->stop();
    // The model is detached before the rows go away with the working copy.
    m_model->setRowSet(nullptr);
    // After a commit, playlist.mdb already holds the changes; after Discard, they are dropped
    // here.
    m_session.discard();
    // Takes the screen to show next from ProssimoFormDaMostrare into frmDaMostrare and leaves an
    // empty ScreenRef behind.
    frmDaMostrare = std::exchange(ProssimoFormDaMostrare, ScreenRef());
    Screen::closeEvent(event);
}

// Escape closes (Cancel); Enter presses the button that has the focus, else saves. The lists and
// the grid keep Enter for themselves.
void frmPlaylistEditor::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        event->accept();
        close();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        // Item views and combo boxes keep Enter for themselves; elsewhere the focused button is
        // pressed, or else the editor saves.
        if (!qobject_cast<QAbstractItemView*>(focusWidget()) && !qobject_cast<QComboBox*>(focusWidget()))
            pressDefault(this, [this] { Save(); });
        return;
    default:
        Screen::keyPressEvent(event);
    }
}

frmPlaylistEditor* openPlaylistEditor(QWidget* hub)
{
    auto* editor = new frmPlaylistEditor;
    // The hub is hidden while the editor is open and set as its next screen, so it returns when
    // the editor closes.
    editor->ProssimoFormDaMostrare = ScreenRef(hub);
    editor->show();
    if (hub)
        hub->hide();
    return editor;
}
