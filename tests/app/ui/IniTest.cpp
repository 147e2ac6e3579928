/*
 * Checks reading and writing of INI-style settings files through ReadIni, readIniValue, WriteIni
 * and WriteIniValues, and the text layer under them. A parameterised table covers lookups:
 * sections and keys match ignoring case and surrounding blanks, the first duplicate wins, and a
 * missing or empty value gives the caller's default. Other tests cover a missing file (created
 * with one warning, or the program ends when that fails) and files over kTextFileSizeLimit
 * (refused with one warning per path). The rest check that writing keeps the file's other lines,
 * order and encoding, so text written reads back unchanged.
 */
#include "app/Ini.h"
#include "app/TextFile.h"
#include "support/ui/ScriptedDialogs.h"
#include "support/TestProgram.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// fileBytes holds raw bytes so a case can store Windows-1252 or UTF-8 as it would be on disk;
// expected is UTF-8.
struct IniCase {
    const char* name;
    QByteArray fileBytes;
    const char* section;
    const char* key;
    const char* expected;
};

// gtest prints this name for a failing case instead of dumping the IniCase bytes.
void PrintTo(const IniCase& c, std::ostream* os) { *os << c.name; }

class IniReadTest : public ::testing::TestWithParam<IniCase> {};

TEST_P(IniReadTest, FindsValue)
{
    TestProgram program;
    const IniCase& c = GetParam();
    program.writeFile("f.ini", c.fileBytes);
    // "dflt" is the default, so a failed lookup shows as that word rather than as an empty string.
    EXPECT_EQ(ReadIni(program.path("f.ini"), c.section, c.key, "dflt"), QString::fromUtf8(c.expected));
}

// Each instance takes its case name, so a failure reads as, for example,
// Ini/IniReadTest.FindsValue/LfOnly. In GarbageLinesSkipped, "[Config" has no closing bracket and
// ";A=0" is a comment, so only A=7 inside the real [Config] section counts.
INSTANTIATE_TEST_SUITE_P(
    Ini, IniReadTest,
    ::testing::Values(
        IniCase{"CaseInsensitiveSection", "[CONFIG]\r\nName=abc\r\n", "Config", "name", "abc"},
        IniCase{"BlanksAroundNames", "  [ Path ]  \r\n  ProjectsDir  =  C:\\x  \r\n", "path", "PROJECTSDIR", "C:\\x"},
        IniCase{"MissingKeyGivesDefault", "[Config]\r\nA=1\r\n", "Config", "B", "dflt"},
        IniCase{"EmptyValueGivesDefault", "[Config]\r\nA=\r\n", "Config", "A", "dflt"},
        IniCase{"KeyInOtherSectionIgnored", "[Other]\r\nA=1\r\n[Config]\r\n", "Config", "A", "dflt"},
        IniCase{"FirstDuplicateWins", "[Config]\r\nA=1\r\nA=2\r\n", "Config", "A", "1"},
        IniCase{"GarbageLinesSkipped", "garbage\r\n=x\r\n[Config\r\n[Config]\r\n;A=0\r\nnoise\r\nA=7\r\n", "Config", "A", "7"},
        IniCase{"NoFinalNewline", "[Config]\r\nA=last", "Config", "A", "last"},
        IniCase{"LfOnly", "[Config]\nA=1\nB=2\n", "Config", "B", "2"},
        IniCase{"Utf8Bytes", "[Config]\r\nA=caf\xc3\xa9\r\n", "Config", "A", "caf\xc3\xa9"},
        IniCase{"Windows1252Bytes", "[Config]\r\nA=caf\xe9 \x80\r\n", "Config", "A", "caf\xc3\xa9 \xe2\x82\xac"},
        IniCase{"LongValueReadWhole", "[Config]\r\nA=" + QByteArray(139, 'x') + "\r\n", "Config", "A",
                "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Ini, MissingFileIsCreatedWithOneWarning)
{
    TestProgram program;
    ScopedDialogs dialogs;
    dialogs->answer(Answer::Ok);
    // The missing file gives the default, one notice, and a new file holding only a [Config]
    // header, and the program goes on.
    EXPECT_EQ(ReadIni(program.path("new.ini"), "Config", "A", "d"), "d");
    ASSERT_EQ(dialogs->prompts().size(), 1);
    EXPECT_EQ(dialogs->prompts()[0].title, "Configuration file not found");
    EXPECT_EQ(dialogs->prompts()[0].text, "Unable to find configuration file.File will be created");
    EXPECT_EQ(program.readFile("new.ini"), "[Config]\r\n");
    EXPECT_EQ(program.programEnds(), 0);
}

TEST(Ini, UncreatableFileEndsProgram)
{
    TestProgram program;
    ScopedDialogs dialogs;
    // Two Ok answers are scripted: one for the notice that the file is missing, one for the notice
    // that the program will end once creating it fails.
    dialogs->answer(Answer::Ok).answer(Answer::Ok);
    ReadIni(program.path("no/such/folder/x.ini"), "Config", "A", "");
    EXPECT_EQ(dialogs->texts().last(), "Unable to read configuration file.Program will be ended");
    EXPECT_EQ(program.programEnds(), 1);
}

TEST(Ini, WriteKeepsOrderCommentsAndUnknownLines)
{
    TestProgram program;
    // The file uses [CONFIG], lower-case key b with blanks, an unknown line, a blank line and no
    // final line end.
    program.writeFile("f.ini", "; comment\r\n[CONFIG]\r\nb = 1\r\nweird line\r\n\r\n[Other]\r\nX=1");
    WriteIni(program.path("f.ini"), "Config", "B", "2");
    WriteIni(program.path("f.ini"), "config", "New", "3");
    WriteIni(program.path("f.ini"), "Added", "K", "v");
    // Worked result: b = 1 is rewritten as B=2 in the caller's spelling with no blanks. New=3 goes
    // after the section's last non-blank line and before the blank line. The new [Added] section
    // goes at the end, and the last line gains CR LF.
    EXPECT_EQ(program.readFile("f.ini"),
              "; comment\r\n[CONFIG]\r\nB=2\r\nweird line\r\nNew=3\r\n\r\n[Other]\r\nX=1\r\n[Added]\r\nK=v\r\n");
}

TEST(Ini, WriteToMissingFileLeavesDiskUnchanged)
{
    TestProgram program;
    // Writing never creates the file; only ReadIni does.
    WriteIni(program.path("absent.ini"), "Config", "A", "1");
    EXPECT_FALSE(QFile::exists(program.path("absent.ini")));
}

// A file of `size` bytes that starts with "[Config]" and A=1; the rest is a hole of zero bytes.
void writeSparseIni(const QString& path, qint64 size)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Config]\r\nA=1\r\n");
    // If the file cannot be opened or resized, ASSERT_TRUE returns only from this helper; the
    // calling test goes on.
    ASSERT_TRUE(f.resize(size));
}

TEST(Ini, WritesReportWhetherTheFileWasWritten)
{
    TestProgram program;
    program.writeFile("f.ini", "[Config]\r\n");
    writeSparseIni(program.path("huge.ini"), kTextFileSizeLimit + 1);
    EXPECT_TRUE(WriteIni(program.path("f.ini"), "Config", "A", "1"));
    // WriteIniValues writes several entries in one call and adds the [Path] section that was
    // missing.
    EXPECT_TRUE(WriteIniValues(program.path("f.ini"), {{"Config", "B", "2"}, {"Path", "C", "3"}}));
    EXPECT_EQ(program.readFile("f.ini"), "[Config]\r\nA=1\r\nB=2\r\n[Path]\r\nC=3\r\n");
    EXPECT_FALSE(WriteIni(program.path("absent.ini"), "Config", "A", "1"));
    EXPECT_FALSE(WriteIniValues(program.path("huge.ini"), {{"Config", "A", "2"}}));
    // The refused write leaves the oversized file at its exact size.
    EXPECT_EQ(QFileInfo(program.path("huge.ini")).size(), kTextFileSizeLimit + 1);
}

TEST(Ini, FileOverTheSizeLimitIsRefusedWithOneWarningNamingIt)
{
    TestProgram program;
    ScopedDialogs dialogs;
    writeSparseIni(program.path("limit.ini"), kTextFileSizeLimit);
    writeSparseIni(program.path("huge.ini"), kTextFileSizeLimit + 1);
    // A file exactly at the limit is still read and raises no prompt: only sizes above
    // kTextFileSizeLimit are refused.
    EXPECT_EQ(ReadIni(program.path("limit.ini"), "Config", "A", "d"), "1");
    EXPECT_TRUE(dialogs->prompts().isEmpty());

    dialogs->answer(Answer::Ok);
    EXPECT_EQ(ReadIni(program.path("huge.ini"), "Config", "A", "d"), "d");
    EXPECT_EQ(ReadIni(program.path("huge.ini"), "Config", "A", "d"), "d");
    EXPECT_EQ(readIniValue(program.path("huge.ini"), "Config", "A", "d"), "d");
    // The same oversized path is read three times, through both ReadIni and readIniValue, but
    // warned about once.
    ASSERT_EQ(dialogs->prompts().size(), 1);
    EXPECT_TRUE(dialogs->prompts()[0].text.contains(program.path("huge.ini")));
    // readTextFile gives no value at all for the oversized file, not an empty text.
    EXPECT_EQ(readTextFile(program.path("huge.ini")), std::nullopt);

    // A project file read back from a card goes through readIniValue.
    writeSparseIni(program.path("Config.cfg"), kTextFileSizeLimit + 1);
    dialogs->answer(Answer::Ok);
    EXPECT_EQ(readIniValue(program.path("Config.cfg"), "Config", "A", "d"), "d");
    // A second path over the limit gets a notice of its own, so the single warning above holds per
    // path.
    ASSERT_EQ(dialogs->prompts().size(), 2);
    EXPECT_TRUE(dialogs->prompts()[1].text.contains(program.path("Config.cfg")));
}

// Texts whose Windows-1252 bytes are also valid UTF-8 of other characters, and texts whose
// Windows-1252 bytes are not: each reads back as written.
TEST(TextFile, WrittenTextReadsBackIdentically)
{
    struct Case {
        const char* text; // UTF-8 of the text written
        const char* bytesOnDisk;
    };
    const Case cases[] = {
        {"CAFF\xc3\x88\xe2\x80\xa6", "CAFF\xc3\x88\xe2\x80\xa6\r\n"}, // CAFFÈ…: C8 85 would read as ȅ
        {"\xc3\x82\xc2\xa9", "\xc3\x82\xc2\xa9\r\n"},                   // Â©: C2 A9 would read as ©
        {"caf\xc3\xa9 \xe2\x82\xac", "caf\xe9 \x80\r\n"},              // café €: Windows-1252
        {"plain", "plain\r\n"},
    };
    for (const Case& c : cases) {
        TestProgram program;
        const QString text = QString::fromUtf8(c.text);
        ASSERT_TRUE(writeTextFileAtomically(program.path("t.txt"), text + "\r\n"));
        EXPECT_EQ(readTextLines(program.path("t.txt")), QStringList{text}) << c.text;
        QFile f(program.path("t.txt"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The first two texts are stored as UTF-8 because their Windows-1252 bytes would decode as
        // valid UTF-8 of other characters. The third stays Windows-1252, and plain ASCII is the
        // same either way.
        EXPECT_EQ(f.readAll(), QByteArray(c.bytesOnDisk)) << c.text;
    }
}

TEST(Ini, WritingOneKeyKeepsTheOthers)
{
    TestProgram program;
    program.writeFile("f.ini", "[Config]\r\n");
    const QString caffe = QString::fromUtf8("CAFF\xc3\x88\xe2\x80\xa6");
    ASSERT_TRUE(WriteIni(program.path("f.ini"), "Config", "A", caffe));
    // Writing B rewrites the whole file, and A must survive that round trip without its characters
    // changing.
    ASSERT_TRUE(WriteIni(program.path("f.ini"), "Config", "B", "x"));
    EXPECT_EQ(ReadIni(program.path("f.ini"), "Config", "A", ""), caffe);
}

TEST(Ini, WriteKeepsWindows1252AndFallsBackToUtf8)
{
    TestProgram program;
    program.writeFile("f.ini", "[Config]\r\nA=caf\xe9\r\n");
    WriteIni(program.path("f.ini"), "Config", "B", "x");
    QFile f(program.path("f.ini"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A file already in Windows-1252 stays Windows-1252 when only ASCII is added: é is still the
    // single byte 0xE9.
    EXPECT_EQ(f.readAll(), QByteArray("[Config]\r\nA=caf\xe9\r\nB=x\r\n"));
    f.close();
    // Zhe does not fit Windows-1252, so this write must switch the file to UTF-8, and A must still
    // read as café afterwards.
    WriteIni(program.path("f.ini"), "Config", "B", QString::fromUtf8("\xd0\x96"));
    EXPECT_EQ(ReadIni(program.path("f.ini"), "Config", "A", ""), QString::fromUtf8("caf\xc3\xa9"));
    EXPECT_EQ(ReadIni(program.path("f.ini"), "Config", "B", ""), QString::fromUtf8("\xd0\x96"));
}

} // namespace
