// Opening a project folder and reading a card back, without windows, and `orvel read-card` through
// the built program.
#include "LoadingFixture.h"
#include "support/QuietHost.h"

#include "app/Database.h"
#include "project/ProjectLoading.h"
#include "project/ProjectLock.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

TEST_F(LoadingTest, TheProjectFileFillsTheRecordByItsRules)
{
    const QString folder = work.path() + "/Shop";
    // ProjectName is empty, PlayerName does not match the type and PlayerConfig is not a number,
    // so each entry tests a different reading rule.
    writeBytes(folder + "/Config.cfg", "[CONFIG]\r\nProjectName=\r\nPlayerName=Nonsense\r\nPlayerType=4\r\n"
                                       "PlayerConfig=x\r\nPlayerConfigDesc=Panel (Playlist)\r\nPlayerMode=5\r\n");
    ProjectRecord record;
    record.PlayerConfig = 7; // not a number in the file: kept
    // The folder name Shop fills the empty ProjectName, and PlayerName follows PlayerType 4 as
    // Panel rather than the stored text. The non-numeric PlayerConfig leaves the 7 already in the
    // record.
    ProjectFiles(folder).readSettings(record);
    EXPECT_EQ(record.ProjectName, "Shop");
    EXPECT_EQ(record.ProjectFolder, folder);
    EXPECT_EQ(record.PlayerType, 4);
    EXPECT_EQ(record.PlayerName, "Panel");
    EXPECT_EQ(record.PlayerConfig, 7);
    EXPECT_EQ(record.PlayerConfigDesc, "Panel (Playlist)");
    EXPECT_EQ(record.PlayerMode, 5);
}

// The record still holds the previous project's choice when the file is read.
TEST_F(LoadingTest, AnAnalyzerEntryThatIsMissingCountsAsOff)
{
    // A missing entry turns Analyzer off even though the record came in with it on. Any value
    // other than 0, even x, counts as on.
    const struct {
        const char* entry;
        bool analyzer;
    } cases[] = {{"", false}, {"Analyzer=0\r\n", false}, {"Analyzer=1\r\n", true}, {"Analyzer=x\r\n", true}};
    const QString folder = work.path() + "/Shop";
    for (const auto& c : cases) {
        writeBytes(folder + "/Config.cfg", QByteArray("[CONFIG]\r\nPlayerType=2\r\n") + c.entry);
        ProjectRecord record;
        // The record starts with Analyzer on, so the test can see a missing entry clear it rather
        // than leave a default.
        record.Analyzer = true;
        ProjectFiles(folder).readSettings(record);
        EXPECT_EQ(record.Analyzer, c.analyzer) << c.entry;
    }
}

TEST_F(LoadingTest, RequiredFilesAreFoundInAnyCase)
{
    const QString folder = work.path() + "/Shop";
    makeProject(folder, "Shop", 1, 0, 0);
    // Each file keeps its letters but changes case, so openProjectFolder has to find all three
    // required files ignoring case.
    QFile::rename(folder + "/Config.txt", folder + "/CONFIG.TXT");
    QFile::rename(folder + "/Config.cfg", folder + "/config.CFG");
    QFile::rename(folder + "/inputcfg.mdb", folder + "/InputCfg.MDB");
    ProjectRecord record;
    // Opening also fills the record from the project file it found, which is why PlayerType and
    // ProjectName come back.
    EXPECT_EQ(openProjectFolder(folder, record), ProjectCheck::Opened);
    EXPECT_EQ(record.PlayerType, 1);
    EXPECT_EQ(record.ProjectName, "Shop");
}

TEST_F(LoadingTest, OnlyTheCardsRootFilesArePaired)
{
    writeBytes(cardPath() + "Config.cfg", "x");
    writeBytes(cardPath() + "1.mp3", "x");
    writeBytes(cardPath() + kProjectLockFile, "x"); // a project folder open in the editor
    // A file inside a subfolder of the card is not a root file.
    writeBytes(cardPath() + "System Volume Information/IndexerVolumeGuid", "x");
    writeBytes(work.path() + "/outside.txt", "x");
    // Links to a file or folder outside the card are left out of the pairs too, so only regular
    // files at the root are copied.
    ASSERT_TRUE(QFile::link(work.path() + "/outside.txt", cardPath() + "link.txt"));
    ASSERT_TRUE(QFile::link(work.path(), cardPath() + "linkdir"));
    QStringList pairs;
    for (const CopyPair& pair : cardRootFiles(cardFolder(), "/target"))
        pairs << ExtractFileName(pair.source) + ">" + pair.destination;
    // The pairs come sorted by name, and each keeps its own name under the destination folder. The
    // lock file, the subfolder's contents and both links are missing from the list.
    EXPECT_EQ(pairs, (QStringList{"1.mp3>/target/1.mp3", "Config.cfg>/target/Config.cfg"}));
}

TEST_F(LoadingTest, ACardHoldsAProjectOnlyWithProjectFiles)
{
    QDir().mkpath(cardFolder());
    // An empty card, or one holding only unrelated files, does not count as a project. PALIN.TXT
    // on its own is enough.
    EXPECT_FALSE(cardHoldsProjectFiles(cardFolder()));
    writeBytes(cardPath() + "notes.doc", "x");
    EXPECT_FALSE(cardHoldsProjectFiles(cardFolder()));
    writeBytes(cardPath() + "PALIN.TXT", "x");
    EXPECT_TRUE(cardHoldsProjectFiles(cardFolder()));
}

// ---- the whole read-back, as the command line runs it ----

class ReadBackTest : public LoadingTest {
protected:
    // Given to readCardBack as its host, so the read-back runs without windows.
    QuietHost host;
    // A card from a Security project "Shop" whose input 5 plays song.mp3 (on the card as 5.mp3).
    void makeSecurityCard()
    {
        // The card folder itself becomes a type 1 project, which uses the input database.
        makeProject(cardFolder(), "Shop", 1, 0, 0);
        addCardRow("inputcfg.mdb", 5, "song.mp3", "5.mp3");
        writeBytes(cardPath() + "5.mp3", "SONG");
    }
    // A row of playlist 1 (or of the inputs) whose file is on the card as `alias`.
    void addCardRow(const QString& database, int pos, const QString& fileName, const QString& alias)
    {
        // Each call opens the card's copy of the database through a connection named
        // read-back-test.
        DbConnection db("read-back-test");
        ASSERT_TRUE(db.open(cardPath() + database));
        // FilePath names a folder that does not exist, so the song can only come from the card
        // under its alias.
        ASSERT_TRUE(db.execute("INSERT INTO [List] ([NPlaylist],[Pos],[FileName],[FilePath],[Alias]) VALUES (?,?,?,?,?)",
                               {1, pos, fileName, "/gone/", alias}));
    }
};

TEST_F(ReadBackTest, ReadsTheCardBackAndGivesTheFilesTheirNames)
{
    makeSecurityCard();
    // An empty name keeps the name found on the card, Shop, for the new folder.
    const CardReadBack result = readCardBack(cardFolder(), AppSettings.ProjectsDir, {}, host);
    ASSERT_TRUE(result.succeeded()) << int(result.status);
    EXPECT_EQ(result.folder, projectPath("Shop"));
    EXPECT_EQ(result.project.PlayerType, 1);
    // The card's 5.mp3 is copied under the row's FileName song.mp3, and no copy keeps the card
    // name.
    EXPECT_EQ(bytesOf(projectPath("Shop", "song.mp3")), "SONG");
    EXPECT_FALSE(QFileInfo::exists(projectPath("Shop", "5.mp3")));
    EXPECT_EQ(bytesOf(cardPath() + "5.mp3"), "SONG"); // the card is only read
}

TEST_F(ReadBackTest, TheStopsBeforeAnythingIsCopied)
{
    makeSecurityCard();
    // A listed project named Shop makes the card's own name collide.
    makeListedProject("Shop", 2, 3, 0);
    struct Case {
        QString name;
        CardReadBack::Status status;
    };
    // An empty name falls back to the card's name Shop, which is already taken. Names that lead
    // out of the projects folder are refused as not usable.
    const Case cases[] = {
        {"", CardReadBack::Status::NameInUse},
        {"shop", CardReadBack::Status::NameInUse}, // folders match in any case
        {"..", CardReadBack::Status::NameNotUsable},
        {"../Elsewhere", CardReadBack::Status::NameNotUsable},
    };
    for (const Case& c : cases) {
        const CardReadBack result = readCardBack(cardFolder(), AppSettings.ProjectsDir, c.name, host);
        EXPECT_EQ(result.status, c.status) << c.name.toStdString();
        // After each refusal, the projects folder still holds only the existing Shop, so nothing
        // was copied before the check.
        EXPECT_EQ(projectFolders(), QStringList{"Shop"});
    }
    EXPECT_FALSE(QFileInfo::exists(program.path("Elsewhere")));
    // A free name then succeeds with the same card.
    const CardReadBack renamed = readCardBack(cardFolder(), AppSettings.ProjectsDir, "Shop 2", host);
    EXPECT_TRUE(renamed.succeeded());
    EXPECT_EQ(projectFolders(), (QStringList{"Shop", "Shop 2"}));
}

// A file is never renamed onto a name that the folder already holds in another case: the program
// would take the MP3 file for its project or device file.
TEST_F(ReadBackTest, RenamesPassOverATargetThatExistsInAnotherCase)
{
    struct Case {
        const char* name;
        int type, config;
        const char* database;
        const char* alias;
        const char* fileName;
    };
    // Each FileName is another case of a project file: Config.cfg for the input row and CONFIG.TXT
    // for the playlist row.
    const Case cases[] = {
        {"Inputs", 1, 0, "inputcfg.mdb", "5.mp3", "Config.cfg"},
        {"Playlist", 2, 3, "playlist.mdb", "P01-001.mp3", "CONFIG.TXT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(cardFolder()).removeRecursively();
        makeProject(cardFolder(), "Shop", c.type, c.config, 0);
        // The card's project file is renamed to lower case, so the input row's FileName Config.cfg
        // meets it in another case.
        ASSERT_TRUE(QFile::rename(cardPath() + "Config.cfg", cardPath() + "config.cfg"));
        addCardRow(c.database, 1, c.fileName, c.alias);
        writeBytes(cardPath() + c.alias, "SONG");
        const CardReadBack result = readCardBack(cardFolder(), AppSettings.ProjectsDir, c.name, host);
        ASSERT_TRUE(result.succeeded()) << int(result.status);
        // Equal file lists show that the alias file kept its card name and no project file was
        // replaced.
        EXPECT_EQ(QDir(result.folder).entryList(QDir::Files, QDir::Name),
                  QDir(cardFolder()).entryList(QDir::Files, QDir::Name)); // nothing was renamed
    }
}

// An input row whose card name is one of the project's own files never renames that file away:
// the read-back reports success only with a complete project.
TEST_F(ReadBackTest, AnInputRowNeverRenamesAProjectFile)
{
    // Each alias names a file the project itself needs, in the case makeProject wrote it or in
    // another. The same string also serves as the new project's name.
    for (const char* alias : {"Config.txt", "CONFIG.CFG", "inputcfg.mdb"}) {
        SCOPED_TRACE(alias);
        QDir(cardFolder()).removeRecursively();
        makeProject(cardFolder(), "Shop", 1, 0, 0);
        // The row's alias points at a project file rather than a song, so renaming it to song.mp3
        // would take that file away.
        addCardRow("inputcfg.mdb", 5, "song.mp3", alias);
        const CardReadBack result = readCardBack(cardFolder(), AppSettings.ProjectsDir, alias, host);
        ASSERT_TRUE(result.succeeded()) << int(result.status);
        EXPECT_EQ(QDir(result.folder).entryList(QDir::Files, QDir::Name),
                  QDir(cardFolder()).entryList(QDir::Files, QDir::Name));
        ProjectRecord opened;
        EXPECT_EQ(openProjectFolder(result.folder, opened), ProjectCheck::Opened);
        // The skipped row is reported as its alias followed by its FileName in brackets.
        EXPECT_EQ(result.skippedRows, QStringList{QString(alias) + " (song.mp3)"});
    }
}

// A project file that is a link or not a file at all is no project file: nothing is created.
TEST_F(ReadBackTest, AProjectFileThatIsNotARegularFileCreatesNothing)
{
    writeBytes(work.path() + "/elsewhere.cfg", "[CONFIG]\r\nProjectName=Shop\r\n");
    // Two ways to make config.cfg that is not a regular file: a link to a real project file
    // outside the card, and a folder.
    const std::function<bool()> makeProjectFiles[] = {
        [this] { return QFile::link(work.path() + "/elsewhere.cfg", cardPath() + "config.cfg"); },
        [this] { return QDir().mkpath(cardPath() + "config.cfg"); },
    };
    for (const auto& makeProjectFile : makeProjectFiles) {
        QDir(cardFolder()).removeRecursively();
        // Config.txt is a real file each time, so only the project file decides the outcome.
        writeBytes(cardPath() + "Config.txt", "[CONFIG]\r\n");
        ASSERT_TRUE(makeProjectFile());
        // Both cases stop at NoProjectFile before any project folder is made.
        EXPECT_EQ(readCardBack(cardFolder(), AppSettings.ProjectsDir, {}, host).status, CardReadBack::Status::NoProjectFile);
        EXPECT_TRUE(projectFolders().isEmpty());
    }
}

// ---- orvel read-card ----

struct CommandResult {
    int status = -1;
    QString out;
    QString err;
};

class ReadCardCommandTest : public ReadBackTest {
protected:
    void SetUp() override
    {
        ReadBackTest::SetUp();
        // The settings file is rewritten for the separate process, naming the projects folder and
        // the test language file it reads.
        program.writeSettings({"[Path]", "ProjectsDir=" + AppSettings.ProjectsDir, "[Config]", "LanguageFile=Test.lan",
                               "UseExternalPlayer=0"});
    }
    CommandResult run(const QStringList& args)
    {
        // Display variables are removed, so the command runs without a graphical session.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(name);
        // The program is pointed at this test's program folder, where SetUp wrote the settings and
        // language files.
        env.insert("ORVEL_PROGRAM_FOLDER", program.folder());
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(builtProgramFolder() + "/orvel", QStringList{"read-card"} + args);
        // The wait lasts up to 60 seconds. If it times out, the test fails, but the exit code and
        // output are still read.
        EXPECT_TRUE(process.waitForFinished(60000));
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }
};

TEST_F(ReadCardCommandTest, ReadsTheCardIntoTheProjectsFolder)
{
    makeSecurityCard();
    const CommandResult result = run({cardFolder()});
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    // Standard output carries the new project's folder path.
    EXPECT_EQ(result.out.trimmed(), projectPath("Shop"));
    EXPECT_EQ(bytesOf(projectPath("Shop", "song.mp3")), "SONG");
    EXPECT_TRUE(isProjectFolder(projectPath("Shop")));

    // Passing a name makes a second project from the same card, beside the first.
    const CommandResult named = run({cardFolder(), "Shop copy"});
    EXPECT_EQ(named.status, 0) << named.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(projectPath("Shop copy", "song.mp3")));
}

TEST_F(ReadCardCommandTest, RefusesWithAMessage)
{
    makeSecurityCard();
    makeListedProject("Shop", 2, 3, 0);
    struct Case {
        QStringList args;
        int status;
        QString message;
    };
    // Argument errors exit with 2 and a usage or folder message. Refusals by the read-back exit
    // with 1 and give the language text followed by the quoted name.
    const Case cases[] = {
        {{}, 2, "usage: orvel read-card CARD_FOLDER [NAME]"},
        {{cardFolder(), "a", "b"}, 2, "usage:"},
        {{work.path() + "/nowhere"}, 2, "is not a folder"},
        {{cardFolder()}, 1, T("0030010") + " 'Shop'"},
        {{cardFolder(), "../Evil"}, 1, T("0080012") + " '../Evil'"},
        {{cardFolder(), ""}, 1, T("0080012") + " ''"},
    };
    for (const Case& c : cases) {
        const CommandResult result = run(c.args);
        EXPECT_EQ(result.status, c.status) << c.args.join(' ').toStdString();
        EXPECT_TRUE(result.err.contains(c.message)) << result.err.toStdString();
    }
    // None of the refusals leaves a new folder in the projects folder, and none writes outside it.
    EXPECT_EQ(projectFolders(), QStringList{"Shop"});
    EXPECT_FALSE(QFileInfo::exists(program.path("Evil")));
}

TEST_F(ReadCardCommandTest, ACardWithoutProjectFileFails)
{
    writeBytes(cardPath() + "1.mp3", "x");
    const CommandResult result = run({cardFolder()});
    EXPECT_EQ(result.status, 1);
    // The message names the missing project file as config.cfg, in lower case.
    EXPECT_TRUE(result.err.contains(T("0090018") + "'config.cfg'")) << result.err.toStdString();
    EXPECT_TRUE(projectFolders().isEmpty());
}

// Files that cannot be copied under their own names are named, and nothing is read back.
TEST_F(ReadCardCommandTest, RootFilesThatCannotKeepTheirNamesAreNamed)
{
    makeSecurityCard();
    // A backslash in a root file name is one of the cases that cannot be copied under its own
    // name.
    writeBytes(cardPath() + "a\\b.mp3", "x");
    // The name is built from raw bytes that the file name encoding cannot decode. The message
    // shows it with the replacement character U+FFFD.
    const std::string undecodable = QFile::encodeName(cardPath()).toStdString() + "caf\xe9.mp3";
    std::ofstream(undecodable) << "x";
    const CommandResult result = run({cardFolder()});
    std::filesystem::remove(undecodable); // Qt lists no such name, so the temporary folder could not go
    EXPECT_EQ(result.status, 1);
    // The message heads the output, then each name is given followed by a colon.
    for (const QString& line : {T("0080013"), QString("a\\b.mp3: "), "caf" + QString(QChar(0xFFFD)) + ".mp3: "})
        EXPECT_TRUE(result.err.contains(line)) << line.toStdString() << " in " << result.err.toStdString();
    // When any root file cannot keep its name, no project folder is created.
    EXPECT_TRUE(projectFolders().isEmpty());
}

// A database that the renames read but that is not a database is reported, not passed over.
TEST_F(ReadCardCommandTest, ADatabaseThatCannotBeReadIsReported)
{
    struct Case {
        const char* name;
        int type, config;
        const char* database;
    };
    for (const Case& c : {Case{"Inputs", 1, 0, "inputcfg.mdb"}, Case{"Playlist", 2, 3, "playlist.mdb"}}) {
        SCOPED_TRACE(c.name);
        QDir(cardFolder()).removeRecursively();
        makeProject(cardFolder(), c.name, c.type, c.config, 0);
        // The database this project type reads for its renames is overwritten with text, so
        // opening it fails.
        writeBytes(cardPath() + c.database, "not a database");
        const CommandResult result = run({cardFolder()});
        EXPECT_EQ(result.status, 1);
        // The message is the language text followed by the name of the database.
        EXPECT_TRUE(result.err.contains(T("0080014") + " " + c.database)) << result.err.toStdString();
    }
}

} // namespace
