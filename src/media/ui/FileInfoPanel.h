#pragma once
// The file information panel: the stream properties of the MP3 file picked on a screen, or a
// "bad file" label for a file the player cannot take. One class for the four screens that show it;
// they differ in which files they accept and in what an accepted file enables.

#include "media/Mp3Info.h"

#include <QFrame>
#include <QPointer>
#include <functional>

class QBoxLayout;
class QLabel;

enum class FileInfoScreen {
    PlaylistEditor, // frmPlaylistEditor: an accepted file shows and enables cmdAggiungiFile
    CopiaFile,      // frmCopiaFile: the same
    Palinsesto,     // frmPalinsesto: an accepted file sets the file-accepted flag
    PlayerConfig,   // frmPlayerConfig: MPEG 1 only; an accepted file shows cmdOkFileMp3 while an input is ticked
};

class FileInfoPanel : public QFrame {
    Q_OBJECT
public:
    // `fileInfoTag` and `badFileTypeTag` are the Tags by which the screen's TranslateForm gives
    // lblFileInfo and lblBadFileType their texts.
    FileInfoPanel(FileInfoScreen screen, QWidget* parent, const QString& objectName = "shafraFileInfo",
                  const QString& fileInfoTag = {}, const QString& badFileTypeTag = {});

    // The add button of the playlist editor and the manual copy (cmdAggiungiFile).
    void setAddButton(QWidget* button);
    // The player configuration editor's cmdOkFileMp3 and whether a file can be stored now
    // (InputCombination > 0).
    void setOkButton(QWidget* button, std::function<bool()> canStore);
    // Hides the add or OK button: the picked file has changed and is not analysed yet.
    void hideAcceptButton();

    // Analyses `path` and shows the result by the screen's rules.
    void ShowFileInfo(const QString& path);
    // Empties the four captions and hides lblBadFileType.
    void ClearFileInfo();

    // True while the panel shows a file that the screen accepts (the schedule editor's
    // file-accepted flag); false after ClearFileInfo.
    bool fileAccepted() const { return m_accepted; }
    const Mp3Info& lastInfo() const { return m_info; }

    // Screens put their preview buttons here.
    QBoxLayout* footer() const { return m_footer; }

signals:
    void analysed(bool accepted);

private:
    void reactToAnalysis();
    void reserveCaptionWidth();

    FileInfoScreen m_screen;
    QLabel* m_lblFileInfo;
    QLabel* m_lblVersioneMpeg;
    QLabel* m_lblBitrate;
    QLabel* m_lblFreq;
    QLabel* m_lblDurata;
    QLabel* m_lblBadFileType;
    QBoxLayout* m_footer;
    QPointer<QWidget> m_acceptButton;
    std::function<bool()> m_canStore;
    Mp3Info m_info;
    bool m_accepted = false;
};

// The delayed analysis of the file picked in a list (tmrInfoMp3): every pick clears the panel and
// restarts the timer, so quick clicks through a list analyse only the file the user stops on.
// Screens stop their own previews before calling restart() where they should.
class DelayedFileInfo : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultDelayMs = 500;
    static constexpr int kScheduleEditorDelayMs = 1000;

    // `pickedPath` gives the full path of the picked file when the timer fires, or empty text
    // when nothing is picked.
    DelayedFileInfo(FileInfoPanel* panel, int delayMs, std::function<QString()> pickedPath, QObject* parent = nullptr);

    // A file was picked: hide the accept button, clear the panel, (re)start the timer.
    void restart();
    void stop();
    QTimer* timer() const { return m_timer; }

private:
    void fire();

    QPointer<FileInfoPanel> m_panel;
    QTimer* m_timer;
    std::function<QString()> m_pickedPath;
};
