#pragma once
// A program folder with the installed templates, pictures, report template, source.mdb and
// Analyzer.mp3, a language file whose texts name their codes ("T0040032"), fake preview channels,
// and helpers to make a project of any player and open the player configuration editor on it.

#include "app/AppState.h"
#include "app/Database.h"
#include "app/Helpers.h"
#include "app/RowSet.h"
#include "app/TextFile.h"
#include "device/DeviceParameters.h"
#include "project/PlayerModel.h"
#include "device/ui/frmPlayerConfig.h"
#include "media/ui/PreviewChannel.h"
#include "project/ProjectCreation.h"
#include "support/ui/ScriptedDialogs.h"
#include "support/TestProgram.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }


inline QString fixtureMp3(const QString& name) { return sourceFolder() + "/tests/fixtures/mp3/" + name; }

// Records the commands it receives; finish() reports the end of playback.
class FakeChannel : public PreviewChannel {
public:
    FakeChannel(QObject* parent, QStringList* log) : PreviewChannel(parent), m_log(log) {}
    void Play(const QString& path) override { m_log->append(objectName() + " play " + path); }
    void Stop() override { m_log->append(objectName() + " stop"); }
    void finish() { emit Done(); }

private:
    QStringList* m_log;
};

struct PlayerChoice {
    int type = 1;
    int config = 0;
    int mode = 0;
};

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* resource : {"Defaults", "Pictures", "Report", "source.mdb", "Analyzer.mp3"})
            program.installResource(resource);
        program.installCodeNamedLanguage();
        AppSettings.ProjectsDir = program.path("Projects");
        QDir().mkpath(AppSettings.ProjectsDir);
        QDir().mkpath(program.path("Music"));
        program.writeSettings({"[Config]", "UseExternalPlayer=0", "[Path]", "ProjectsDir=" + AppSettings.ProjectsDir,
                               "LastMp3Dir=" + program.path("Music")});
        setPreviewChannelFactory([this](QObject* parent) { return new FakeChannel(parent, &previewLog); });
    }
    void TearDown() override { setPreviewChannelFactory({}); }

    // Makes Projects/<name> for the player as the naming screen does and makes it the open project.
    void createProject(const PlayerChoice& p, const QString& description = {}, const QString& name = "Shop")
    {
        Project = ProjectRecord();
        Project.ProjectName = name;
        Project.ProjectFolder = program.path("Projects/" + name);
        Project.PlayerType = p.type;
        Project.PlayerName = playerTypeName(playerTypeOf(p.type));
        Project.PlayerConfig = p.config;
        Project.PlayerMode = p.mode;
        Project.PlayerConfigDesc = playerTypeName(playerTypeOf(p.type));
        ASSERT_TRUE(createProjectFolder(Project, program.folder()).succeeded());
        if (!description.isEmpty())
            Project.PlayerConfigDesc = description;
    }
    // The Security player with active-high inputs, which opens without the active-low notice.
    void createSecurityProject()
    {
        createProject({1, 0, 0});
        writeDeviceParameter(configTxt(), "IMOD", "0");
    }

    frmPlayerConfig* openEditor(int funzione = 1)
    {
        auto* editor = new frmPlayerConfig;
        editor->Funzione = funzione;
        editor->show();
        return editor;
    }

    QString projectPath(const QString& file = {}) const
    {
        return Project.ProjectFolder + (file.isEmpty() ? QString() : "/" + file);
    }
    QString configTxt() const { return projectPath("Config.txt"); }
    QString music(const QString& file = {}) const
    {
        return program.path("Music") + (file.isEmpty() ? QString() : "/" + file);
    }
    // A copy of a fixture MP3 under another name.
    void putMp3(const QString& target, const QString& fixture = "cbr128-plain.mp3")
    {
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::remove(target);
        ASSERT_TRUE(QFile::copy(fixtureMp3(fixture), target)) << target.toStdString();
    }
    QByteArray bytesOf(const QString& path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The entries of Config.txt after "[Config]", joined by blanks.
    QString configEntries() const
    {
        QStringList entries = readTextLines(configTxt()).value_or(QStringList());
        entries.removeAll(QString());
        entries.removeFirst();
        return entries.join(' ');
    }

    // Rows of the project's inputcfg.mdb (or of `database` of the project folder) as
    // "Pos|FileName|FilePath|Alias|NPlaylist" in Pos order.
    QStringList inputRows(const QString& database = "inputcfg.mdb") const
    {
        DbConnection db("check");
        RowSet rows;
        QStringList result;
        if (!db.open(projectPath(database)) || !rows.open(db, "SELECT * FROM [List] ORDER BY [Pos]"))
            return {"<cannot read>"};
        for (rows.moveFirst(); !rows.isEof(); rows.moveNext()) {
            QStringList row;
            for (const char* field : {"Pos", "FileName", "FilePath", "Alias", "NPlaylist"})
                row << rows.value(field).toString();
            result << row.join('|');
        }
        return result;
    }
    // The rows the editor holds: its working copy of inputcfg.mdb.
    QStringList workingRows() const { return inputRows(kWorkingInputs); }
    static constexpr const char* kWorkingInputs = "tmpInputcfg.mdb";

    void addInputRow(int pos, const QString& fileName, const QString& filePath, const QString& alias,
                     const QString& database = "inputcfg.mdb")
    {
        DbConnection db("fill");
        ASSERT_TRUE(db.open(projectPath(database)));
        ASSERT_TRUE(db.execute("INSERT INTO [List] ([NPlaylist],[Pos],[FileName],[FilePath],[Alias]) VALUES (1,?,?,?,?)",
                               {pos, fileName, filePath, alias}));
    }

    template <class W = QWidget> static W* child(QWidget* form, const QString& name)
    {
        W* w = form ? form->findChild<W*>(name) : nullptr;
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    static void click(QWidget* form, const QString& name)
    {
        if (QWidget* w = child(form, name))
            QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(std::min(8, w->width() / 2), w->height() / 2));
    }
    static bool shown(QWidget* form, const QString& name)
    {
        QWidget* w = child(form, name);
        return w && w->isVisible();
    }

    TestProgram program;
    ScopedDialogs dialogs;
    QStringList previewLog;
};
