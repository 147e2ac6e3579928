#pragma once
// A program folder with a language file whose texts name their codes ("T0050026"), a project
// folder holding playlist.mdb made from the built template, a music folder filled with copies of
// the MP3 test files under any name, and fake preview channels that record what they play.

#include "app/AppState.h"
#include "app/Database.h"
#include "app/Operation.h"
#include "app/ProgressWindow.h"
#include "media/ui/PreviewChannel.h"
#include "support/ui/ScriptedDialogs.h"
#include "support/TestProgram.h"

#include <QByteArray>
#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }


// Accepted and refused MP3 test files.
inline constexpr const char* kGoodMp3 = "cbr128-plain.mp3";
inline constexpr const char* kGoodMp3b = "mpeg2-mono-64k.mp3";
inline constexpr const char* kLayer2Mp3 = "layer2.mp3";
inline constexpr const char* kFastMp3 = "dual-48000.mp3";

QString fixtureMp3(const QString& name);

// Records what the preview channels are told to do.
class RecordingChannel : public PreviewChannel {
public:
    using PreviewChannel::PreviewChannel;
    void Play(const QString& path) override;
    void Stop() override;
    void finish() { emit Done(); }
    static QStringList log;
};

// A progress window without a window: it records the operation texts and whether it is shown.
class RecordingProgress : public ProgressWindow {
public:
    void setOperazione(const QString& text) override { operations << text; }
    void setShown(bool on) override { shown << on; }
    QStringList operations;
    QList<bool> shown;
    int cancelAtValue = -1;          // the user presses Cancel when the bar reaches this value
    OperationHost* host = nullptr;   // the operation that Cancel cancels

protected:
    void refresh() override
    {
        if (cancelAtValue >= 0 && progressValue() >= cancelAtValue && host)
            host->cancel();
    }
};

class PlaylistTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Sets the open Project to a project of this type and mode in projectFolder().
    void useProject(int playerType, int playerMode);
    QString projectFolder() const { return program.path("Projects/Shop"); }
    QString projectFile(const QString& name) const { return projectFolder() + "/" + name; }
    QString musicFolder(const QString& sub = {}) const;
    // Copies an MP3 test file into the music folder (or a subfolder) under `name`; returns its path.
    QString addMusic(const QString& name, const QString& fixture = kGoodMp3, const QString& sub = {});
    QByteArray bytesOf(const QString& path) const;
    QStringList projectEntries(const QString& filter = "*") const;

    // Opens a connection on a database file of the project folder.
    DbConnection& db(const QString& file = "playlist.mdb");
    void closeDb() { m_db.close(); }
    // Every row of [List] as "NPlaylist|Pos|FileName|FilePath|Alias" in playlist, position order.
    QStringList listRows(const QString& file = "playlist.mdb");
    void addRow(int nPlaylist, int pos, const QString& fileName, const QString& filePath, const QString& file = "playlist.mdb");
    // Positions 1..count of playlist `nPlaylist`, all naming the same file, in one write.
    void fillPlaylist(int nPlaylist, int count, const QString& fileName = "old.mp3", const QString& filePath = "/m/");
    void addName(int number, const QString& name, const QString& file = "playlist.mdb");

    TestProgram program;
    ScopedDialogs dialogs;

private:
    DbConnection m_db{"test"};
};
