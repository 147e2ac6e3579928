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

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kFirstLoadDelayMs = 200;
constexpr int kFirstLayoutDelayMs = 1000;


QLineEdit* timeBox(QWidget* parent, const QString& name, const QString& text)
{
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(name);
    box->setMaxLength(2);
    box->setFixedWidth(40);
    box->setAlignment(Qt::AlignRight);
    return box;
}

QString joinedLines(const QStringList& lines) { return lines.join("\r\n"); }

} // namespace

frmPalinsesto* openScheduleEditor(QWidget* hub)
{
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
    setWindowTitle("Schedule");
    m_previews = new PreviewGroup(this);
    m_previews->setUseExternalPlayer(AppSettings.UseExternalPlayer);
    m_mci1 = m_previews->addChannel("mci1");
    m_mciPreview = m_previews->addChannel("mciPreview");

    auto* columns = new QSplitter(Qt::Horizontal, this);
    m_body = columns;
    columns->setObjectName("splitter");
    columns->setChildrenCollapsible(false);
    columns->addWidget(buildMp3Area());
    auto* right = new QWidget(columns);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(buildSegmentArea(), 1);
    rightLayout->addWidget(buildDetailPanel());
    columns->addWidget(right);
    columns->setStretchFactor(0, 0);
    columns->setStretchFactor(1, 1);
    columns->setSizes({320, 780});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 8);
    layout->addWidget(columns, 1);
    m_buttonBar = buildButtonBar();
    layout->addWidget(m_buttonBar);
    resize(1120, 760);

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
    m_mnuDuplicaRiga->setText(GetString("0140038"));
    for (int day = 1; day <= 7; ++day)
        m_cmbGiorno->addItem(GetString("014000" + QString::number(day)), day);
    m_cmbGiorno->setCurrentIndex(0);
    m_session.open(m_projectFolder);
    layOutForPlayer();
    m_browser->setFolder(lastMp3Folder());
    connectActions();
    LoadSegments(-1);
    m_tmrAggiornaLayout->start();
}

frmPalinsesto::~frmPalinsesto() { releaseWorkingCopy(); }

QWidget* frmPalinsesto::buildMp3Area()
{
    auto* area = new QWidget(this);
    area->setObjectName("picMp3Area");
    m_picFraDay = new QWidget(area);
    m_picFraDay->setObjectName("picFraDay");
    m_cmbGiorno = new QComboBox(m_picFraDay);
    m_cmbGiorno->setObjectName("cmbGiorno");
    auto* dayLayout = new QVBoxLayout(m_picFraDay);
    dayLayout->setContentsMargins(0, 0, 0, 8);
    dayLayout->addWidget(makeHeading(m_picFraDay, "lblDay", "Day", "8"));
    dayLayout->addWidget(m_cmbGiorno);

    auto* lblMp3Dir = makeHeading(area, "lblMp3_Dir", "MP3 Directory", "40");
    m_browser = new Mp3FolderBrowser(area, "lblCartellaMp3");
    m_fileInfo = new FileInfoPanel(FileInfoScreen::Palinsesto, area, "shafraFileInfo", "15", "17");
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
    m_delayedInfo = new DelayedFileInfo(m_fileInfo, DelayedFileInfo::kScheduleEditorDelayMs,
                                        [this] { return m_browser->selectedPath(); }, this);

    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 6, 0);
    layout->addWidget(m_picFraDay);
    layout->addWidget(lblMp3Dir);
    layout->addWidget(m_browser, 1);
    layout->addWidget(m_fileInfo);
    area->setMinimumWidth(260);
    return area;
}

QWidget* frmPalinsesto::buildSegmentArea()
{
    auto* area = new QWidget(this);
    m_grdSegmenti = new QTableView(area);
    m_grdSegmenti->setObjectName("grdSegmenti");
    m_grdSegmenti->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grdSegmenti->setWordWrap(false);
    m_grdSegmenti->verticalHeader()->hide();
    m_grdSegmenti->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_segmentModel = new RowSetTableModel(this);
    QList<GridColumn> columns = {{"StartTime", "Time", [](const QVariant& v) { return timeFromDb(v).toString("hh:mm"); }}};
    for (int k = 1; k <= kSpotPlaces; ++k)
        columns << GridColumn{"Spot" + QString::number(k), "Spot" + QString::number(k), {}};
    m_segmentModel->setColumns(columns);
    m_segmentModel->bindView(m_grdSegmenti);
    m_grdSegmenti->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);

    // The options menu of the grid: duplicate the row.
    m_mnuDuplicaRiga = new QAction("Duplicate", m_grdSegmenti);
    m_mnuDuplicaRiga->setObjectName("mnuDuplicaRiga");
    m_grdSegmenti->addAction(m_mnuDuplicaRiga);
    m_grdSegmenti->setContextMenuPolicy(Qt::ActionsContextMenu);

    auto* picAggiungiSegmento = makePictureButton(area, "picAggiungiSegmento", appIcon(AppIcon::Add), {}, 28);
    auto* lblAggiungi = makeButtonLabel(area, "lblAggiungi", "Add", "27");
    auto* picRimuoviSegmento = makePictureButton(area, "picRimuoviSegmento", appIcon(AppIcon::Remove), {}, 28);
    auto* lblRimuovi = new QLabel("Remove", area);
    lblRimuovi->setObjectName("lblRimuovi");
    setTag(lblRimuovi, "28");
    auto* picCopiaSegmento = makePictureButton(area, "picCopiaSegmento", appIcon(AppIcon::Open), {}, 28);
    auto* lblDuplicaSegmento = makeButtonLabel(area, "lblDuplicaSegmento", "Copy", "38");
    m_lblVociInElenco = new QLabel("Voci in elenco", area);
    m_lblVociInElenco->setObjectName("lblVociInElenco");

    connect(picAggiungiSegmento, &QToolButton::clicked, this, &frmPalinsesto::AddSegment);
    connect(lblAggiungi, &ClickableLabel::clicked, this, &frmPalinsesto::AddSegment);
    connect(picRimuoviSegmento, &QToolButton::clicked, this, &frmPalinsesto::RemoveSegment);
    connect(picCopiaSegmento, &QToolButton::clicked, this, &frmPalinsesto::DuplicateSegment);
    connect(lblDuplicaSegmento, &ClickableLabel::clicked, this, &frmPalinsesto::DuplicateSegment);
    connect(m_mnuDuplicaRiga, &QAction::triggered, this, &frmPalinsesto::DuplicateSegment);

    auto* buttons = new QHBoxLayout;
    for (QWidget* widget : std::initializer_list<QWidget*>{picAggiungiSegmento, lblAggiungi})
        buttons->addWidget(widget);
    buttons->addSpacing(16);
    buttons->addWidget(picRimuoviSegmento);
    buttons->addWidget(lblRimuovi);
    buttons->addSpacing(16);
    buttons->addWidget(picCopiaSegmento);
    buttons->addWidget(lblDuplicaSegmento);
    buttons->addStretch();
    buttons->addWidget(m_lblVociInElenco);
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(6, 0, 0, 0);
    layout->addWidget(m_grdSegmenti, 1);
    layout->addLayout(buttons);
    return area;
}

QWidget* frmPalinsesto::buildDetailPanel()
{
    m_picDettaglio = new QFrame(this);
    m_picDettaglio->setObjectName("picDettaglio");
    static_cast<QFrame*>(m_picDettaglio)->setFrameShape(QFrame::StyledPanel);
    m_txtOre = timeBox(m_picDettaglio, "txtOre", "08");
    m_txtMin = timeBox(m_picDettaglio, "txtMin", "00");
    m_txtMin->setAlignment(Qt::AlignLeft);
    for (QLineEdit* box : {m_txtOre, m_txtMin})
        box->installEventFilter(this);
    m_places = new SpotPlaces(m_picDettaglio);
    m_spotModel = new RowSetTableModel(this);
    m_spotModel->setColumns({{"FileName", "FileName", {}}, {"FilePath", "FilePath", {}}});
    m_spotModel->bindView(m_places->grid());
    for (int place = 0; place < kSpotPlaces; ++place)
        m_previews->addPlayButton(m_places->playButton(place));

    auto* time = new QHBoxLayout;
    time->addWidget(makeHeading(m_picDettaglio, "lblDettaglioPalinsesto", "Dettaglio Palinsesto", "23"));
    time->addSpacing(12);
    time->addWidget(m_txtOre);
    time->addWidget(new QLabel(":", m_picDettaglio));
    time->addWidget(m_txtMin);
    time->addStretch();
    auto* layout = new QVBoxLayout(m_picDettaglio);
    layout->addLayout(time);
    layout->addWidget(m_places);
    m_picDettaglio->hide();
    return m_picDettaglio;
}

void frmPalinsesto::addBarButton(QHBoxLayout* bar, const QString& name, AppIcon icon, const QString& labelName,
                                 const QString& caption, const QString& tag, void (frmPalinsesto::*action)())
{
    auto* button = makePictureButton(this, name, appIcon(icon), {}, 32);
    auto* label = makeButtonLabel(this, labelName, caption, tag);
    connect(button, &QToolButton::clicked, this, action);
    connect(label, &ClickableLabel::clicked, this, action);
    bar->addWidget(button);
    bar->addWidget(label);
}

QWidget* frmPalinsesto::buildButtonBar()
{
    auto* bar = new QWidget(this);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 6, 0, 0);
    addBarButton(layout, "picReport", AppIcon::Report, "lblReport", "Report", "11", &frmPalinsesto::Report);
    layout->addStretch();
    addBarButton(layout, "picSave", AppIcon::Save, "lblSave", "Save", "9", &frmPalinsesto::Save);
    layout->addSpacing(16);
    addBarButton(layout, "picAnnulla", AppIcon::Exit, "lblAnnulla", "Cancel", "10", &frmPalinsesto::Cancel);
    return bar;
}

void frmPalinsesto::layOutForPlayer()
{
    m_picFraDay->setVisible(m_session.limits().form.perWeekday);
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
    connect(&m_session.segments(), &RowSet::currentRowChanged, this, [this] {
        if (!m_loadingSegments)
            LoadSegmentDetail();
    });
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
    m_loadingSegments = true;
    m_segmentModel->setRowSet(nullptr);
    m_session.loadSegments(select);
    m_places->grid()->setVisible(m_session.segmentCount() > 0);
    m_segmentModel->setRowSet(&m_session.segments());
    m_grdSegmenti->setVisible(true);
    m_loadingSegments = false;
    LoadSegmentDetail();
    m_lblVociInElenco->setText(GetString("0140024") + " : " + QString::number(m_session.segments().count()));
}

void frmPalinsesto::LoadSegmentDetail()
{
    m_spotModel->setRowSet(nullptr);
    m_session.loadSpots();
    if (m_session.currentSegment() > 0)
        setTimeBoxes(m_session.currentStartTime());
    m_spotModel->setRowSet(&m_session.spots());
    UpdateSpotControls();
}

void frmPalinsesto::setTimeBoxes(const QTime& time)
{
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
    switch (refusal) {
    case ScheduleRefusal::None:
        return false;
    case ScheduleRefusal::SegmentLimit:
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
    notice("0140038", GetString("0140039"));
}

bool frmPalinsesto::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box || (box != m_txtOre && box != m_txtMin))
        return Screen::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        QTimer::singleShot(0, box, &QLineEdit::selectAll);
        break;
    case QEvent::KeyPress:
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
    if (text.isEmpty() || text.at(0).unicode() < 14)
        return false;
    return !text.at(0).isDigit();
}

void frmPalinsesto::leaveTimeBox(QLineEdit* box)
{
    if (m_leavingTimeBox)
        return;
    m_leavingTimeBox = true;
    box->setText(normalisedTimePart(box->text(), box == m_txtOre ? 24 : 60));
    box->setModified(false);
    SaveStartTime(true);
    m_leavingTimeBox = false;
}

void frmPalinsesto::commitPendingTimeEdit()
{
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
    if (currentSegment() <= 0 || !hoursOk || !minutesOk)
        return;
    if (m_session.setStartTime(hours, minutes, check) == ScheduleRefusal::TimeClash)
        notice("0140020", GetString("0140021") + " (" + dottedTime(QTime(hours, minutes)) + ")");
    LoadSegments(currentSegment());
}

// ---- spots and previews ----

void frmPalinsesto::UpdateSpotControls()
{
    m_places->UpdateSpotControls(m_session.spotCount(), !m_previews->usesExternalPlayer());
    m_picDettaglio->setVisible(m_session.segmentCount() > 0);
}

void frmPalinsesto::AddSpot(int place)
{
    if (refused(m_session.putSpot(place, m_browser->folder(), m_browser->selectedFile(), m_fileInfo->fileAccepted())))
        return;
    LoadSegments(currentSegment());
    UpdateSpotControls();
}

void frmPalinsesto::RemoveSpot(int place)
{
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
    m_session.standOnSpot(moved);
    if (!up)
        m_places->grid()->setVisible(true);
}

void frmPalinsesto::PlaySpot(int place)
{
    const QString path = m_session.spotPath(place);
    if (path.isEmpty())
        return;
    if (!QFileInfo(path).isFile()) {
        notice("9011018", GetString("9011017") + "\r\n" + path);
        return;
    }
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
    commitPendingTimeEdit();
    const QString page =
        WriteScheduleReport(m_session.database().connection(), m_projectFolder, m_schedule, kScheduleReportName,
                            GetString("0140029"));
    if (!page.isEmpty())
        openWithDefaultApplication(page);
}

void frmPalinsesto::closeLists()
{
    m_segmentModel->setRowSet(nullptr);
    m_spotModel->setRowSet(nullptr);
    m_session.closeRows();
}

void frmPalinsesto::Save()
{
    commitPendingTimeEdit();
    StopPreviews();
    m_picDettaglio->hide();
    ScheduleExportResult result;
    {
        BusyCursor busy;
        // The export yields to the window system between its steps; the editor waits meanwhile.
        m_body->setEnabled(false);
        m_buttonBar->setEnabled(false);
        closeLists();
        WindowHost host(this);
        ScheduleExportOptions options;
        options.projectFolder = m_projectFolder;
        options.form = m_schedule;
        result = exportSchedule(m_session.database(), options, host);
        m_body->setEnabled(true);
        m_buttonBar->setEnabled(true);
    }
    showSaveOutcome(result);
    if (!result.committed) {
        // The edits are only in the working copy: keep it and stay open.
        m_session.reopen();
        LoadSegments(-1);
        return;
    }
    close();
}

void frmPalinsesto::showSaveOutcome(const ScheduleExportResult& result)
{
    if (!result.notGathered.isEmpty())
        notice("0140041", GetString("0140042") + "\r\n" + joinedLines(result.notGathered));
    if (!result.copyFailures.isEmpty()) {
        QStringList failed;
        for (const CopyFailure& failure : result.copyFailures)
            failed << failure.source;
        notice("0140041", GetString("0140043") + "\r\n" + joinedLines(failed));
    }
    if (!result.unwrittenFiles.isEmpty())
        notice("0140044", GetString("0140045") + "\r\n" + joinedLines(result.unwrittenFiles));
    if (!result.committed)
        notice("0140044", GetString("0140046"));
}

void frmPalinsesto::Cancel() { close(); }

void frmPalinsesto::releaseWorkingCopy()
{
    if (m_released)
        return;
    m_released = true;
    m_delayedInfo->stop();
    m_previews->stopAll();
    closeLists();
    m_session.discard();
}

void frmPalinsesto::closeEvent(QCloseEvent* event)
{
    releaseWorkingCopy();
    Screen::closeEvent(event);
}
