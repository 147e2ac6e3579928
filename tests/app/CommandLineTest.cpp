/*
 * Runs the built orvel program as a child process with DISPLAY, WAYLAND_DISPLAY and
 * QT_QPA_PLATFORM removed, and checks its exit code and what it writes to standard output and
 * error. The first test expects a one-line "no display" error that points to xvfb-run.
 * runWithoutDisplay wraps the same launch and kills a run that lasts over twenty seconds. The
 * other tests check that unknown words give the usage with code 2, that --help and --version
 * answer on standard output with code 0, and that /C still tries to open the window.
 */
#include "support/TestProgram.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

TEST(CommandLine, WithoutADisplayTheProgramSaysSoInOneLine)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removing all three keeps the child from inheriting a display server or a platform plugin
    // choice from the test's own environment.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(name);
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(builtProgramFolder() + "/orvel", {});
    // Twenty seconds: failing here means the program waited instead of ending.
    ASSERT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitCode(), 1);
    const QString error = QString::fromLocal8Bit(process.readAllStandardError());
    // Exactly one newline means the whole error is a single line.
    EXPECT_EQ(error.count('\n'), 1) << error.toStdString();
    EXPECT_TRUE(error.contains("no display")) << error.toStdString();
    EXPECT_TRUE(error.contains("xvfb-run")) << error.toStdString();
}

// Runs the built program without a display, so a command line that wrongly starts the window ends
// at once with "no display" instead of waiting for a screen.
struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

ProgramRun runWithoutDisplay(const QStringList& args, bool offscreen = false)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(name);
    if (offscreen)
        env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(builtProgramFolder() + "/orvel", args);
    // On timeout the process is killed and reaped, so the exit code and output read below come
    // from a finished process.
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
    }
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

TEST(CommandLine, ArgumentsThatAreNeitherASubCommandNorTheSwitchGiveTheUsage)
{
    struct Case {
        QStringList args;
        bool offscreen;
    };
    // Misspelt or wrongly cased sub-commands, an unknown switch, the switch with an extra argument
    // and an unknown dash option; the last two run offscreen.
    for (const Case& c : {Case{{"chek", "PROJECT"}, false}, Case{{"Info"}, false}, Case{{"/X"}, false},
                          Case{{"/C", "extra"}, true}, Case{{"-unknown-option"}, true}}) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ProgramRun run = runWithoutDisplay(c.args, c.offscreen);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains("usage: orvel")) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("orvel write-card PROJECT_FOLDER CARD_FOLDER")) << run.err.toStdString();
        // The usage goes only to standard error.
        EXPECT_TRUE(run.out.isEmpty());
    }
}

TEST(CommandLine, HelpAndVersionAnswerOnStandardOutput)
{
    const ProgramRun help = runWithoutDisplay({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* line : {"orvel info [--json] FILE...", "orvel cards", "orvel read-card CARD_FOLDER [NAME]"})
        EXPECT_TRUE(help.out.contains(line)) << line;
    EXPECT_TRUE(help.err.isEmpty());

    const ProgramRun version = runWithoutDisplay({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // ORVEL_VERSION is a string literal pasted between the two, so the expected output is one
    // line.
    EXPECT_EQ(version.out, "orvel " ORVEL_VERSION "\n");
}

TEST(CommandLine, TheSwitchStillStartsTheWindow)
{
    // /C alone is a valid start, so without a display it ends like a bare start, with code 1.
    const ProgramRun run = runWithoutDisplay({"/C"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("no display")) << run.err.toStdString();
}

} // namespace
