#pragma once
// The playlist editor: MP3 files chosen from a folder are added to the project's playlists, which
// are reordered, shuffled and removed on a working copy of playlist.mdb. Save exports and keeps the
// changes, Cancel throws them away (after asking, when there are unsaved changes). The player configuration editor opens it with
// openPlaylistEditor() and is shown again when it closes.

#include "app/ui/Screen.h"
#include "playlist/PlaylistSession.h"

#include <QHash>

struct OperationReport;
class FileInfoPanel;
class Mp3FolderBrowser;
class DelayedFileInfo;
class PreviewChannel;
class PreviewGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QStackedWidget;
class QTableView;
class QTimer;
class QToolButton;
class RowSet;
class RowSetTableModel;
namespace Ui {
class frmPlaylistEditor;
}

class frmPlaylistEditor : public Screen {
    Q_OBJECT
public:
    explicit frmPlaylistEditor(QWidget* parent = nullptr);
    ~frmPlaylistEditor() override;

    ScreenRef ProssimoFormDaMostrare; // shown when the editor closes

    int currentPlaylist() const { return m_session.current(); }
    QString mp3Folder() const;
    void setMp3Folder(const QString& folder);
    RowSet* rows() { return &m_session.rows(); }

    // The editor's actions; each picture button and its label run the same one.
    void AddSelectedFile();     // cmdAggiungiFile
    void AddAllFiles();         // cmdAggiungiTuttiFiles
    void RemoveSelectedEntry(); // cmdRimuoviFile
    void RemoveAllEntries();    // cmdRimuoviTuttiFile
    void MoveUp();              // cmdSpostaSu
    void MoveDown();            // cmdSpostaGiu
    void Shuffle();             // cmdRandom
    void AddNamedPlaylist();    // picAggiungiPL
    void RemoveNamedPlaylist(); // picRimuoviPL
    void Import();              // picImporta
    void Save();                // picSave
    void Report();              // picReport
    void PlaySelectedFile();    // cmdPlayFileSx
    void PlayCurrentEntry();    // cmdPlayMp3

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void wireForm(const Ui::frmPlaylistEditor& ui);
    void wireFileSide(const Ui::frmPlaylistEditor& ui);
    void wirePlaylistSide(const Ui::frmPlaylistEditor& ui);
    void wireButtonBar(const Ui::frmPlaylistEditor& ui);

    void setUpChooser();
    void fillNamedPlaylists(int selectIndex);
    void applyChooserSelection();
    void userPickedChooserItem(int index);
    void inputBoxClicked();
    void showInputBox(int box);

    void showPlaylist(int n);
    void RefreshPlaylistGrid();
    // The entry count, the playlist's durations and the unsaved-changes mark of the title.
    void UpdateFileCount();
    void showDurations();
    void showWaiting();
    void addFilesFrom(const QList<PlaylistFile>& files);
    void addFiles(const QList<PlaylistFile>& files);
    void moveDroppedRow(int fromRow, int toRow);
    void filePicked();
    QString selectedFile() const;
    bool saveAll();
    bool mayClose();
    void showSaveProblems(const OperationReport& report);

    PlaylistSession m_session;
    QString m_textPlaylist; // "0050016" and "0050017" as the entry count shows them
    QString m_textEntries;
    bool m_busy = false;

    RowSetTableModel* m_model = nullptr;

    Mp3FolderBrowser* m_browser = nullptr;
    QListWidget* m_lstImport = nullptr;
    FileInfoPanel* m_panel = nullptr;
    DelayedFileInfo* m_infoTimer = nullptr;
    QToolButton* m_cmdAggiungiFile = nullptr;
    QToolButton* m_cmdPlayFileSx = nullptr;
    QToolButton* m_cmdPlayMp3 = nullptr;
    PreviewGroup* m_preview = nullptr;
    PreviewChannel* m_mci1 = nullptr;
    PreviewChannel* m_mciPreview = nullptr;

    QWidget* m_picFraIngresso = nullptr;
    QWidget* m_picfraSelezionePlaylist = nullptr;
    QWidget* m_picfraAddRemovePL = nullptr;
    QCheckBox* m_chkIn[3] = {};
    QFrame* m_shaIn[3] = {};
    QComboBox* m_cmbPlaylist = nullptr;

    QStackedWidget* m_gridStack = nullptr;
    QTableView* m_grdPlaylist = nullptr;
    QLabel* m_lblAttendere = nullptr;
    QTimer* m_tmrAttendere = nullptr;
    QLabel* m_lblPlaylistFiles = nullptr;
    QLabel* m_lblPlaylistDuration = nullptr;

    QHash<qlonglong, QString> m_entryDurations; // the current playlist's playing times, by entry ID
};

// Opens the playlist editor on the open Project from the player configuration editor `hub`: the
// working copy left by an earlier run is deleted, the hub is hidden and shown again when the
// editor closes.
frmPlaylistEditor* openPlaylistEditor(QWidget* hub);
