#pragma once
// The MP3 area of the editors: a heading (lblMp3_Dir), the folder picture (picDisk, click to
// choose a folder), the folder tree (DirDirectoryMp3) and the MP3 files of the chosen folder
// (filMp3, pattern "*.mp3" in any case, sorted by name).

#include <QWidget>

class QFileSystemModel;
class QLabel;
class QListWidget;
class QToolButton;
class QTreeView;

class Mp3FolderBrowser : public QWidget {
    Q_OBJECT
public:
    // `headingTag` is the Tag by which the screen's TranslateForm gives lblMp3_Dir its text.
    Mp3FolderBrowser(QWidget* parent, const QString& headingTag);

    QString folder() const { return m_folder; }
    // Shows `folder` in the tree and lists its MP3 files; nothing happens for a folder that does not exist.
    void setFolder(const QString& folder);
    // Lists the files of the folder again.
    void refresh();

    // The picked file's name, and its full path; empty when none is picked.
    QString selectedFile() const;
    QString selectedPath() const;
    // Picks a file of the list by name (false when it is not listed).
    bool selectFile(const QString& name);

    // The folder picker of picDisk: a chosen existing folder becomes the folder and is remembered
    // as the last MP3 folder.
    void chooseFolder();

    QLabel* heading() const { return m_heading; }
    QListWidget* fileList() const { return m_files; }

signals:
    void folderChanged(const QString& folder);
    // The user picked a file of the list (click or keyboard).
    void fileClicked(const QString& name);

private:
    void listFiles();

    QLabel* m_heading;
    QToolButton* m_picDisk;
    QTreeView* m_tree;
    QFileSystemModel* m_model;
    QListWidget* m_files;
    QString m_folder;
    bool m_settingFolder = false;
};
