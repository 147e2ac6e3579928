#pragma once
// Projects, cards and mounts for the memory-card tests: a program folder whose language file gives
// every code the text "T" + code, a project folder built file by file with its databases filled
// through DbConnection, a card folder, and real size-limited or read-only mounts where the machine
// allows them.

#include "app/AppState.h"
#include "app/ui/WindowHost.h"
#include "card/CardWrite.h"
#include "app/ProgressWindow.h"
#include "support/ui/ScriptedDialogs.h"
#include "support/TestProgram.h"

#include <QDialog>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }


// Files of a folder's root (or of the whole tree) with their bytes, by name (relative path).
using FileMap = QMap<QString, QByteArray>;
FileMap filesIn(const QString& folder, bool recursive = false);
QByteArray bytesOf(const QString& path);
void writeBytes(const QString& path, const QByteArray& bytes);

// A tmpfs mounted for one test and unmounted when the guard goes, even when the test fails.
class ScopedMount {
public:
    // `options` as mount(8) takes them for tmpfs ("size=96k"); `readOnly` mounts it read-only.
    ScopedMount(const QString& folder, const QString& options, bool readOnly = false);
    ~ScopedMount();
    ScopedMount(const ScopedMount&) = delete;
    ScopedMount& operator=(const ScopedMount&) = delete;

    bool isMounted() const { return m_mounted; }
    bool remountReadOnly();
    // Unmounts it lazily, as the system does with a card pulled from its reader: the mount point
    // stays behind as a plain folder.
    bool detach();
    // Empty when this process can mount a tmpfs; otherwise why not.
    static QString unavailableBecause();

private:
    QString m_folder;
    bool m_mounted = false;
};

#define SKIP_UNLESS_MOUNTS_ARE_ALLOWED()                                                                    \
    do {                                                                                                    \
        if (const QString why = ScopedMount::unavailableBecause(); !why.isEmpty())                          \
            GTEST_SKIP() << "real mounts not possible here (" << why.toStdString() << "): run as root to test " \
                                                                                   "a full or write-protected card"; \
    } while (false)

// The write's steps as a list, without a window.
class RecordingProgress : public ProgressWindow {
public:
    void setOperazione(const QString& text) override
    {
        operations << text;
        if (onOperation)
            onOperation(text);
    }
    void setShown(bool shown) override { this->shown = shown; }
    QStringList operations;
    bool shown = false;
    std::function<void(const QString&)> onOperation;

protected:
    void refresh() override {}
};

// The write's host: steps recorded by RecordingProgress, notices kept as messages; questions and
// copy windows go to the scripted dialogs.
class RecordingHost : public WindowHost {
public:
    RecordingHost() : WindowHost(nullptr) {}
    ProgressWindow& progress() override { return recorder; }
    Answer ask(const Prompt& prompt) override
    {
        if (prompt.kind != Prompt::Kind::Notice)
            return WindowHost::ask(prompt);
        messages << prompt;
        return Answer::Ok;
    }
    QStringList captions() const
    {
        QStringList list;
        for (const Prompt& m : messages)
            list << m.title;
        return list;
    }
    RecordingProgress recorder;
    QList<Prompt> messages;
};

class CardTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The card selection finds one card reader; with `holdingCard` the card folder is mounted
    // from it, otherwise the reader is empty (nothing is mounted).
    void fakeCardReader(bool holdingCard = true);

    // A project folder "Shop" for the player, with Config.cfg, Config.txt, the report and its
    // pictures and the databases its type uses (copies of the built template).
    void makeProject(int type, int config, int mode, bool analyzer = false);
    QString projectPath(const QString& name = {}) const;
    void projectFile(const QString& name, const QByteArray& bytes) { writeBytes(projectPath(name), bytes); }
    // An MP3 stand-in in the music folder; returns the folder with its trailing separator.
    QString music(const QString& name, const QByteArray& bytes);
    QString musicFolder() const { return work.path() + "/music/"; }
    // One row of [List] of a project database.
    void addRow(const QString& database, int nPlaylist, int pos, const QString& fileName, const QString& filePath,
                const QVariant& alias, const QVariant& idSched = {});

    QString cardFolder() const { return work.path() + "/card/"; }
    void cardFile(const QString& name, const QByteArray& bytes) { writeBytes(cardFolder() + name, bytes); }
    FileMap cardContents() const { return filesIn(cardFolder()); }
    // What the card must hold: the named project files with their bytes, plus `extra`.
    FileMap expectedCard(const QStringList& projectFiles, const FileMap& extra = {}) const;

    CardWriteRequest request() const;
    CardWriteOutcome write(const CardWriteRequest& request);
    CardWriteOutcome write() { return write(request()); }

    TestProgram program;
    ScopedDialogs dialogs;
    QTemporaryDir work;
    ProjectRecord project;
    RecordingHost notices;
    RecordingProgress& progress = notices.recorder;
};

// Project files every written card holds (with the report of the project "Shop").
QStringList commonCardFiles(const QString& pictureName);
