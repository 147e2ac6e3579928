#pragma once
// The input area of the player configuration editor: the inputs IN1..IN8 whose ticked combination
// (1..255) is bound to an MP3 file, the MP3 folder and its file list, the OK button that stores or
// removes the combination's association, the associated file with its preview, and the file
// information panel. The associated file shows its play time. The editing itself is the editor's
// InputSession.

#include "device/InputSession.h"

#include <QGroupBox>
#include <QList>
#include <QWidget>

class FileInfoPanel;
class DelayedFileInfo;
class InputAssociations;
class PreviewChannel;
class PreviewGroup;
class QCheckBox;
class QComboBox;
class QDragEnterEvent;
class QDropEvent;
class QMimeData;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
namespace Ui {
class InputArea;
}

class InputArea : public QWidget {
    Q_OBJECT
public:
    InputArea(InputSession& session, QWidget* parent);

    // After the form is translated: the file frame's title gets " - ".
    void afterTranslate();
    // IN7 and IN8 are hidden when only six inputs are offered.
    void setInputCount(int count);
    // With the external player the stop buttons are hidden.
    void setUseExternalPlayer(bool on);

    // The MP3 folder: shows it and fills the file list (FillMp3List). A folder that does not exist
    // changes nothing.
    void setFolder(const QString& folder);
    QString folder() const { return m_session.folder(); }
    // The folder picker (double click on lblMp3_Dir, picDisk): the chosen folder is shown and
    // remembered as LastMp3Dir.
    void chooseFolder();

    void FillMp3List();
    void ShowAssociatedFile();
    // `inputs` (what the RS-485 bus takes) are enabled exactly when the bus is not in use; in use, they are unticked.
    void UpdateRs485Inputs(const QList<int>& inputs, bool use485);

    int InputCombination() const { return m_session.combination(); }
    // Stops both previews (built-in player only).
    void stopPreviews();

    // The user's actions, also driven by tests.
    void chooseEntry(int index);   // a click on an entry of cmbFileMp3
    void storeChosenFile();        // cmdOkFileMp3
    void playChosenFile();         // cmdPlayMp3
    void playAssociatedFile();     // cmdMp3Preview_Play
    // An MP3 file dropped from the file manager: its folder is shown and the file chosen in the
    // list as a pick there does; when the analysis accepts it for the ticked combination, it is
    // stored as OK stores it. False when it was not stored.
    bool addDroppedFile(const QString& path);

signals:
    // An association was stored or removed.
    void associationsChanged();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void wire(Ui::InputArea& ui);
    void inputClicked(int index);
    void mp3Chosen();
    void setAssociatedName(const QString& name);
    QString chosenPath() const;
    QString associatedFilePath();

    InputSession& m_session;
    QString m_fileFrameTitle;
    bool m_external = false;

    QList<QCheckBox*> m_chkIn;
    QList<QLabel*> m_shaIn;
    QList<QLabel*> m_lblIn;
    QLineEdit* m_dirMp3 = nullptr;
    QGroupBox* m_fraFileName = nullptr;
    QComboBox* m_cmbFileMp3 = nullptr;
    QPushButton* m_cmdOkFileMp3 = nullptr;
    QToolButton* m_cmdPlayMp3 = nullptr;
    QToolButton* m_cmdStopMp3 = nullptr;
    QGroupBox* m_fraFileAssociato = nullptr;
    QLabel* m_lblFileAssociato = nullptr;
    QLabel* m_lblEtichettaTroppoLunga = nullptr;
    QLabel* m_lblDurataAssociato = nullptr; // the associated file's play time
    QToolButton* m_cmdMp3PreviewPlay = nullptr;
    QToolButton* m_cmdMp3PreviewStop = nullptr;
    FileInfoPanel* m_fileInfo = nullptr;
    DelayedFileInfo* m_tmrInfoMp3 = nullptr;
    PreviewGroup* m_previews = nullptr;
    PreviewChannel* m_mPlayer = nullptr;
    PreviewChannel* m_mciPreview = nullptr;
};

// The one local MP3 file that a drag from the file manager carries; empty text for anything else
// (no file, several files, another kind of file).
QString droppedMp3File(const QMimeData* data);

// The indicator's colour, kept in its "fill" property: "red" while the input is ticked, else "white".
QString indicatorFill(const QLabel* indicator);
