#pragma once
// A program folder with the empty template source.mdb and a language file whose texts name their
// codes ("T0140025"), a project folder holding scheduler.mdb made from the template, and a music
// folder for MP3 files (copies of the real test files under any name).

#include "app/AppState.h"
#include "app/Database.h"
#include "app/RowSet.h"
#include "app/ProgressWindow.h"
#include "support/ui/ScriptedDialogs.h"
#include "support/TestProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }


inline QString fixtureMp3(const QString& name) { return sourceFolder() + "/tests/fixtures/mp3/" + name; }

inline QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every row of a query on a database file: the named fields (comma separated) joined by "|",
// "<null>" for null.
inline QStringList rowsOf(const QString& file, const QString& sql, const QString& fields, const QVariantList& values = {})
{
    DbConnection db("check");
    EXPECT_TRUE(db.open(file)) << file.toStdString();
    RowSet rows;
    EXPECT_TRUE(rows.open(db, sql, values)) << db.lastError().text().toStdString();
    QStringList result;
    for (rows.moveFirst(); !rows.isEof(); rows.moveNext()) {
        QStringList row;
        for (const QString& field : fields.split(','))
            row << (rows.value(field).isNull() ? QStringLiteral("<null>") : rows.value(field).toString());
        result << row.join('|');
    }
    return result;
}

// A progress window that records what the operation shows.
class RecordingProgress : public ProgressWindow {
public:
    void setOperazione(const QString& text) override { operations << text; }
    void setShown(bool shown) override { this->shown = shown; }
    QStringList operations;
    bool shown = false;
    int refreshes = 0;

protected:
    void refresh() override { ++refreshes; }
};

class ScheduleFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        program.installResource("source.mdb");
        QStringList lines = {"[Strings]"};
        for (int item = 0; item <= 46; ++item) {
            const QString code = "014" + QString::number(item).rightJustified(4, '0');
            lines << code + "=" + T(code);
        }
        for (const char* code : {"50014", "70008", "9011017", "9011018", "9019001", "9400001", "9400002", "9400003",
                                 "9400004", "9400005", "9400006", "9400007", "9400009", "9300004",
                                 "9400011", "9300006", "9300007", "9300008", "9400015", "9400016", "9400020",
                                 "9400021"})
            lines << QString(code) + "=" + T(code);
        lines << "9400008=T9400008 %1 %2"; // the overlap's two times
        lines << "[HelpFiles]" << "001=Guide.htm";
        program.writeFile("Language/Test.lan", (lines.join("\r\n") + "\r\n").toUtf8());
        AppSettings.LanguageFilePath = program.path("Language/Test.lan");
        AppSettings.ProjectsDir = program.path("Projects");
        program.writeSettings({"[Path]", "LastMp3Dir=" + musicFolder()});
        ASSERT_TRUE(QDir().mkpath(projectFolder()));
        ASSERT_TRUE(QFile::copy(program.path("source.mdb"), savedDb()));
        useProject(3, 2);
    }

    void useProject(int type, int mode)
    {
        Project.ProjectName = "Shop";
        Project.ProjectFolder = projectFolder();
        Project.PlayerType = type;
        Project.PlayerMode = mode;
    }

    QString projectFolder() const { return program.path("Projects/Shop"); }
    QString projectFile(const QString& name) const { return projectFolder() + "/" + name; }
    QString savedDb() const { return projectFile("scheduler.mdb"); }
    QString workingDb() const { return projectFile("tmpScheduler.mdb"); }
    QStringList projectFiles() const { return QDir(projectFolder()).entryList(QDir::Files, QDir::Name); }

    QString musicFolder() const { return m_music.path(); }
    // A folder under the music folder, with a trailing separator as FilePath holds it.
    QString musicSubfolder(const QString& name) const
    {
        QDir().mkpath(m_music.path() + "/" + name);
        return m_music.path() + "/" + name + "/";
    }
    // Copies a real test file into `folder` under `name`; returns the full path.
    QString makeMp3(const QString& folder, const QString& name, const QString& fixture = "cbr128-plain.mp3") const
    {
        const QString path = QDir(folder).filePath(name);
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(fixtureMp3(fixture), path)) << path.toStdString();
        return path;
    }

    TestProgram program;

private:
    QTemporaryDir m_music;
};
