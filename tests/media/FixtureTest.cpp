// Real MP3 files made by encoders (tests/fixtures/mp3/make-fixtures.sh), and `orvel info` on them.
#include "Mp3Bytes.h"
#include "media/InfoCommand.h"
#include "media/Mp3Info.h"
#include "support/TestProgram.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

// Holds one committed file, the Mp3Info that GetMp3Info must return for it, and whether
// IsPlayerCompatibleMp3 must accept it. Fields the table leaves out keep Mp3Info's default member
// values, so `{}` is the expectation for a file with no frame found.
struct Fixture {
    const char* file;
    Mp3Info info;
    bool accepted;
};

// Worked out by hand from each file's first header and length (constant rate: frames =
// round(n / (frame length - 0.5)), seconds = round(n * 8 / bit rate), n = length - offset - 1) or
// from its Xing/Info header.
const Fixture kFixtures[] = {
    {"cbr128-plain.mp3", {.Found = true, .Version = 3, .Layer = 3, .Bitrate = 128000, .SampleRate = 44100, .Channels = 2,
      .ChannelMode = 1, .OriginalBit = true, .FrameCount = 40, .StreamBytes = 16717, .DurationSeconds = 1}, true},
    // The Info header counts 40 frames of a 17135-byte file: 17135 / 40 * 44100 / 144000 = 131.2.
    {"info-cbr128.mp3", {.Found = true, .Version = 3, .Layer = 3, .Bitrate = 131000, .SampleRate = 44100, .Channels = 2,
      .ChannelMode = 1, .IsVbr = true, .OriginalBit = true, .FrameCount = 40, .StreamBytes = 17135, .DurationSeconds = 1}, true},
    // 8254 / 80 * 22050 / 72000 = 31.6 -> 32, the header's rate.
    {"info-cbr32.mp3", {.Found = true, .Version = 2, .Layer = 3, .Bitrate = 32000, .SampleRate = 22050, .Channels = 1,
      .ChannelMode = 3, .OriginalBit = true, .FrameCount = 80, .StreamBytes = 8254, .DurationSeconds = 2}, false},
    {"xing-vbr.mp3", {.Found = true, .Version = 3, .Layer = 3, .Bitrate = 100000, .SampleRate = 44100, .Channels = 2,
      .ChannelMode = 1, .IsVbr = true, .OriginalBit = true, .FrameCount = 78, .StreamBytes = 25353, .DurationSeconds = 2}, true},
    {"mpeg2-mono-64k.mp3", {.Found = true, .Version = 2, .Layer = 3, .Bitrate = 64000, .SampleRate = 22050, .Channels = 1,
      .ChannelMode = 3, .OriginalBit = true, .FrameCount = 79, .StreamBytes = 16508, .DurationSeconds = 2}, true},
    {"mpeg25-8000.mp3", {.Found = true, .Version = 0, .Layer = 3, .Bitrate = 16000, .SampleRate = 8000, .Channels = 1,
      .ChannelMode = 3, .OriginalBit = true, .FrameCount = 30, .StreamBytes = 4319, .DurationSeconds = 2}, false},
    {"dual-48000.mp3", {.Found = true, .Version = 3, .Layer = 3, .Bitrate = 192000, .SampleRate = 48000, .Channels = 2,
      .ChannelMode = 2, .OriginalBit = true, .FrameCount = 43, .StreamBytes = 24767, .DurationSeconds = 1}, false},
    {"id3v1.mp3", {.Found = true, .Version = 3, .Layer = 3, .Bitrate = 96000, .SampleRate = 44100, .Channels = 2,
      .ChannelMode = 1, .HasId3v1 = true, .OriginalBit = true, .FrameCount = 41, .StreamBytes = 12666, .DurationSeconds = 1}, true},
    {"id3v2-small.mp3", {.Found = true, .Version = 3, .Layer = 3, .Bitrate = 96000, .SampleRate = 44100, .Channels = 2,
      .ChannelMode = 1, .HasId3v2 = true, .OriginalBit = true, .FrameCount = 40, .StreamBytes = 12538, .DurationSeconds = 1,
      .FirstFrameOffset = 116}, true},
    // The tag's UTF-16 byte-order mark FF FE at offset 78 is the first sync-like pair: it reads as
    // an MPEG 1 layer I header, and no later candidate is tried.
    {"id3v2-utf16.mp3", {.Found = true, .Version = 3, .Layer = 1, .Bitrate = 128000, .SampleRate = 48000, .Channels = 2,
      .ChannelMode = 0, .HasId3v2 = true, .FrameCount = 96, .StreamBytes = 12569, .DurationSeconds = 1,
      .FirstFrameOffset = 78}, false},
    // A 20000-byte tag of padding: no sync in the first 16,384 bytes.
    {"id3v2-large.mp3", {}, false},
    {"layer2.mp3", {.Found = true, .Version = 3, .Layer = 2, .Bitrate = 128000, .SampleRate = 44100, .Channels = 2,
      .ChannelMode = 0, .OriginalBit = true, .FrameCount = 39, .StreamBytes = 16299, .DurationSeconds = 1}, false},
};

// gtest finds this overload by argument lookup in the same namespace, so failure messages and
// parameter listings show only the file name instead of the struct's raw bytes.
void PrintTo(const Fixture& f, std::ostream* os) { *os << f.file; }

class RealFile : public ::testing::TestWithParam<Fixture> {};

// Compares the whole analysis at once, so a change to any field, including those left at their
// defaults in the table, fails the case. The verdict is checked separately from the same info.
TEST_P(RealFile, IsAnalysedAsWorkedOut)
{
    const Fixture& f = GetParam();
    const Mp3Info info = GetMp3Info(fixturePath(f.file));
    EXPECT_EQ(info, f.info);
    EXPECT_EQ(IsPlayerCompatibleMp3(info), f.accepted);
}

// Runs the command in process on one file. The JSON must carry the path exactly as given under
// "file", every Mp3Info field under its member name, and the verdict under "accepted".
TEST_P(RealFile, InfoCommandGivesEveryFieldAsJson)
{
    const Fixture& f = GetParam();
    QString output, errors;
    QTextStream out(&output), err(&errors);
    ASSERT_EQ(runInfoCommand({"--json", fixturePath(f.file)}, out, err), 0) << errors.toStdString();
    // Requires exactly one line feed, at the end: one JSON object per file on a single line.
    ASSERT_TRUE(output.endsWith('\n'));
    ASSERT_EQ(output.count('\n'), 1);
    // An unparsable line yields an empty object, which then fails the comparison below rather than
    // this line.
    const QJsonObject json = QJsonDocument::fromJson(output.toUtf8()).object();
    const Mp3Info& e = f.info;
    // QJsonObject equality ignores key order, so only the keys and their values matter. No fixture
    // sets Emphasis or PrivateBit, so both must come out at their defaults for every file.
    const QJsonObject expected{
        {"file", fixturePath(f.file)}, {"Found", e.Found}, {"Version", e.Version}, {"Layer", e.Layer},
        {"Bitrate", e.Bitrate}, {"SampleRate", e.SampleRate}, {"Channels", e.Channels},
        {"ChannelMode", e.ChannelMode}, {"Emphasis", e.Emphasis}, {"IsVbr", e.IsVbr}, {"HasId3v1", e.HasId3v1},
        {"HasId3v2", e.HasId3v2}, {"PrivateBit", e.PrivateBit}, {"OriginalBit", e.OriginalBit},
        {"FrameCount", e.FrameCount}, {"StreamBytes", e.StreamBytes}, {"DurationSeconds", e.DurationSeconds},
        {"FirstFrameOffset", e.FirstFrameOffset}, {"accepted", f.accepted}};
    EXPECT_EQ(json, expected) << output.toStdString();
}

// Test names may hold only letters, digits and underscores. The name is cut at the first dot and
// its hyphens dropped, so "id3v2-utf16.mp3" runs as Mp3/RealFile.IsAnalysedAsWorkedOut/id3v2utf16.
INSTANTIATE_TEST_SUITE_P(Mp3, RealFile, ::testing::ValuesIn(kFixtures), [](const auto& info) {
    std::string name = info.param.file;
    name = name.substr(0, name.find('.'));
    std::erase(name, '-');
    return name;
});

// Captions format numbers with the default locale, so the locale is pinned to US English for the
// expected text and set back to the system locale at the end.
TEST(InfoCommand, HumanFormShowsThePanelsCaptionsAndTheVerdict)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QString output, errors;
    QTextStream out(&output), err(&errors);
    const QString good = fixturePath("cbr128-plain.mp3");
    const QString layer2 = fixturePath("layer2.mp3");
    const QString none = fixturePath("id3v2-large.mp3");
    // The status is 0 even though two of the three files are refused: the status reflects
    // arguments and reading, not the verdict. A file with no frame gets one line in place of the
    // four captions.
    ASSERT_EQ(runInfoCommand({good, layer2, none}, out, err), 0);
    EXPECT_EQ(output, good + "\n"
                      "  MPEG 1 Layer 3\n"
                      "  Bitrate: 128kbit (CBR)\n"
                      "  44100 - 2 Ch (Joint Stereo)\n"
                      "  00.00.01  16 Kb\n"
                      "  accepted by the players: yes\n"
                    + layer2 + "\n"
                      "  MPEG 1 Layer 2\n"
                      "  Bitrate: 128kbit (CBR)\n"
                      "  44100 - 2 Ch (Stereo)\n"
                      "  00.00.01  16 Kb\n"
                      "  accepted by the players: no\n"
                    + none + "\n"
                      "  no MPEG audio frame header found\n"
                      "  accepted by the players: no\n");
    EXPECT_TRUE(errors.isEmpty());
    QLocale::setDefault(QLocale::system());
}

TEST(InfoCommand, BadArgumentsGiveTheUsageAndStatusTwo)
{
    // Each of these counts as bad usage: no arguments, the option without a file, an unknown long
    // option, and an unknown short one.
    for (const QStringList& args : {QStringList{}, QStringList{"--json"}, QStringList{"--csv", "a.mp3"}, QStringList{"-x"}}) {
        QString output, errors;
        QTextStream out(&output), err(&errors);
        EXPECT_EQ(runInfoCommand(args, out, err), 2) << args.join(' ').toStdString();
        EXPECT_TRUE(errors.contains("usage: orvel info [--json] FILE...")) << errors.toStdString();
        EXPECT_TRUE(output.isEmpty());
    }
}

TEST(InfoCommand, UnreadableFileIsReportedAndTheOthersStillAnalysed)
{
    // The scratch folder is empty, so the file named "--json" inside it cannot be read.
    ScratchFolder folder;
    QString output, errors;
    QTextStream out(&output), err(&errors);
    // "--" ends the options: a file may be called "--json".
    EXPECT_EQ(runInfoCommand({"--json", "--", folder.path("--json"), fixturePath("cbr128-plain.mp3")}, out, err), 1);
    EXPECT_TRUE(errors.contains("cannot read " + folder.path("--json")));
    // There is one line per file argument. The unreadable file still gets a JSON object, with
    // Found false, and the readable file after it is analysed as usual. SkipEmptyParts drops the
    // empty piece after the last line feed.
    const QStringList lines = output.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_FALSE(QJsonDocument::fromJson(lines[0].toUtf8()).object()["Found"].toBool());
    EXPECT_TRUE(QJsonDocument::fromJson(lines[1].toUtf8()).object()["accepted"].toBool());
}

// Starts the built executable as its own process with the display variables removed, so the info
// subcommand must run without a window system.
TEST(InfoCommand, TheBuiltProgramRunsItWithoutADisplay)
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(name);
    program.setProcessEnvironment(env);
    program.start(builtProgramFolder() + "/orvel",
                  {"info", "--json", fixturePath("xing-vbr.mp3"), fixturePath("layer2.mp3")});
    // waitForFinished takes milliseconds, so the run counts as hung after a minute.
    ASSERT_TRUE(program.waitForFinished(60000)) << "the program did not end";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    // Splitting on line feeds leaves an empty piece after the final one, so two objects give at
    // least two pieces, in the order the files were given.
    const QList<QByteArray> lines = program.readAllStandardOutput().split('\n');
    ASSERT_GE(lines.size(), 2);
    const QJsonObject vbr = QJsonDocument::fromJson(lines[0]).object();
    EXPECT_EQ(vbr["Bitrate"].toInt(), 100000);
    EXPECT_TRUE(vbr["IsVbr"].toBool());
    EXPECT_TRUE(vbr["accepted"].toBool());
    EXPECT_FALSE(QJsonDocument::fromJson(lines[1]).object()["accepted"].toBool());

    // The same QProcess is started again once the first run has ended. With no file, the built
    // program also exits with 2 and prints the usage on standard error.
    program.start(builtProgramFolder() + "/orvel", {"info"});
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 2);
    EXPECT_TRUE(program.readAllStandardError().contains("usage: orvel info"));
}

} // namespace
