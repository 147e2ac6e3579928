#pragma once
// The schedule editor: the day choice (a schedule per weekday), the segments of the day with their
// start times, the eight spot places of the current segment, and the MP3 area from which spots
// are filled. It edits the working copy of scheduler.mdb; Save exports and keeps it, Cancel throws
// it away. Whenever it closes, the screen that opened it (the player configuration editor) shows again.

#include "app/ui/Screen.h"
#include "project/PlayerModel.h"
#include "schedule/ScheduleSession.h"

#include <QPointer>

class ClickableLabel;
class DelayedFileInfo;
class FileInfoPanel;
class Mp3FolderBrowser;
class PreviewChannel;
class PreviewGroup;
class QAction;
class QComboBox;
class QBoxLayout;
class QLabel;
class QLineEdit;
class QTableView;
class QTimer;
class QToolButton;
class RowSet;
class RowSetTableModel;
class SpotPlaces;
struct OperationReport;

class frmPalinsesto : public Screen {
    Q_OBJECT
public:
    static constexpr int kFormNumber = 14;

    // Loads for the open Project: makes the working copy and lays the screen out for the player.
    explicit frmPalinsesto(QWidget* parent = nullptr);
    ~frmPalinsesto() override;

    int currentDay() const { return m_session.day(); }
    qlonglong currentSegment() const { return m_session.currentSegment(); }
    int segmentLimit() const { return m_session.limits().form.segmentLimit; }
    bool fileAccepted() const;
    ScheduleDb& database() { return m_session.database(); }

    // ---- days and segments ----
    void LoadSegments(qlonglong select);
    void LoadSegmentDetail();
    void SaveStartTime(bool check);
    void DayChanged();
    void AddSegment();
    void RemoveSegment();
    void DuplicateSegment();

    // ---- spots and previews ----
    void UpdateSpotControls();
    void AddSpot(int place);
    void RemoveSpot(int place);
    void MoveSpot(int place, bool up);
    void PlaySpot(int place);
    // Puts dropped MP3 files, and the MP3 files of dropped folders, into the places from `place`
    // on, each as the add button of its place would.
    void DropFiles(int place, const QStringList& paths);
    void PlaySelectedFile();
    void StopPreviews();

    // ---- the button bar ----
    void Report();
    // Saves and closes; a save that fails leaves the editor open with the edits.
    void Save();
    // Closes; with unsaved edits it asks first whether to save them, throw them away or go back.
    void Cancel();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildMp3Area(QBoxLayout* area);
    void setUpSegmentGrid();
    void setUpDetailPanel();
    void wireButton(QToolButton* button, ClickableLabel* label, void (frmPalinsesto::*action)());
    void layOutForPlayer();
    void connectActions();

    bool timeBoxKey(QLineEdit* box, QKeyEvent* event);
    void leaveTimeBox(QLineEdit* box);
    void commitPendingTimeEdit();
    void setTimeBoxes(const QTime& time);
    // Shows the message of a refusal; false for None.
    bool refused(ScheduleRefusal refusal);
    void notice(const QString& captionCode, const QString& note);
    void showSaveOutcome(const OperationReport& report);
    // The export and the commit; true when the working copy is now the saved schedule.
    bool saveSchedule();
    // Lists the segments that overlap the next one and asks whether to save all the same.
    bool saveDespiteOverlaps();
    // Puts a file into a place through the session and shows the message of a refusal.
    ScheduleRefusal putFile(int place, const SpotFile& file, bool playable);
    void closeLists();
    void releaseWorkingCopy();

    QString m_projectFolder;
    ScheduleForm m_schedule;
    ScheduleSession m_session;
    RowSetTableModel* m_segmentModel = nullptr;
    RowSetTableModel* m_spotModel = nullptr;
    QHash<qlonglong, Duration> m_spotDurations; // of the edited segment's spots, by spot ID
    bool m_loadingSegments = false;
    bool m_leavingTimeBox = false;
    bool m_released = false;
    bool m_shownOnce = false;

    QWidget* m_body = nullptr;
    QWidget* m_buttonBar = nullptr;
    QWidget* m_picFraDay = nullptr;
    QComboBox* m_cmbGiorno = nullptr;
    QTableView* m_grdSegmenti = nullptr;
    QLabel* m_lblVociInElenco = nullptr;
    QLabel* m_lblDurataGiorno = nullptr;
    QWidget* m_picDettaglio = nullptr;
    QLineEdit* m_txtOre = nullptr;
    QLineEdit* m_txtMin = nullptr;
    SpotPlaces* m_places = nullptr;
    Mp3FolderBrowser* m_browser = nullptr;
    FileInfoPanel* m_fileInfo = nullptr;
    DelayedFileInfo* m_delayedInfo = nullptr;
    QToolButton* m_cmdPlayFileSx = nullptr;
    QToolButton* m_cmdStopFileSx = nullptr;
    PreviewGroup* m_previews = nullptr;
    PreviewChannel* m_mci1 = nullptr;
    PreviewChannel* m_mciPreview = nullptr;
    QAction* m_mnuDuplicaRiga = nullptr;
    QTimer* m_tmrIniziale = nullptr;
    QTimer* m_tmrAggiornaLayout = nullptr;
};

// Opens the schedule editor for the open Project from `hub`, which hides and shows again when the
// editor closes. Returns the editor.
frmPalinsesto* openScheduleEditor(QWidget* hub);
