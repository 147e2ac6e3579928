#pragma once
// Manual copy: single MP3 files of a folder onto the memory card's root, under their own names,
// or off it, with the card's free space. The editor hides itself while this screen is open.

#include "app/Operation.h"
#include "app/ui/Screen.h"

class DelayedFileInfo;
class FileInfoPanel;
class Mp3FolderBrowser;
class PreviewChannel;
class PreviewGroup;
class QLabel;
class QListWidget;
class QToolButton;

class frmCopiaFile : public Screen {
    Q_OBJECT
public:
    explicit frmCopiaFile(QWidget* parent = nullptr);

    // The MP3 area goes to `folder`.
    void setMp3Folder(const QString& folder);
    QString mp3Folder() const;
    void UpdateCardView();

    void AggiungiFile();       // copy the selected file
    void AggiungiTuttiFiles(); // copy every compatible file of the folder
    void RimuoviFile();        // delete the selected card file
    void RimuoviTuttiFile();   // delete every MP3 file of the card
    void PickFolder();         // click on picDisk

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QString selectedSource() const;
    void pickedFileChanged();
    void reportCopyFailures(const OperationReport& report);
    // The window is never narrower than its title (and the title bar's buttons) needs.
    void keepTitleWhole();

    Mp3FolderBrowser* m_browser = nullptr;
    QListWidget* m_filMemoryCard = nullptr;
    QLabel* m_lblSpazioLibero = nullptr;
    QToolButton* m_cmdAggiungiFile = nullptr;
    QToolButton* m_cmdPlayFileSx = nullptr;
    FileInfoPanel* m_fileInfo = nullptr;
    DelayedFileInfo* m_tmrInfoMp3 = nullptr;
    PreviewGroup* m_previews = nullptr;
    PreviewChannel* m_mci1 = nullptr;
};
