/*
 * Gives each test a private program folder and fresh shared state: the constructor runs any
 * registered begin hook, resets shared state, points the program folder at a temporary directory
 * and counts program ends, and the destructor undoes these steps in reverse order. The helpers
 * copy resources from the built program folder, write raw files and settings, and build a language
 * file in which each text is its own code prefixed with "T".
 */
#include "support/TestProgram.h"

#include "app/AppState.h"
#include "app/ProgramEnd.h"
#include "app/ProgramFolder.h"
#include "app/TextFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

QString builtProgramFolder() { return QStringLiteral(ORVEL_BUILT_PROGRAM_DIR); }
QString sourceFolder() { return QStringLiteral(ORVEL_SOURCE_DIR); }

TestProgram::TestProgram()
{
    if (hooks().begin)
        hooks().begin(*this);
    resetSharedState();
    setProgramFolder(m_dir.path());
    setProgramEndHandler([this] { ++m_programEnds; });
}

TestProgram::~TestProgram()
{
    if (hooks().end)
        hooks().end();
    setProgramEndHandler({});
    setProgramFolder({});
    resetSharedState();
}

// A function-local static, so every TestProgram in a test program sees the same hooks.
TestProgram::Hooks& TestProgram::hooks()
{
    static Hooks hooks;
    return hooks;
}

QString TestProgram::folder() const { return m_dir.path(); }

QString TestProgram::path(const QString& relative) const { return m_dir.path() + "/" + relative; }

void TestProgram::installResource(const QString& relative)
{
    const QString from = builtProgramFolder() + "/" + relative;
    const QFileInfo info(from);
    ASSERT_TRUE(info.exists()) << from.toStdString();
    if (info.isFile()) {
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        // QFile::copy does not overwrite an existing file, so the old copy is removed first.
        QFile::remove(path(relative));
        ASSERT_TRUE(QFile::copy(from, path(relative)));
        return;
    }
    // For a folder, each file below it is installed by its relative path, recursing through the
    // single-file branch.
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        installResource(relative + "/" + QDir(from).relativeFilePath(file));
    }
}

void TestProgram::writeFile(const QString& relative, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path(relative)).absolutePath());
    QFile file(path(relative));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

void TestProgram::writeSettings(const QStringList& lines)
{
    writeFile("OrvelCfg.ini", (lines.join("\r\n") + "\r\n").toUtf8());
}

void TestProgram::installCodeNamedLanguage()
{
    QStringList lines = {"[Strings]"};
    bool inStrings = false;
    // A missing English.lan gives an empty list, leaving only the fixed sections.
    for (const QString& line : readTextLines(builtProgramFolder() + "/Language/English.lan").value_or(QStringList())) {
        if (line.startsWith('['))
            inStrings = line.compare("[Strings]", Qt::CaseInsensitive) == 0;
        else if (inStrings && line.contains('='))
            lines << line.section('=', 0, 0) + "=" + T(line.section('=', 0, 0));
    }
    lines << "[HelpFiles]" << "001=Guide.htm";
    writeFile("Language/Test.lan", joinLines(lines).toUtf8());
    AppSettings.LanguageFilePath = path("Language/Test.lan");
}

QString TestProgram::readFile(const QString& relative) const
{
    QFile file(path(relative));
    // A file that cannot be opened reads as an empty string.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

