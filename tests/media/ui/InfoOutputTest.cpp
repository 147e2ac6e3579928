// `orvel info` prints exactly what it has always printed, byte for byte, on the real files and on
// a folder of every kind of file; and file names that JSON must escape come out as valid JSON.
#include "Mp3Bytes.h"
#include "MixedMp3Folder.h"
#include "media/InfoCommand.h"
#include "media/JsonText.h"
#include "support/TestProgram.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

// Number of files the generated folder is built with. The ASSERT below checks that
// makeMixedMp3Folder returned exactly this many names.
constexpr int kMixedFiles = 192;

// Reads an expected output from the fixtures' "expected" folder. If the file cannot be opened it
// returns an empty array, and the test's ASSERT_FALSE turns that into a failure instead of a
// comparison against nothing.
QByteArray expectedOutput(const QString& name)
{
    QFile file(fixturePath("expected/" + name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs the command in `folder` on the relative `names`, so that the output holds no temporary path.
QByteArray runIn(const QString& folder, QStringList args, int threads)
{
    // The working directory is changed for the call and put back afterwards. The command's exit
    // code and its error stream are not looked at; only standard output, as UTF-8, is compared.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder);
    QString output, errors;
    QTextStream out(&output), err(&errors);
    runInfoCommand(args, out, err, threads);
    QDir::setCurrent(previous);
    return output.toUtf8();
}

// One row of the output test. name is the gtest case name; json adds --json; mixedFolder picks the
// generated folder over the fixture files; expected names a file under expected/.
struct OutputCase {
    const char* name;
    bool json;
    bool mixedFolder;
    const char* expected;
};

// Lets gtest print a failing case by its name rather than by the raw bytes of the struct.
void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }

class InfoOutput : public ::testing::TestWithParam<OutputCase> {};

TEST_P(InfoOutput, IsTheSameByteForByteOnOneThreadAndOnAll)
{
    const OutputCase& c = GetParam();
    // The default locale is fixed to US English so that formatted figures do not follow the
    // machine's locale. It is set back to the system locale at the end.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ScratchFolder scratch;
    QString folder;
    QStringList names;
    if (c.mixedFolder) {
        folder = scratch.folder();
        names = makeMixedMp3Folder(folder, kMixedFiles);
        ASSERT_EQ(names.size(), kMixedFiles);
    } else {
        folder = fixturePath("");
        // The fixture names are sorted by name, so the argument order, and with it the expected
        // output order, is the same on every machine.
        names = QDir(folder).entryList({"*.mp3"}, QDir::Files, QDir::Name);
    }
    QStringList args = names;
    // Prepending "--" and then "--json" gives "--json -- name ...". The "--" makes every following
    // argument a file name, even one that begins with '-'.
    args.prepend("--");
    if (c.json)
        args.prepend("--json");
    const QByteArray expected = expectedOutput(c.expected);
    ASSERT_FALSE(expected.isEmpty());
    // The same expected bytes must come out for 1, 2 and 5 threads. Output order and content must
    // not depend on how the work is split.
    for (int threads : {1, 2, 5})
        EXPECT_EQ(runIn(folder, args, threads), expected) << threads << " threads";
    QLocale::setDefault(QLocale::system());
}

INSTANTIATE_TEST_SUITE_P(Mp3, InfoOutput,
                         ::testing::Values(OutputCase{"FixturesHuman", false, false, "fixtures-info.txt"},
                                           OutputCase{"FixturesJson", true, false, "fixtures-info.json"},
                                           OutputCase{"MixedFolderHuman", false, true, "mixed-info.txt"},
                                           OutputCase{"MixedFolderJson", true, true, "mixed-info.json"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- File names that JSON must escape ----

struct NameCase {
    // Names are stored as raw bytes in a QByteArray, so that invalid UTF-8 and an embedded NUL are
    // kept exactly as written.
    const char* name;
    QByteArray bytes;
};

// Each entry is a file name that JSON must escape or that is not valid UTF-8. EmbeddedNul passes
// an explicit length of 7, because building it from a C string alone would stop at the NUL.
const NameCase kHostileNames[] = {
    {"Quote", "say \"hi\".mp3"},
    {"Backslash", "a\\b\\.mp3"},
    {"Newline", "two\nlines.mp3"},
    {"CarriageReturnTabBackspaceFormFeed", "a\rb\tc\bd\fe.mp3"},
    {"OtherControlCharacters", QByteArray("\x01\x1f\x7f\x1b[31m.mp3")},
    {"LettersOutsideAscii", "Citt\xC3\xA0 \xE2\x80\xA8 \xF0\x9F\x8E\xB5.mp3"},
    {"StrayByte", "a\xFF" "b.mp3"},
    {"CutSequences", "a\xC3" "b\xE2\x82" "c\xF0\x9F\x8E" "d.mp3"},
    {"OverlongSlash", "a\xC0\xAF" "b\xE0\x80\xAF.mp3"},
    {"Surrogate", "a\xED\xA0\x80" "b.mp3"},
    {"AboveUnicode", "a\xF4\x90\x80\x80" "b\xF5\x80.mp3"},
    {"LoneContinuations", "\x80\xBF.mp3"},
    {"EmbeddedNul", QByteArray("a\0b.mp3", 7)},
};

// appendJsonString is wrapped into a one-field object and checked four ways. The line must be
// valid UTF-8 and must parse. The field must read back as QString::fromUtf8 of the raw bytes, so
// invalid sequences must come out as Qt decodes them. No raw control byte may remain.
TEST(JsonText, HostileNamesGiveValidJsonThatReadsBackAsQtDecodesThem)
{
    for (const NameCase& c : kHostileNames) {
        std::string text;
        appendJsonString(text, std::string_view(c.bytes.constData(), size_t(c.bytes.size())));
        const QByteArray line = "{\"file\":" + QByteArray::fromStdString(text) + "}";
        // Decoding and re-encoding gives back the same bytes only when the line is valid UTF-8.
        // Any invalid sequence would be replaced on the way.
        EXPECT_EQ(QString::fromUtf8(line).toUtf8(), line) << c.name << ": not valid UTF-8";
        QJsonParseError error;
        const QJsonDocument parsed = QJsonDocument::fromJson(line, &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << c.name << ": " << line.toStdString();
        EXPECT_EQ(parsed.object()["file"].toString(), QString::fromUtf8(c.bytes)) << c.name;
        // char may be signed, so bytes from 0x80 upward can be negative. The byte >= 0 test keeps
        // them out, leaving only 0x00 to 0x1F as failures.
        for (char byte : line)
            EXPECT_FALSE(byte >= 0 && byte < 0x20) << c.name << ": a raw control character";
    }
}

// For names that are valid UTF-8, appendJsonString must match QJsonDocument's compact output byte
// for byte.
TEST(JsonText, ValidNamesAreWrittenAsTheProgramAlwaysWroteThem)
{
    for (const NameCase& c : kHostileNames) {
        const QString name = QString::fromUtf8(c.bytes);
        if (name.toUtf8() != c.bytes)
            continue; // not valid UTF-8
        std::string text = "{\"file\":";
        appendJsonString(text, std::string_view(c.bytes.constData(), size_t(c.bytes.size())));
        text += "}";
        EXPECT_EQ(QByteArray::fromStdString(text), QJsonDocument(QJsonObject{{"file", name}}).toJson(QJsonDocument::Compact))
            << c.name;
    }
}

TEST(InfoCommand, HostileFileNamesAreAnalysedAndNamedInValidJson)
{
    ScratchFolder folder;
    // A single 418-byte frame with the default header, followed by 4000 zero bytes. The records
    // for these files are expected to report accepted as true.
    const QByteArray audio = mp3bytes::frame({}, 418) + QByteArray(4000, '\0');
    QStringList paths;
    for (const NameCase& c : kHostileNames) {
        const QString name = QString::fromUtf8(c.bytes);
        // QString cannot carry names that are not valid UTF-8, and no file name can contain NUL.
        // Both kinds are left out here; the next test covers NUL.
        if (name.toUtf8() != c.bytes || c.bytes.contains('\0'))
            continue; // a name that a file can have and an argument can carry
        // The path returned by write is both the argument and the value the record's "file" field
        // must equal.
        paths << folder.write(name, audio);
    }
    QString output, errors;
    QTextStream out(&output), err(&errors);
    // No thread count is passed here, unlike in runIn. The call must exit with 0, and the error
    // text is printed if it does not.
    ASSERT_EQ(runInfoCommand(QStringList{"--json", "--"} + paths, out, err), 0) << errors.toStdString();
    // One JSON record per line, in argument order. SkipEmptyParts drops the empty piece after the
    // final newline.
    const QStringList lines = output.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), paths.size()) << output.toStdString();
    for (qsizetype i = 0; i < paths.size(); ++i) {
        QJsonParseError error;
        const QJsonObject record = QJsonDocument::fromJson(lines[i].toUtf8(), &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError) << lines[i].toStdString();
        EXPECT_EQ(record["file"].toString(), paths[i]);
        EXPECT_TRUE(record["accepted"].toBool()) << paths[i].toStdString();
    }
}

// An empty path and a path containing NUL cannot name a file. Each must give a "cannot read" line
// on the error stream and still a JSON record naming the argument as given. The exit code is then
// 1.
TEST(InfoCommand, PathsNoFileCanHaveAreReportedAndNamedAsGiven)
{
    const QString withNul = QString("a") + QChar(0) + "b.mp3";
    QString output, errors;
    QTextStream out(&output), err(&errors);
    EXPECT_EQ(runInfoCommand({"--json", "--", "", withNul}, out, err), 1);
    EXPECT_EQ(errors, "orvel info: cannot read \n" "orvel info: cannot read " + withNul + "\n");
    const QStringList lines = output.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(QJsonDocument::fromJson(lines[0].toUtf8()).object()["file"].toString(), "");
    EXPECT_EQ(QJsonDocument::fromJson(lines[1].toUtf8()).object()["file"].toString(), withNul);
    EXPECT_TRUE(lines[1].endsWith("\"file\":\"a\\u0000b.mp3\"}")) << lines[1].toStdString();
}

} // namespace
