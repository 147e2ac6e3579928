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
#include "playlist/ui/frmPlaylistName.h"
#include "project/ProjectFiles.h"
#include "report/PlaylistReport.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int kFormNumber = 5;
constexpr int kWaitBlinkMs = 500;
constexpr int kListedProblems = 15; // files named per section of the save's problem notice

// Marks the editor busy for a long step: actions and the close box wait until it ends.
class BusyFlag {
public:
    explicit BusyFlag(bool& flag) : m_flag(flag) { m_flag = true; }
    ~BusyFlag() { m_flag = false; }
    BusyFlag(const BusyFlag&) = delete;
    BusyFlag& operator=(const BusyFlag&) = delete;

private:
    bool& m_flag;
};


QFrame* panelFrame(QWidget* parent, const QString& name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::StyledPanel);
    return frame;
}

// A picture button and the label beside it, both running `action`.
template <class Action>
void wireButton(QToolButton* button, ClickableLabel* label, Action action)
{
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
    BusyCursor busy;
    setWindowTitle("Playlist editor");
    m_model = new RowSetTableModel(this);
    m_preview = new PreviewGroup(this);
    m_mci1 = m_preview->addChannel("mci1");
    m_mciPreview = m_preview->addChannel("mciPreview");

    auto* fileSide = new QWidget(this);
    auto* playlistSide = new QWidget(this);
    buildFileSide(fileSide);
    buildPlaylistSide(playlistSide);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName("splEditor");
    splitter->addWidget(fileSide);
    splitter->addWidget(playlistSide);
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
    splitter->setChildrenCollapsible(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 8);
    layout->addWidget(splitter, 1);
    layout->addLayout(buildButtonBar());
    resize(1040, 660);

    // Load
    TranslateForm(this, kFormNumber);
    m_model->setColumns({{"FileName", GetString("0050012"), {}}, {"FilePath", GetString("0050045"), {}}});
    m_model->bindView(m_grdPlaylist);
    m_textPlaylist = GetString("0050016");
    m_textEntries = GetString("0050017");
    if (AppSettings.UseExternalPlayer) {
        m_preview->setUseExternalPlayer(true);
        findChild<QWidget*>("cmdStopFileSx")->hide();
        findChild<QWidget*>("cmdStopMp3")->hide();
    }
    m_session.open();
    setUpChooser();
    setMp3Folder(lastMp3Folder());
    UpdateFileCount();
}

frmPlaylistEditor::~frmPlaylistEditor()
{
    if (m_model)
        m_model->setRowSet(nullptr);
}

// ---- building the screen ----

void frmPlaylistEditor::buildFileSide(QWidget* side)
{
    m_browser = new Mp3FolderBrowser(side, "lblCartellaMp3");
    connect(m_browser, &Mp3FolderBrowser::folderChanged, this, [this] {
        // The picked file has gone with the folder.
        m_infoTimer->stop();
        m_panel->ClearFileInfo();
        m_cmdAggiungiFile->hide();
    });
    connect(m_browser, &Mp3FolderBrowser::fileClicked, this, &frmPlaylistEditor::filePicked);
    m_lstImport = new QListWidget(side);
    m_lstImport->setObjectName("lstImport");
    m_lstImport->hide();

    m_panel = new FileInfoPanel(FileInfoScreen::PlaylistEditor, side, "shafraFileInfo", "15", "31");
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
    m_infoTimer = new DelayedFileInfo(m_panel, DelayedFileInfo::kDefaultDelayMs, [this] { return m_browser->selectedPath(); },
                                      this);

    m_cmdAggiungiFile = makePictureButton(side, "cmdAggiungiFile", appIcon(AppIcon::Forward), GetString("0050051"), 32);
    m_cmdAggiungiFile->hide();
    m_panel->setAddButton(m_cmdAggiungiFile);
    connect(m_cmdAggiungiFile, &QToolButton::clicked, this, &frmPlaylistEditor::AddSelectedFile);
    auto* cmdAggiungiTuttiFiles = makePictureButton(side, "cmdAggiungiTuttiFiles", appIcon(AppIcon::Add), GetString("0050052"), 32);
    connect(cmdAggiungiTuttiFiles, &QToolButton::clicked, this, &frmPlaylistEditor::AddAllFiles);
    auto* cmdRimuoviFile = makePictureButton(side, "cmdRimuoviFile", appIcon(AppIcon::Back), GetString("0050053"), 32);
    connect(cmdRimuoviFile, &QToolButton::clicked, this, &frmPlaylistEditor::RemoveSelectedEntry);
    auto* cmdRimuoviTuttiFile = makePictureButton(side, "cmdRimuoviTuttiFile", appIcon(AppIcon::Remove), GetString("0050024"), 32);
    connect(cmdRimuoviTuttiFile, &QToolButton::clicked, this, &frmPlaylistEditor::RemoveAllEntries);

    auto* lists = new QVBoxLayout;
    lists->addWidget(makeHeading(side, {}, GetString("0140040")));
    lists->addWidget(m_browser, 1);
    lists->addWidget(m_panel);
    auto* transfer = new QVBoxLayout;
    transfer->addStretch();
    transfer->addWidget(m_cmdAggiungiFile);
    transfer->addWidget(cmdAggiungiTuttiFiles);
    transfer->addSpacing(24);
    transfer->addWidget(cmdRimuoviFile);
    transfer->addWidget(cmdRimuoviTuttiFile);
    transfer->addStretch();
    auto* layout = new QHBoxLayout(side);
    layout->setContentsMargins(0, 0, 4, 0);
    layout->addLayout(lists, 1);
    layout->addLayout(transfer);
}

QWidget* frmPlaylistEditor::buildInputFrame()
{
    auto* frame = panelFrame(this, "picFraIngresso");
    auto* lblIngressi = new QLabel("Inputs", frame);
    lblIngressi->setObjectName("lblIngressi");
    setTag(lblIngressi, "13");
    auto* grid = new QGridLayout(frame);
    grid->addWidget(lblIngressi, 0, 0, 1, 3);
    for (int i = 0; i < 3; ++i) {
        m_chkIn[i] = new QCheckBox(frame);
        m_chkIn[i]->setObjectName("chkIn");
        setIndex(m_chkIn[i], i + 1);
        m_shaIn[i] = new QFrame(frame);
        m_shaIn[i]->setObjectName("shaIn");
        setIndex(m_shaIn[i], i + 1);
        m_shaIn[i]->setFixedSize(14, 14);
        auto* number = new QLabel("IN" + QString::number(i + 1), frame);
        number->setObjectName("lblPlaylistNumber");
        setIndex(number, i + 1);
        auto* cell = new QHBoxLayout;
        cell->addWidget(m_chkIn[i]);
        cell->addWidget(number);
        cell->addWidget(m_shaIn[i]);
        cell->addSpacing(6);
        grid->addLayout(cell, 1, i);
        showInputBox(i);
        connect(m_chkIn[i], &QCheckBox::toggled, this, [this, i] { showInputBox(i); });
        connect(m_chkIn[i], &QCheckBox::clicked, this, &frmPlaylistEditor::inputBoxClicked);
    }
    frame->hide();
    return frame;
}

QWidget* frmPlaylistEditor::buildChooserFrame()
{
    auto* frame = panelFrame(this, "picfraSelezionePlaylist");
    auto* lblSelectPlaylist = new QLabel("Select playlist", frame);
    lblSelectPlaylist->setObjectName("lblSelectPlaylist");
    setTag(lblSelectPlaylist, "36");
    m_cmbPlaylist = new QComboBox(frame);
    m_cmbPlaylist->setObjectName("cmbPlaylist");
    m_cmbPlaylist->setMinimumContentsLength(12);
    connect(m_cmbPlaylist, &QComboBox::currentIndexChanged, this, &frmPlaylistEditor::applyChooserSelection);
    connect(m_cmbPlaylist, &QComboBox::activated, this, &frmPlaylistEditor::userPickedChooserItem);
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(lblSelectPlaylist);
    layout->addWidget(m_cmbPlaylist);
    frame->hide();
    return frame;
}

QWidget* frmPlaylistEditor::buildNamedFrame()
{
    auto* frame = panelFrame(this, "picfraAddRemovePL");
    auto* lblAddRemovePlaylist = new QLabel("Named playlists", frame);
    lblAddRemovePlaylist->setObjectName("lblAddRemovePlaylist");
    setTag(lblAddRemovePlaylist, "42");
    auto* picAggiungiPL = makePictureButton(frame, "picAggiungiPL", appIcon(AppIcon::Add), {}, 24);
    auto* lblAggiungi = makeButtonLabel(frame, "lblAggiungi", "Add", "43");
    auto* picRimuoviPL = makePictureButton(frame, "picRimuoviPL", appIcon(AppIcon::Remove), {}, 24);
    auto* lblRimuovi = makeButtonLabel(frame, "lblRimuovi", "Remove", "44");
    wireButton(picAggiungiPL, lblAggiungi, [this] { AddNamedPlaylist(); });
    wireButton(picRimuoviPL, lblRimuovi, [this] { RemoveNamedPlaylist(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(picAggiungiPL);
    buttons->addWidget(lblAggiungi);
    buttons->addSpacing(12);
    buttons->addWidget(picRimuoviPL);
    buttons->addWidget(lblRimuovi);
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(lblAddRemovePlaylist);
    layout->addLayout(buttons);
    frame->hide();
    return frame;
}

void frmPlaylistEditor::buildPlaylistSide(QWidget* side)
{
    m_picFraIngresso = buildInputFrame();
    m_picfraSelezionePlaylist = buildChooserFrame();
    m_picfraAddRemovePL = buildNamedFrame();
    auto* choosers = new QHBoxLayout;
    choosers->addWidget(m_picFraIngresso);
    choosers->addWidget(m_picfraSelezionePlaylist);
    choosers->addWidget(m_picfraAddRemovePL);
    choosers->addStretch();

    m_grdPlaylist = new QTableView(side);
    m_grdPlaylist->setObjectName("grdPlaylist");
    m_grdPlaylist->horizontalHeader()->setStretchLastSection(true);
    m_grdPlaylist->horizontalHeader()->setDefaultSectionSize(240);
    m_grdPlaylist->verticalHeader()->setDefaultSectionSize(22);
    m_grdPlaylist->setAlternatingRowColors(true);
    m_grdPlaylist->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lblAttendere = new QLabel("..Wait...", side);
    m_lblAttendere->setObjectName("lblAttendere");
    setTag(m_lblAttendere, "28");
    m_lblAttendere->setAlignment(Qt::AlignCenter);
    QFont big = m_lblAttendere->font();
    big.setPointSizeF(big.pointSizeF() * 2);
    big.setBold(true);
    m_lblAttendere->setFont(big);
    m_lblAttendere->setStyleSheet("color: red;");
    m_gridStack = new QStackedWidget(side);
    m_gridStack->addWidget(m_grdPlaylist);
    m_gridStack->addWidget(m_lblAttendere);
    m_tmrAttendere = new QTimer(this);
    m_tmrAttendere->setObjectName("tmrAttendere");
    m_tmrAttendere->setInterval(kWaitBlinkMs);
    connect(m_tmrAttendere, &QTimer::timeout, this, [this] {
        const bool red = m_lblAttendere->styleSheet().contains("red");
        m_lblAttendere->setStyleSheet(red ? "color: green;" : "color: red;");
    });

    m_lblPlaylistFiles = new QLabel(side);
    m_lblPlaylistFiles->setObjectName("lblPlaylistFiles");
    setTag(m_lblPlaylistFiles, "16");
    auto* cmdSpostaSu = makePictureButton(side, "cmdSpostaSu", appIcon(AppIcon::Up), GetString("0050054"), 24);
    auto* cmdSpostaGiu = makePictureButton(side, "cmdSpostaGiu", appIcon(AppIcon::Down), GetString("0050055"), 24);
    auto* cmdRandom = makePictureButton(side, "cmdRandom", appIcon(AppIcon::Settings), {}, 24);
    auto* lblRandom = makeButtonLabel(side, "lblRandom", "Shuffle", "5");
    connect(cmdSpostaSu, &QToolButton::clicked, this, &frmPlaylistEditor::MoveUp);
    connect(cmdSpostaGiu, &QToolButton::clicked, this, &frmPlaylistEditor::MoveDown);
    wireButton(cmdRandom, lblRandom, [this] { Shuffle(); });
    m_cmdPlayMp3 = makePictureButton(side, "cmdPlayMp3", appIcon(AppIcon::PlayOff), GetString("0050006"), 24);
    auto* cmdStopMp3 = makePictureButton(side, "cmdStopMp3", appIcon(AppIcon::Stop), GetString("0050056"), 24);
    auto* lblAnteprima = makeButtonLabel(side, "lblAnteprima", "Preview", "6");
    m_preview->addPlayButton(m_cmdPlayMp3);
    wireButton(m_cmdPlayMp3, lblAnteprima, [this] { PlayCurrentEntry(); });
    connect(cmdStopMp3, &QToolButton::clicked, m_preview, &PreviewGroup::stopAll);

    auto* tools = new QHBoxLayout;
    tools->addWidget(m_lblPlaylistFiles);
    tools->addStretch();
    tools->addWidget(cmdSpostaSu);
    tools->addWidget(cmdSpostaGiu);
    tools->addSpacing(8);
    tools->addWidget(cmdRandom);
    tools->addWidget(lblRandom);
    tools->addSpacing(16);
    tools->addWidget(m_cmdPlayMp3);
    tools->addWidget(cmdStopMp3);
    tools->addWidget(lblAnteprima);
    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(4, 0, 0, 0);
    layout->addLayout(choosers);
    layout->addWidget(m_gridStack, 1);
    layout->addLayout(tools);
}

QLayout* frmPlaylistEditor::buildButtonBar()
{
    struct Entry {
        const char* picture;
        const char* label;
        const char* caption;
        const char* tag;
        AppIcon icon;
        void (frmPlaylistEditor::*action)();
    };
    const Entry left[] = {
        {"picAnnulla", "lblAnnulla", "Cancel", "7", AppIcon::Exit, nullptr},
        {"picReport", "lblReport", "Report", "8", AppIcon::Report, &frmPlaylistEditor::Report},
        {"picImporta", "lblImporta", "Import", "29", AppIcon::Open, &frmPlaylistEditor::Import},
    };
    auto* bar = new QHBoxLayout;
    const auto add = [this, bar](const Entry& e) {
        auto* picture = makePictureButton(this, e.picture, appIcon(e.icon), {}, 32);
        auto* label = makeButtonLabel(this, e.label, e.caption, e.tag);
        const auto action = e.action;
        if (action)
            wireButton(picture, label, [this, action] { (this->*action)(); });
        else
            wireButton(picture, label, [this] { close(); });
        bar->addWidget(picture);
        bar->addWidget(label);
        bar->addSpacing(14);
    };
    for (const Entry& e : left)
        add(e);
    bar->addStretch();
    add({"picSave", "lblSave", "Save", "9", AppIcon::Save, &frmPlaylistEditor::Save});
    return bar;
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
        fillNamedPlaylists(m_session.namedPlaylists().size() >= 2 ? 1 : 0);
        return;
    }
    {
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
    m_model->setRowSet(nullptr);
    m_session.choose(n);
    m_model->setRowSet(&m_session.rows());
    m_gridStack->setCurrentWidget(m_grdPlaylist);
    m_tmrAttendere->stop();
    UpdateFileCount();
}

void frmPlaylistEditor::RefreshPlaylistGrid() { showPlaylist(m_session.current()); }

void frmPlaylistEditor::UpdateFileCount()
{
    m_lblPlaylistFiles->setText(m_textPlaylist + "-" + m_textEntries + ": " + QString::number(m_session.entryCount()));
}

void frmPlaylistEditor::showWaiting()
{
    m_gridStack->setCurrentWidget(m_lblAttendere);
    m_tmrAttendere->start();
    yieldToEvents();
}

// ---- folder and file lists ----

void frmPlaylistEditor::setMp3Folder(const QString& folder) { m_browser->setFolder(folder); }

QString frmPlaylistEditor::mp3Folder() const { return m_browser->folder(); }

void frmPlaylistEditor::filePicked()
{
    m_preview->stopAll();
    m_infoTimer->restart();
}

QString frmPlaylistEditor::selectedFile() const { return m_browser->selectedFile(); }

// ---- adding and removing entries ----

void frmPlaylistEditor::AddSelectedFile()
{
    if (m_busy)
        return;
    const QString name = selectedFile();
    switch (m_session.addFile(mp3Folder(), name)) {
    case PlaylistRefusal::NoPlaylistChosen:
        showSiNoNotice(this, GetString("0050039"), GetString("0050040"), GetString("0050041"));
        return;
    case PlaylistRefusal::LimitReached:
        showSiNoNotice(this, GetString("0050026"), GetString("0050027"), GetString("0050041"));
        return;
    case PlaylistRefusal::WriteFailed:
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

void frmPlaylistEditor::AddAllFiles()
{
    const QStringList names = m_browser->files();
    if (m_busy || names.isEmpty())
        return;
    if (m_session.canAdd() == PlaylistRefusal::NoPlaylistChosen) {
        showSiNoNotice(this, GetString("0050039"), GetString("0050040"), GetString("0050041"));
        return;
    }
    const BusyFlag busy(m_busy);
    showWaiting();
    addFiles(filesOfFolder(mp3Folder(), names));
}

void frmPlaylistEditor::addFiles(const QList<PlaylistFile>& files)
{
    const PlaylistBulkAdd added = m_session.addFiles(files, [] { yieldToEvents(); });
    const bool limitReached = added.outcome.limitReached;
    if (limitReached)
        showMessageBox(this, MessageIcon::Information, MessageButtons::Ok, GetString("0050027"), GetString("0050026"));
    RefreshPlaylistGrid();
    if (limitReached)
        m_session.rows().moveLast();
}

void frmPlaylistEditor::RemoveSelectedEntry()
{
    if (m_busy || m_session.removeCurrent() == PlaylistRefusal::NothingChosen)
        return;
    RefreshPlaylistGrid();
}

void frmPlaylistEditor::RemoveAllEntries()
{
    if (m_busy || m_session.entryCount() == 0)
        return;
    DialogResult = 0;
    if (askSiNo(this, GetString("0050024"), GetString("0050025")) != 1)
        return;
    m_session.removeAll();
    UpdateFileCount();
}

void frmPlaylistEditor::MoveUp()
{
    if (!m_busy)
        m_session.moveCurrent(-1);
}

void frmPlaylistEditor::MoveDown()
{
    if (!m_busy)
        m_session.moveCurrent(+1);
}

void frmPlaylistEditor::Shuffle()
{
    if (m_busy || m_session.entryCount() == 0)
        return;
    const BusyFlag busy(m_busy);
    showWaiting();
    m_session.shuffle();
    m_gridStack->setCurrentWidget(m_grdPlaylist);
    m_tmrAttendere->stop();
}

// ---- named playlists ----

void frmPlaylistEditor::AddNamedPlaylist()
{
    if (m_busy)
        return;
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
    fillNamedPlaylists(0);
}

// ---- import, report, previews ----

void frmPlaylistEditor::Import()
{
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
    if (!QFileInfo(path).isFile()) {
        showSiNoNotice(this, GetString("9011018"), GetString("9011017") + "\r\n" + path, GetString("0140022"));
        return;
    }
    m_preview->play(m_mciPreview, m_cmdPlayMp3, path);
}

// ---- save and close ----

void frmPlaylistEditor::Save()
{
    if (m_busy)
        return;
    QString commitError;
    {
        const BusyFlag busy(m_busy);
        m_preview->stopAll();
        WindowHost host(this);
        host.progressWindow()->show();
        showWaiting();
        m_model->setRowSet(nullptr);
        m_session.rows().close();
        const PlaylistExportResult result = exportPlaylists(
            m_session.connection(), {m_session.projectFolder(), m_session.layout(), m_session.current()}, host);
        commitError = m_session.commit();
        host.progressWindow()->close();
        if (result.hasProblems())
            showSaveProblems(result);
    }
    if (!commitError.isEmpty()) {
        // The working copy still holds every change: the editor stays open on it.
        showSiNoNotice(this, GetString("0050046"), GetString("0050050") + "\r\n" + commitError, GetString("0050041"));
        m_session.reopen();
        RefreshPlaylistGrid();
        return;
    }
    close();
}

void frmPlaylistEditor::showSaveProblems(const PlaylistExportResult& result)
{
    QStringList text;
    const auto section = [&text](const QString& code, const QStringList& items) {
        if (items.isEmpty())
            return;
        if (!text.isEmpty())
            text << QString();
        text << GetString(code) << limited(items);
    };
    QStringList kept;
    for (const QString& path : result.keptInPlace)
        kept << QDir::toNativeSeparators(path);
    QStringList notCopied;
    for (const CopyFailure& failure : result.notCopied)
        notCopied << QDir::toNativeSeparators(failure.source) + " (" + failure.reason + ")";
    section("0050047", kept);
    section("0050048", notCopied);
    section("0050049", result.unwrittenFiles);
    showSiNoNotice(this, GetString("0050046"), text.join("\r\n"), GetString("0050041"));
}

void frmPlaylistEditor::closeEvent(QCloseEvent* event)
{
    if (m_busy) {
        event->ignore();
        return;
    }
    m_preview->stopAll();
    m_infoTimer->stop();
    m_tmrAttendere->stop();
    m_model->setRowSet(nullptr);
    m_session.discard();
    frmDaMostrare = std::exchange(ProssimoFormDaMostrare, ScreenRef());
    Screen::closeEvent(event);
}

frmPlaylistEditor* openPlaylistEditor(QWidget* hub)
{
    auto* editor = new frmPlaylistEditor;
    editor->ProssimoFormDaMostrare = ScreenRef(hub);
    editor->show();
    if (hub)
        hub->hide();
    return editor;
}
