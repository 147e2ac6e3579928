/*
 * Each test gets a program folder from TestProgram, with the installed resources and a language
 * file written from a fixed list of codes. SetUp also points the global AppSettings at that
 * language file and at a new projects folder. The helpers projectPath, projectFiles and bytesOf
 * then read what the code under test left there. Derived fixtures must call this SetUp before
 * their own steps, because the resources and AppSettings paths exist only after it has run.
 */
#pragma once
// A program folder with the installed templates, pictures and empty database source.mdb, a
// settings file, a projects folder and a small language file whose texts name their codes
// ("T0030001"), so tests can tell which text a message shows.

#include "app/AppState.h"
#include "support/ui/ScriptedDialogs.h"
#include "support/TestProgram.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>


class ProjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The templates, pictures and source database are installed here first, so that single
        // creation tests can delete one of them, such as Defaults/35Config.txt or source.mdb, to
        // make a given step fail.
        program.installResource("Defaults");
        program.installResource("Pictures");
        program.installResource("source.mdb");
        QStringList lines = {"[Strings]"};
        // Each listed code gets a line of the form code=T(code), so a test can match a message
        // against the same T call.
        for (const char* code : kCodes)
            lines << QString(code) + "=" + T(code);
        // This code gets fixed text instead of T(code), and a HelpFiles section follows the
        // strings.
        lines << "0160001=Ingressi"
              << "[HelpFiles]"
              << "001=Guide.htm";
        // Lines are joined with CRLF, and the file also ends with one.
        program.writeFile("Language/Test.lan", (lines.join("\r\n") + "\r\n").toUtf8());
        // AppSettings is global state, so each test overwrites both paths to keep to its own
        // program folder.
        AppSettings.LanguageFilePath = program.path("Language/Test.lan");
        AppSettings.ProjectsDir = program.path("Projects");
        QDir().mkpath(AppSettings.ProjectsDir);
        // The settings file on disk names the same projects folder as AppSettings.
        program.writeSettings({"[Path]", "ProjectsDir=" + AppSettings.ProjectsDir, "LastMp3Dir=" + program.folder()});
    }
    QByteArray sourceDatabaseBytes() const { return bytesOf(program.path("source.mdb")); }

    QString projectPath(const QString& name, const QString& file = {}) const
    {
        return program.path("Projects/" + name) + (file.isEmpty() ? QString() : "/" + file);
    }
    QStringList projectFiles(const QString& name) const
    {
        return QDir(projectPath(name)).entryList(QDir::Files, QDir::Name);
    }
    QByteArray bytesOf(const QString& path) const
    {
        QFile file(path);
        // A file that cannot be opened gives an empty array, so a check against a missing file
        // fails on empty content.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TestProgram program;

private:
    // Only these codes get a generated text line in the language file.
    static constexpr const char* kCodes[] = {
        "0010003", "0010004", "0010005", "0010006", "0030001", "0030002", "0030005", "0030006", "0030007",
        "0030010", "0040051", "0040054", "0100001", "0100002", "0100003", "0100004", "0130007", "0130008",
        "0130009", "0130010", "0130011", "0130012", "0130013", "0130014", "0140022", "0150008", "0160007", "0160008",
        "0160009", "0160010", "9011009", "9011010", "9012001",
    };
};
