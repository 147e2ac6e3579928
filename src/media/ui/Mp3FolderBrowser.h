#pragma once
// The MP3 area of the screens that take files from a folder: the folder picture (picDisk, click to
// choose a folder), the folder's path, its subfolders with ".." above them unless it is a root
// (DirDirectoryMp3, activate one to go there) and its MP3 files (filMp3, "*.mp3" in any case,
// sorted by name, each with its playing time beside it). A folder the user goes to is remembered as the last MP3 folder.

#include <QWidget>

class QLabel;
class QListWidget;
class QToolButton;

// The folder picker of every MP3 area: the folder the user chose, remembered as the last MP3
// folder; empty when the user cancelled or chose something that is not a folder.
QString chooseMp3Folder(QWidget* owner);

class Mp3FolderBrowser : public QWidget {
    Q_OBJECT
public:
    explicit Mp3FolderBrowser(QWidget* parent = nullptr);
    // `pathLabelName` is the objectName of the label that shows the folder's path.
    Mp3FolderBrowser(QWidget* parent, const QString& pathLabelName);
    void setPathLabelName(const QString& name);

    QString folder() const { return m_folder; }
    // Shows `folder` and lists it. A folder that does not exist changes nothing, except that a
    // browser without a folder yet shows the home folder.
    void setFolder(const QString& folder);
    // Lists the folder again.
    void refresh();

    // The picked file's name, and its full path; empty when none is picked.
    QString selectedFile() const;
    QString selectedPath() const;
    // Picks a file of the list by name (false when it is not listed).
    bool selectFile(const QString& name);
    // Every listed file's name, in order.
    QStringList files() const;

    // The folder picker of picDisk: a chosen existing folder becomes the folder.
    void chooseFolder();

    QListWidget* fileList() const { return m_files; }
    // The role of a file item that holds its playing time as shown beside the name.
    static constexpr int kDurationRole = Qt::UserRole + 1;

signals:
    void folderChanged(const QString& folder);
    // The user picked a file of the list (click or keyboard).
    void fileClicked(const QString& name);

private:
    void goTo(const QString& folder);
    void listFolder();

    QToolButton* m_picDisk;
    QLabel* m_path;
    QListWidget* m_folders;
    QListWidget* m_files;
    QString m_folder;
};
