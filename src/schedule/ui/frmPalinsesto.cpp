/*
 * The schedule editor window has three parts: a segment grid for the chosen day, a detail panel
 * with the start-time boxes and spot places, and an MP3 browser with file information and
 * previews. It holds a ScheduleSession. Buttons, signals and keys call session operations, turn
 * refusals into messages, then reload through LoadSegments. LoadSegments re-reads the play times
 * and segments, then the current segment's spots via LoadSegmentDetail. A start time is stored
 * when its box loses focus, or through commitPendingTimeEdit before report, save and close. Saving
 * exports the working copy; closing asks about unsaved edits, then discards the working copy once.
 */
#include "schedule/ui/frmPalinsesto.h"

#include "app/AppState.h"
#include "project/ProjectFiles.h"
#include "app/ui/Dialogs.h"
#include "app/Helpers.h"
#include "card/FileCopy.h"
#include "app/Language.h"
#include "app/ui/TranslateForm.h"
#include "app/RowSet.h"
#include "app/ui/RowSetModel.h"
#include "app/Settings.h"
#include "app/ui/Shell.h"
#include "app/ui/Widgets.h"
#include "app/ui/WindowHost.h"
#include "media/ui/FileInfoPanel.h"
#include "media/ui/Mp3FolderBrowser.h"
#include "media/ui/PreviewChannel.h"
#include "report/ScheduleReport.h"
#include "schedule/ScheduleExport.h"
#include "schedule/ui/SpotPlaces.h"
#include "schedule/StartTimeText.h"
#include "media/FileInfoCaptions.h"
#include "media/DurationCache.h"
#include "media/Mp3Info.h"

#include "ui_frmPalinsesto.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

namespace {

constexpr int kFirstLoadDelayMs = 200;
constexpr int kFirstLayoutDelayMs = 1000;


// Messages join their lines with CR LF.
QString joinedLines(const QStringList& lines) { return lines.join("\r\n"); }

} // namespace

frmPalinsesto* openScheduleEditor(QWidget* hub)
{
    // The editor is created without a parent. The hub is kept in frmDaMostrare and hidden while
    // the editor shows.
    auto* editor = new frmPalinsesto;
    editor->frmDaMostrare = ScreenRef(hub);
    editor->show();
    if (hub)
        hub->hide();
    return editor;
}

frmPalinsesto::frmPalinsesto(QWidget* parent)
    : Screen("frmPalinsesto", parent), m_projectFolder(Project.ProjectFolder),
      m_schedule(PlayerModel::of(Project).scheduleForm()), m_session(ScheduleLimits{m_schedule})
{
    BusyCursor busy;
    m_previews = new PreviewGroup(this);
    m_previews->setUseExternalPlayer(AppSettings.UseExternalPlayer);
    // mci1 plays the file picked in the browser; mciPreview plays the spots of the places.
    m_mci1 = m_previews->addChannel("mci1");
    m_mciPreview = m_previews->addChannel("mciPreview");

    Ui::frmPalinsesto ui;
    ui.setupUi(this);
    m_body = ui.splitter;
    m_buttonBar = ui.buttonBar;
    m_picFraDay = ui.picFraDay;
    m_cmbGiorno = ui.cmbGiorno;
    m_grdSegmenti = ui.grdSegmenti;
    m_lblVociInElenco = ui.lblVociInElenco;
    m_lblDurataGiorno = ui.lblDurataGiorno;
    m_picDettaglio = ui.picDettaglio;
    m_txtOre = ui.txtOre;
    m_txtMin = ui.txtMin;
    m_places = ui.spotPlaces;
    m_places->setObjectName("SpotPlaces"); // the form cannot give a member its class's name
    ui.splitter->setStretchFactor(0, 0);
    ui.splitter->setStretchFactor(1, 1);
    // The left pane keeps its width when the window grows; the right pane takes the extra space.
    ui.splitter->setSizes({320, 780});
    buildMp3Area(ui.mp3Layout);
    setUpSegmentGrid();
    setUpDetailPanel();
    setIcons({{ui.picAggiungiSegmento, AppIcon::Add}, {ui.picRimuoviSegmento, AppIcon::Remove},
              {ui.picCopiaSegmento, AppIcon::Open}, {ui.picReport, AppIcon::Report}, {ui.picSave, AppIcon::Save},
              {ui.picAnnulla, AppIcon::Exit}});
    wireButton(ui.picAggiungiSegmento, ui.lblAggiungi, &frmPalinsesto::AddSegment);
    wireButton(ui.picRimuoviSegmento, nullptr, &frmPalinsesto::RemoveSegment);
    wireButton(ui.picCopiaSegmento, ui.lblDuplicaSegmento, &frmPalinsesto::DuplicateSegment);
    wireButton(ui.picReport, ui.lblReport, &frmPalinsesto::Report);
    wireButton(ui.picSave, ui.lblSave, &frmPalinsesto::Save);
    wireButton(ui.picAnnulla, ui.lblAnnulla, &frmPalinsesto::Cancel);
    // The MP3 area comes after the day choice in the Tab order.
    moveInTabOrder(m_browser, m_cmbGiorno);
    moveInTabOrder(m_fileInfo, m_browser->fileList());

    m_tmrIniziale = new QTimer(this);
    m_tmrIniziale->setObjectName("tmrIniziale");
    m_tmrIniziale->setSingleShot(true);
    m_tmrIniziale->setInterval(kFirstLoadDelayMs);
    m_tmrAggiornaLayout = new QTimer(this);
    m_tmrAggiornaLayout->setObjectName("tmrAggiornaLayout");
    m_tmrAggiornaLayout->setSingleShot(true);
    m_tmrAggiornaLayout->setInterval(kFirstLayoutDelayMs);

    // Load
    TranslateForm(this, kFormNumber);
    // Qt shows "[*]" as a mark while windowModified is set; LoadSegments sets it from the session.
    setWindowTitle(windowTitle() + "[*]"); // marked while the schedule has unsaved edits
    m_mnuDuplicaRiga->setText(GetString("0140038"));
    // Each item stores its weekday, 1..7, as data; the text comes from string "014000" followed by
    // the day.
    for (int day = 1; day <= 7; ++day)
        m_cmbGiorno->addItem(GetString("014000" + QString::number(day)), day);
    // This runs before connectActions, so filling the list and choosing the first item call no
    // slot.
    m_cmbGiorno->setCurrentIndex(0);
    m_session.open(m_projectFolder);
    layOutForPlayer();
    m_browser->setFolder(lastMp3Folder());
    connectActions();
    // The first load uses the session's starting day, 1 or 0; m_tmrIniziale loads the chosen day
    // again once the window shows.
    LoadSegments(-1);
    // When it fires, the spot buttons are laid out once more.
    m_tmrAggiornaLayout->start();
}

// Releases the working copy if closeEvent has not already done so.
frmPalinsesto::~frmPalinsesto() { releaseWorkingCopy(); }

void frmPalinsesto::buildMp3Area(QBoxLayout* area)
{
    QWidget* parent = area->parentWidget();
    m_browser = new Mp3FolderBrowser(parent, "lblCartellaMp3");
    m_fileInfo = new FileInfoPanel(FileInfoScreen::Palinsesto, parent, "shafraFileInfo", "15", "17");
    m_cmdPlayFileSx = makePictureButton(m_fileInfo, "cmdPlayFileSx", appIcon(AppIcon::PlayOff), {}, 24);
    m_cmdStopFileSx = makePictureButton(m_fileInfo, "cmdStopFileSx", appIcon(AppIcon::Stop), {}, 24);
    auto* lblAnteprimaSx = new QLabel("Preview", m_fileInfo);
    lblAnteprimaSx->setObjectName("lblAnteprimaSx");
    setTag(lblAnteprimaSx, "16");
    m_fileInfo->footer()->addWidget(m_cmdPlayFileSx);
    m_fileInfo->footer()->addWidget(m_cmdStopFileSx);
    m_fileInfo->footer()->addWidget(lblAnteprimaSx);
    m_fileInfo->footer()->addStretch();
    m_previews->addPlayButton(m_cmdPlayFileSx);
    // The file information is shown after a delay, for whichever file the browser has selected at
    // that moment.
    m_delayedInfo = new DelayedFileInfo(m_fileInfo, DelayedFileInfo::kScheduleEditorDelayMs,
                                        [this] { return m_browser->selectedPath(); }, this);
    area->addWidget(m_browser, 1);
    area->addWidget(m_fileInfo);
}

void frmPalinsesto::setUpSegmentGrid()
{
    m_grdSegmenti->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_segmentModel = new RowSetTableModel(this);
    QList<GridColumn> columns = {
        {"StartTime", GetString("9400001"), [](const QVariant& v) { return timeFromDb(v).toString("hh:mm"); }}};
    for (int k = 1; k <= kSpotPlaces; ++k)
        columns << GridColumn{"Spot" + QString::number(k), GetString("9400002") + " " + QString::number(k), {}};
    // How long the segment's spots play, marked when they still play as the next segment starts.
    const QString overlapMark = QStringLiteral("  \u26A0 ") + GetString("9400006");
    // The duration column reads the play times of the last readPlayTimes, so it is only as fresh
    // as the last LoadSegments. The seconds are narrowed to qint32 for Duration.
    columns << GridColumn{"ID", GetString("9400005"), [this, overlapMark](const QVariant& id) {
                              const qlonglong segment = id.toLongLong();
                              const QString length = durationText(Duration(qint32(m_session.segmentSeconds(segment))));
                              return m_session.overlapOf(segment) ? length + overlapMark : length;
                          }};
    m_segmentModel->setColumns(columns);
    m_segmentModel->bindView(m_grdSegmenti);
    // Only the start-time column sizes to its content; the others share the rest.
    m_grdSegmenti->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);

    // The options menu of the grid: duplicate the row.
    m_mnuDuplicaRiga = new QAction("Duplicate", m_grdSegmenti);
    m_mnuDuplicaRiga->setObjectName("mnuDuplicaRiga");
    m_grdSegmenti->addAction(m_mnuDuplicaRiga);
    // The added action appears as the grid's right-click menu.
    m_grdSegmenti->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(m_mnuDuplicaRiga, &QAction::triggered, this, &frmPalinsesto::DuplicateSegment);
}

void frmPalinsesto::setUpDetailPanel()
{
    // eventFilter handles focus changes and keys in both time boxes.
    for (QLineEdit* box : {m_txtOre, m_txtMin})
        box->installEventFilter(this);
    m_spotModel = new RowSetTableModel(this);
    m_spotModel->setColumns(
        {{"FileName", GetString("9400003"), {}},
         {"ID", GetString("9400005"), [this](const QVariant& id) { return durationText(m_spotDurations.value(id.toLongLong())); }},
         {"FilePath", GetString("9400004"), {}}});
    m_spotModel->bindView(m_places->grid());
    m_places->grid()->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    for (int place = 0; place < kSpotPlaces; ++place)
        m_previews->addPlayButton(m_places->playButton(place));
    // UpdateSpotControls shows the panel again once the day has segments.
    m_picDettaglio->hide();
}

void frmPalinsesto::wireButton(QToolButton* button, ClickableLabel* label, void (frmPalinsesto::*action)())
{
    connect(button, &QToolButton::clicked, this, action);
    // The remove-segment button has no label.
    if (label)
        connect(label, &ClickableLabel::clicked, this, action);
}

void frmPalinsesto::layOutForPlayer()
{
    m_picFraDay->setVisible(m_session.limits().form.perWeekday);
    // The hours box is fixed at "00"; SaveStartTime still reads the hours from it.
    if (m_session.limits().form.withinHourZero) {
        // A Panel player's schedule lies within hour 00.
        m_txtOre->setText("00");
        m_txtOre->setReadOnly(true);
        m_txtOre->setEnabled(false);
    }
}

void frmPalinsesto::connectActions()
{
    connect(m_cmbGiorno, &QComboBox::currentIndexChanged, this, &frmPalinsesto::DayChanged);
    // Row changes are ignored while LoadSegments swaps the row set, because LoadSegments calls
    // LoadSegmentDetail itself once afterwards.
    connect(&m_session.segments(), &RowSet::currentRowChanged, this, [this] {
        if (!m_loadingSegments)
            LoadSegmentDetail();
    });
    // The first load timer runs after the window shows, so DayChanged passes its visibility test.
    connect(m_tmrIniziale, &QTimer::timeout, this, &frmPalinsesto::DayChanged);
    connect(m_tmrAggiornaLayout, &QTimer::timeout, this, &frmPalinsesto::UpdateSpotControls);

    connect(m_browser, &Mp3FolderBrowser::folderChanged, this, [this] {
        // The picked file has gone with the folder.
        m_delayedInfo->stop();
        m_fileInfo->ClearFileInfo();
    });
    connect(m_browser, &Mp3FolderBrowser::fileClicked, this, [this] {
        StopPreviews();
        m_delayedInfo->restart();
    });
    connect(m_cmdPlayFileSx, &QToolButton::clicked, this, &frmPalinsesto::PlaySelectedFile);
    connect(m_cmdStopFileSx, &QToolButton::clicked, this, &frmPalinsesto::StopPreviews);

    connect(m_places, &SpotPlaces::addClicked, this, &frmPalinsesto::AddSpot);
    connect(m_places, &SpotPlaces::removeClicked, this, &frmPalinsesto::RemoveSpot);
    connect(m_places, &SpotPlaces::moveClicked, this, &frmPalinsesto::MoveSpot);
    connect(m_places, &SpotPlaces::playClicked, this, &frmPalinsesto::PlaySpot);
    connect(m_places, &SpotPlaces::stopClicked, this, &frmPalinsesto::StopPreviews);
    connect(m_places, &SpotPlaces::filesDropped, this, &frmPalinsesto::DropFiles);

    // A click on any button first takes the focus, so a start time being typed is stored before the
    // button acts.
    for (QToolButton* button : findChildren<QToolButton*>())
        button->setFocusPolicy(Qt::StrongFocus);
    for (ClickableLabel* label : findChildren<ClickableLabel*>())
        label->setFocusPolicy(Qt::ClickFocus);
}

void frmPalinsesto::showEvent(QShowEvent* event)
{
    Screen::showEvent(event);
    // The delayed first load starts only on the first show.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    m_tmrIniziale->start();
}

bool frmPalinsesto::fileAccepted() const { return m_fileInfo->fileAccepted(); }

// ---- days and segments ----

void frmPalinsesto::DayChanged()
{
    // Only while the day list shows on the shown window: filling it at load does nothing.
    if (!isVisible() || !m_picFraDay->isVisible() || m_cmbGiorno->currentIndex() < 0)
        return;
    m_session.setDay(m_cmbGiorno->currentData().toInt());
    LoadSegments(-1);
}

void frmPalinsesto::LoadSegments(qlonglong select)
{
    // While the flag is set, the row set's currentRowChanged does not reload the detail.
    m_loadingSegments = true;
    // The model is detached before its row set is closed and opened again.
    m_segmentModel->setRowSet(nullptr);
    // Play times are read before the grid is filled, so the duration column and the day total use
    // fresh values.
    m_session.readPlayTimes(DurationCache::shared());
    m_session.loadSegments(select);
    // With no segments on the day, the spot grid is hidden.
    m_places->grid()->setVisible(m_session.segmentCount() > 0);
    m_segmentModel->setRowSet(&m_session.segments());
    m_grdSegmenti->setVisible(true);
    m_loadingSegments = false;
    LoadSegmentDetail();
    m_lblVociInElenco->setText(GetString("0140024") + " : " + QString::number(m_session.segments().count()));
    m_lblDurataGiorno->setText(GetString("9400007") + " : " + durationText(Duration(qint32(m_session.daySeconds()))));
    // Every edit path ends in LoadSegments, so the title mark follows the session's modified flag.
    setWindowModified(m_session.modified());
}

void frmPalinsesto::LoadSegmentDetail()
{
    // loadSpots follows the segment row that is now current.
    m_spotModel->setRowSet(nullptr);
    m_session.loadSpots();
    m_spotDurations = m_session.spotDurations(DurationCache::shared());
    // Without an edited segment, the time boxes keep their previous text.
    if (m_session.currentSegment() > 0)
        setTimeBoxes(m_session.currentStartTime());
    m_spotModel->setRowSet(&m_session.spots());
    UpdateSpotControls();
}

void frmPalinsesto::setTimeBoxes(const QTime& time)
{
    // An invalid time leaves the boxes as they are.
    if (!time.isValid())
        return;
    m_txtOre->setText(time.toString("HH"));
    m_txtMin->setText(time.toString("mm"));
}

void frmPalinsesto::notice(const QString& captionCode, const QString& note)
{
    showSiNoNotice(this, GetString(captionCode), note, GetString("0140022"));
}

bool frmPalinsesto::refused(ScheduleRefusal refusal)
{
    // Only the segment and spot limits show a message here. Every other refusal still returns true
    // silently; the time clash is reported by SaveStartTime.
    switch (refusal) {
    case ScheduleRefusal::None:
        return false;
    case ScheduleRefusal::SegmentLimit:
        // The caption is built from the string, the segment limit and a closing parenthesis.
        showSiNoNotice(this, GetString("0140025") + " " + QString::number(segmentLimit()) + ")", GetString("0140026"),
                       GetString("0140022"));
        break;
    case ScheduleRefusal::SpotLimit:
        notice("0140013", GetString("0140014"));
        break;
    default:
        break;
    }
    return true;
}

void frmPalinsesto::AddSegment()
{
    const NewSegment added = m_session.addSegment();
    if (refused(added.refusal))
        return;
    // Reloading with the new ID makes it the current row. Focus goes to the minutes when the hours
    // box is disabled for an hour-00 player.
    LoadSegments(added.id);
    setTimeBoxes(added.start);
    m_picDettaglio->show();
    (m_txtOre->isEnabled() ? m_txtOre : m_txtMin)->setFocus();
}

void frmPalinsesto::RemoveSegment()
{
    if (!m_session.hasCurrentRow())
        return;
    const QString time = dottedTime(m_session.currentStartTime());
    // The question shows the segment's start as "HH.mm"; only answer 1 removes. The result is not
    // examined, and the day is reloaded either way.
    if (askSiNo(this, GetString("0140018"), GetString("0140019") + " " + time + "?") != 1)
        return;
    m_session.removeSegment();
    LoadSegments(-1);
}

void frmPalinsesto::DuplicateSegment()
{
    const NewSegment copy = m_session.duplicateSegment();
    if (refused(copy.refusal))
        return;
    LoadSegments(copy.id);
    setTimeBoxes(copy.start);
    m_picDettaglio->show();
    // Confirms the copy with a notice after the reload.
    notice("0140038", GetString("0140039"));
}

bool frmPalinsesto::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    // Only the two time boxes are handled here; everything else goes to the base filter.
    if (!box || (box != m_txtOre && box != m_txtMin))
        return Screen::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        // Deferred to the event loop, so the selection is made after the focus change, and a
        // click's cursor placement, are finished.
        QTimer::singleShot(0, box, &QLineEdit::selectAll);
        break;
    case QEvent::KeyPress:
        // Returning true swallows the key.
        return timeBoxKey(box, static_cast<QKeyEvent*>(event));
    case QEvent::FocusOut: {
        // Switching to another application or opening a menu does not leave the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            leaveTimeBox(box);
        break;
    }
    default:
        break;
    }
    return Screen::eventFilter(watched, event);
}

// Control keys and digits pass; Enter moves on, from the hours to the minutes to the spot grid.
bool frmPalinsesto::timeBoxKey(QLineEdit* box, QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        (box == m_txtOre ? static_cast<QWidget*>(m_txtMin) : m_places->grid())->setFocus(Qt::TabFocusReason);
        return true;
    }
    const QString text = event->text();
    // Control characters below 14, such as backspace, pass, and so does Escape, which reaches
    // keyPressEvent and closes. Digits pass, and any other printable key is dropped: "7" is typed,
    // "a" is not.
    if (text.isEmpty() || text.at(0).unicode() < 14 || event->key() == Qt::Key_Escape)
        return false;
    return !text.at(0).isDigit();
}

void frmPalinsesto::leaveTimeBox(QLineEdit* box)
{
    // Guards against re-entry: SaveStartTime reloads the grid and may show a notice, and either
    // can take the focus and send the box another FocusOut.
    if (m_leavingTimeBox)
        return;
    m_leavingTimeBox = true;
    // For example, "7" becomes "07", and "75" in the minutes box becomes "00".
    box->setText(normalisedTimePart(box->text(), box == m_txtOre ? 24 : 60));
    // Cleared so that commitPendingTimeEdit does not store this box again once it has lost focus.
    box->setModified(false);
    // true asks for a clash check, so a clash is reported.
    SaveStartTime(true);
    m_leavingTimeBox = false;
}

void frmPalinsesto::commitPendingTimeEdit()
{
    // A box that still has focus, or holds typed text, is stored even though no FocusOut has
    // arrived.
    for (QLineEdit* box : {m_txtOre, m_txtMin})
        if (box->hasFocus() || box->isModified())
            leaveTimeBox(box);
}

void frmPalinsesto::SaveStartTime(bool check)
{
    bool hoursOk = false;
    bool minutesOk = false;
    const int hours = m_txtOre->text().toInt(&hoursOk);
    const int minutes = m_txtMin->text().toInt(&minutesOk);
    // Non-numeric text in either box means nothing is stored.
    if (currentSegment() <= 0 || !hoursOk || !minutesOk)
        return;
    // Only a clash gets a message; the clashing time has been stored anyway.
    if (m_session.setStartTime(hours, minutes, check) == ScheduleRefusal::TimeClash)
        notice("0140020", GetString("0140021") + " (" + dottedTime(QTime(hours, minutes)) + ")");
    // Reloads with the edited segment current.
    LoadSegments(currentSegment());
}

// ---- spots and previews ----

void frmPalinsesto::UpdateSpotControls()
{
    // Stop buttons show only when previews use the built-in player.
    m_places->UpdateSpotControls(m_session.spotCount(), !m_previews->usesExternalPlayer());
    // The detail panel shows only when the day has segments.
    m_picDettaglio->setVisible(m_session.segmentCount() > 0);
}

void frmPalinsesto::AddSpot(int place)
{
    // The file information panel decides whether the picked file counts as playable.
    if (putFile(place, {m_browser->folder(), m_browser->selectedFile()}, m_fileInfo->fileAccepted())
        != ScheduleRefusal::None)
        return;
    LoadSegments(currentSegment());
    UpdateSpotControls();
}

ScheduleRefusal frmPalinsesto::putFile(int place, const SpotFile& file, bool playable)
{
    const ScheduleRefusal refusal = m_session.putSpot(place, file.folder, file.name, playable);
    // Shows the limit messages; the refusal is returned for the caller to act on.
    refused(refusal);
    return refusal;
}

void frmPalinsesto::DropFiles(int place, const QStringList& paths)
{
    if (currentSegment() <= 0)
        return;
    StopPreviews();
    m_spotModel->setRowSet(nullptr); // the spots are read again after each file
    // Places fill without gaps: a drop below the spots starts at the first empty place.
    place = std::min(place, m_session.spotCount());
    const QList<SpotFile> files = spotFilesOf(paths);
    QStringList left;
    for (const SpotFile& file : files) {
        // Once one file finds no free place, it and every later file are listed instead. For
        // example, with 2 spots and 8 places, 8 files dropped go to places 2..7 and the last 2 are
        // listed.
        if (!left.isEmpty() || place >= kSpotPlaces) {
            left << AddBackslash(file.folder) + file.name;
            continue;
        }
        const QString path = AddBackslash(file.folder) + file.name;
        const ScheduleRefusal refusal =
            putFile(place, file, acceptsFile(FileAcceptance::PlayerCompatible, GetMp3Info(path)));
        if (refusal == ScheduleRefusal::None) {
            ++place;
            // The spots are read again, so the next put sees the spot just added. Otherwise
            // placeActions would count the next place as beyond the first empty one.
            m_session.loadSpots();
        } else if (refusal != ScheduleRefusal::FileRefused) {
            break; // said already, and the same for every other file
        }
    }
    LoadSegments(currentSegment());
    UpdateSpotControls();
    if (!left.isEmpty())
        notice("9400020", GetString("9400021") + "\r\n" + joinedLines(left));
}

void frmPalinsesto::RemoveSpot(int place)
{
    // The list reloads after a write failure too, and only a missing segment skips it.
    if (m_session.removeSpot(place) == ScheduleRefusal::NoSegment)
        return;
    LoadSegments(currentSegment());
}

void frmPalinsesto::MoveSpot(int place, bool up)
{
    if (!m_previews->usesExternalPlayer())
        StopPreviews();
    const qlonglong moved = m_session.moveSpot(place, up);
    if (moved <= 0)
        return;
    LoadSegments(currentSegment());
    // After the reload, the moved spot becomes the current row of the spots.
    m_session.standOnSpot(moved);
    if (!up)
        m_places->grid()->setVisible(true);
}

void frmPalinsesto::PlaySpot(int place)
{
    const QString path = m_session.spotPath(place);
    if (path.isEmpty())
        return;
    // A spot whose file is missing on disk gives a notice naming the path.
    if (!QFileInfo(path).isFile()) {
        notice("9011018", GetString("9011017") + "\r\n" + path);
        return;
    }
    // Spot previews use mciPreview and are tied to the play button of that place.
    m_previews->play(m_mciPreview, m_places->playButton(place), path);
}

void frmPalinsesto::PlaySelectedFile()
{
    const QString path = m_browser->selectedPath();
    if (path.isEmpty())
        return;
    m_previews->play(m_mci1, m_cmdPlayFileSx, path);
}

void frmPalinsesto::StopPreviews() { m_previews->stopAll(); }

// ---- the button bar ----

void frmPalinsesto::Report()
{
    // The pending time is stored and the play times re-read, so the report shows the current times
    // and overlaps.
    commitPendingTimeEdit();
    m_session.readPlayTimes(DurationCache::shared());
    const QString page =
        WriteScheduleReport(m_session.database().connection(), m_projectFolder, m_schedule, kScheduleReportName,
                            GetString("0140029"), m_session.overlaps());
    if (!page.isEmpty())
        openWithDefaultApplication(page);
}

void frmPalinsesto::closeLists()
{
    // The models are detached before the row sets they show are closed.
    m_segmentModel->setRowSet(nullptr);
    m_spotModel->setRowSet(nullptr);
    m_session.closeRows();
}

void frmPalinsesto::Save()
{
    // The window closes only after a successful save; the session is marked saved by then, so
    // closing asks nothing more.
    if (saveSchedule())
        close();
}

bool frmPalinsesto::saveSchedule()
{
    commitPendingTimeEdit();
    m_session.readPlayTimes(DurationCache::shared());
    // Known overlaps do not block a save; the user chooses whether to go on.
    if (!m_session.overlaps().isEmpty() && !saveDespiteOverlaps())
        return false;
    StopPreviews();
    // The detail panel is hidden while the export runs.
    m_picDettaglio->hide();
    OperationReport report;
    {
        BusyCursor busy;
        // The export yields to the window system between its steps; the editor waits meanwhile.
        m_body->setEnabled(false);
        m_buttonBar->setEnabled(false);
        // The row sets are closed before the export reads the database.
        closeLists();
        WindowHost host(this);
        ScheduleExportOptions options;
        options.projectFolder = m_projectFolder;
        options.form = m_schedule;
        report = exportSchedule(m_session.database(), options, host);
        m_body->setEnabled(true);
        m_buttonBar->setEnabled(true);
    }
    showSaveOutcome(report);
    if (report.status == OperationReport::Status::Failed) {
        // The edits are only in the working copy: keep it and stay open.
        m_session.reopen();
        LoadSegments(-1);
        return false;
    }
    // Cleared so that closing does not ask about unsaved edits.
    m_session.markSaved();
    return true;
}

bool frmPalinsesto::saveDespiteOverlaps()
{
    QStringList lines;
    for (const ScheduleOverlap& overlap : m_session.overlaps()) {
        // Day-0 overlaps get no day name in front of the time.
        const QString day = overlap.day > 0 ? GetString("014000" + QString::number(overlap.day)) + " " : QString();
        lines << day + dottedTime(overlap.start) + ": " + overlapSentence(overlap);
    }
    Prompt prompt = Prompt::messageBox(MessageIcon::Warning, MessageButtons::YesNo, GetString("9400009"),
                                       GetString("9400015") + "\r\n" + joinedLines(lines), Answer::No);
    prompt.buttonTexts = {GetString("9400016"), GetString("9300008")};
    return dialogs().ask(this, prompt) == Answer::Yes;
}

void frmPalinsesto::showSaveOutcome(const OperationReport& report)
{
    const auto files = [&](OperationProblem::Kind kind) {
        QStringList files;
        for (const OperationProblem& problem : report.problems)
            if (problem.kind == kind)
                files << problem.file;
        return files;
    };
    // Each problem kind gives one notice listing its files; files kept in place and files not
    // copied share a caption.
    for (const auto& [kind, caption, text] :
         {std::tuple{OperationProblem::Kind::KeptInPlace, "0140041", "0140042"},
          std::tuple{OperationProblem::Kind::NotCopied, "0140041", "0140043"},
          std::tuple{OperationProblem::Kind::NotWritten, "0140044", "0140045"}}) {
        if (const QStringList listed = files(kind); !listed.isEmpty())
            notice(caption, GetString(text) + "\r\n" + joinedLines(listed));
    }
    if (report.status == OperationReport::Status::Failed)
        notice("0140044", GetString("0140046"));
}

void frmPalinsesto::Cancel() { close(); }

void frmPalinsesto::releaseWorkingCopy()
{
    // Runs only once, whether reached from closeEvent or from the destructor.
    if (m_released)
        return;
    m_released = true;
    // Pending file information and previews are stopped before the lists close and the working
    // copy is discarded.
    m_delayedInfo->stop();
    m_previews->stopAll();
    closeLists();
    m_session.discard();
}

void frmPalinsesto::closeEvent(QCloseEvent* event)
{
    // After a save the connection is closed and nothing is left to ask about.
    if (!m_released && m_session.database().isOpen()) {
        commitPendingTimeEdit();
        const UnsavedChoice leave =
            m_session.modified() ? askAboutUnsavedChanges(this, GetString("9400011")) : UnsavedChoice::Discard;
        // Going back, or a save that fails, keeps the window open by ignoring the close.
        if (leave == UnsavedChoice::GoBack || (leave == UnsavedChoice::Save && !saveSchedule())) {
            event->ignore();
            return;
        }
    }
    releaseWorkingCopy();
    Screen::closeEvent(event);
}

void frmPalinsesto::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        event->accept();
        // Escape closes through Cancel, so closeEvent still asks about unsaved edits.
        Cancel();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Lists and grids use Enter themselves (a folder opens); anywhere else it saves.
        if (!qobject_cast<QAbstractItemView*>(focusWidget())) {
            event->accept();
            // The save runs through pressDefault.
            pressDefault(this, [this] { Save(); });
            return;
        }
        break;
    default:
        break;
    }
    // All other keys, and Enter inside lists and grids, go to the base class.
    Screen::keyPressEvent(event);
}
