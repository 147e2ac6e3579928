// Saving a project as a plain operation: which input files are copied, the files written, the
// progress it shows, cancelling, and the message that ends it.
#include "app/ProgressWindow.h"
#include "project/PlayerModel.h"
#include "device/ProjectSave.h"
#include "device/ui/frmPlayerConfig.h"
#include "project/ProjectFiles.h"
#include "EditorFixture.h"
#include "support/ui/TestHost.h"

namespace {

// Records what the save shows; can raise the cancel flag when a given operation text is shown.
class RecordingProgress : public ProgressWindow {
public:
    // Every notification appends one string in call order: "text <operation>", "show" or "hide",
    // or "bar <value>/<max>". The tests compare the whole list, so both the order and the number
    // of refreshes matter.
    QStringList events;
    // Set by the cancel tests to the text of one step, so that the cancel lands while that step is
    // running.
    QString cancelOn;
    // SetUp points this at the fixture's host. Without it, a matching text is recorded but raises
    // no cancel.
    OperationHost* host = nullptr;
    // The text is recorded before the cancel is raised. The event list therefore still shows the
    // step during which the save was cancelled.
    void setOperazione(const QString& text) override
    {
        events << "text " + text;
        if (text == cancelOn && host)
            host->cancel();
    }
    void setShown(bool shown) override { events << (shown ? "show" : "hide"); }

protected:
    // Records the bar after each refresh. For example, "bar 1/2" is the first of two steps.
    void refresh() override { events << QString("bar %1/%2").arg(progressValue()).arg(ProgMax); }
};

// Each test starts from the security project. Its job points at Project, shows the sections of
// model 1,0,0 and includes the analyzer. It has an empty list of associations, and its progress
// reports through the fixture's host.
class ProjectSaveTest : public EditorTest {
protected:
    void SetUp() override
    {
        // Runs first, because the job fields below read Project and program once the base fixture
        // has prepared them.
        EditorTest::SetUp();
        createSecurityProject();
        job.project = &Project;
        job.shown = PlayerModel::fromNumbers(1, 0, 0).sections();
        job.showsAnalyzer = true;
        job.programFolder = program.folder();
        // An existing but empty list. NoInputsAndNoAnalyzerEndsCompleted resets it to no list at
        // all, which is a different state.
        job.inputs = QList<InputAssociation>{};
        // Completes the link between the window and the host. The host is already built on the
        // window, and this lets setOperazione cancel through it.
        progress.host = &host;
    }
    // Builds one association from its position, file name and folder. A trailing backslash is
    // added to the folder, and the card name is derived from the position.
    InputAssociation row(int pos, const QString& name, const QString& folder) const
    {
        return {pos, name, AddBackslash(folder), inputCardName(pos)};
    }
    // Runs the save through the host, so its progress, cancel flag and copy window are all the
    // fixture's own.
    OperationReport save() { return saveProject(job, host); }
    // Collects the file of each problem of the given kind, keeping the order of the report.
    static QStringList problemsOf(const OperationReport& report, OperationProblem::Kind kind)
    {
        QStringList files;
        for (const OperationProblem& problem : report.problems)
            if (problem.kind == kind)
                files << problem.file;
        return files;
    }
    // Lists only files, sorted by name, so the tests can compare the result with an exact list.
    QStringList projectMp3Files() const
    {
        return QDir(projectPath()).entryList({"*.mp3"}, QDir::Files, QDir::Name);
    }

    // Declared before host because members are built in declaration order. The host is built with
    // a reference to progress.
    ProjectSaveJob job;
    RecordingProgress progress;
    TestHost host{progress};
};

// ---- the copy plan ----

TEST_F(ProjectSaveTest, CopyPlanTakesEachDestinationOnce)
{
    // door.mp3 appears three times: twice from the same music folder, and once from Other, where
    // the bytes differ. Expected plan: one copy per destination name. The file from Other is kept
    // in place rather than overwriting the first door.mp3.
    putMp3(music("door.mp3"));
    putMp3(music("Bell.mp3"));
    putMp3(program.path("Other/door.mp3"), "id3v1.mp3");
    const QList<InputAssociation> rows = {
        row(1, "door.mp3", music()),
        row(2, "door.mp3", music()),                 // the same file for a second combination
        row(3, "door.mp3", program.path("Other")),   // the same name from another folder
        row(4, "Bell.mp3", music()),
    };
    // Only plans the copies; nothing is copied here.
    const InputCopyPlan plan = planInputCopies(projectPath(), rows);
    EXPECT_TRUE(plan.missingFile.isEmpty());
    QStringList copies;
    for (const CopyPair& pair : plan.gathering.copies())
        copies << pair.source + ">" + pair.destination;
    EXPECT_EQ(copies, (QStringList{music("door.mp3") + ">" + projectPath("door.mp3"),
                                   music("Bell.mp3") + ">" + projectPath("Bell.mp3")}));
    EXPECT_EQ(plan.gathering.keptInPlace(), QStringList{program.path("Other/door.mp3")}); // another file
}

TEST_F(ProjectSaveTest, CopyPlanFindsFilesAlreadyInTheProjectFolder)
{
    // The row for door.mp3 names a folder that does not exist here. A file of that name already in
    // the project folder still satisfies the row, so nothing is copied or kept.
    putMp3(projectPath("door.mp3"));  // read back from a card: FilePath names the PC it came from
    putMp3(projectPath("here.mp3"));  // picked in the project folder itself
    const QList<InputAssociation> rows = {
        row(1, "door.mp3", "C:\\Music\\"),
        row(2, "here.mp3", projectPath()),
    };
    const InputCopyPlan plan = planInputCopies(projectPath(), rows);
    EXPECT_TRUE(plan.missingFile.isEmpty());
    EXPECT_TRUE(plan.gathering.copies().isEmpty());
    EXPECT_TRUE(plan.gathering.keptInPlace().isEmpty());
}

// Rows 1 and 4 exist, and row 2 has a name that leaves the folder. Row 2 is skipped and recorded
// as its card name followed by the association's name in brackets. The first missing file,
// deleted.mp3, ends the plan, so rows 4 and 5 are not reported.
TEST_F(ProjectSaveTest, CopyPlanStopsAtTheFirstMissingFileAndSkipsUnsafeNames)
{
    putMp3(music("door.mp3"));
    putMp3(music("last.mp3"));
    const QList<InputAssociation> rows = {
        row(1, "door.mp3", music()),
        row(2, "../../escape.mp3", music()),
        row(3, "deleted.mp3", music()),
        row(4, "last.mp3", music()),
        row(5, "empty-folder.mp3", {}),
    };
    const InputCopyPlan plan = planInputCopies(projectPath(), rows);
    EXPECT_EQ(plan.missingFile, "deleted.mp3");
    EXPECT_EQ(plan.skippedRows, QStringList{"2.mp3 (../../escape.mp3)"});
    // Checked on its own: a row with an empty folder counts as a missing file.
    EXPECT_EQ(planInputCopies(projectPath(), {row(5, "x.mp3", {})}).missingFile, "x.mp3");
}

// ---- the save ----

TEST_F(ProjectSaveTest, WritesEveryFileAndCopiesTheInputFilesAndAnalyzer)
{
    // Config.cfg is removed and ProjectName cleared, so the save must write the file anew with the
    // name taken from the folder, "Shop".
    putMp3(music("door.mp3"));
    job.inputs = QList<InputAssociation>{row(5, "door.mp3", music())};
    job.parameters.volume = 3;
    job.parameters.persistenceText = "007";
    Project.Analyzer = true;
    Project.ProjectName.clear(); // completed from the folder's name
    QFile::remove(projectPath("Config.cfg"));

    const OperationReport outcome = save();
    EXPECT_TRUE(outcome.succeeded());
    EXPECT_EQ(projectMp3Files(), (QStringList{"Analyzer.mp3", "door.mp3"}));
    EXPECT_EQ(Project.ProjectName, "Shop");
    EXPECT_TRUE(program.readFile("Projects/Shop/Config.cfg").contains("ProjectName=Shop\r\n"));
    EXPECT_TRUE(program.readFile("Projects/Shop/Config.cfg").contains("Analyzer=1\r\n"));
    EXPECT_EQ(configEntries(), "LOUT=3 LLOU=0 LTRE=10 LBAS=10 MOMN=0 IMOD=1 TPCM=007 MICP=0 MIRS=0");
    const QString report = program.readFile("Projects/Shop/Shop.htm");
    EXPECT_TRUE(report.contains("<FONT COLOR='Blue'>5.mp3 </FONT>door.mp3<BR>"));
    EXPECT_TRUE(report.contains("TPCM=007<BR>"));
    EXPECT_EQ(bytesOf(projectPath("door.mp3")), bytesOf(music("door.mp3")));
    EXPECT_EQ(bytesOf(projectPath("Analyzer.mp3")), bytesOf(program.path("Analyzer.mp3")));
    // Two steps of the two-step bar, first the project file and then the report, followed by a
    // final refresh and two hides. The copy itself adds nothing here; its progress goes through
    // dialogs, as AnalyzerWithoutAssociationsIsTheOnlyCopy counts.
    EXPECT_EQ(progress.events, (QStringList{"text T0070002", "bar 1/2", "text T0070003", "bar 2/2", "bar 2/2", "hide", "hide"}));
}

TEST_F(ProjectSaveTest, WithoutTheCopyOnlyAnalyzerIsCopied)
{
    putMp3(music("door.mp3"));
    // With copying turned off, no missing file is reported. The row for deleted.mp3 does not stop
    // the save.
    job.inputs = QList<InputAssociation>{row(5, "door.mp3", music()), row(6, "deleted.mp3", music())};
    job.copyInputFiles = false;
    Project.Analyzer = true;
    const OperationReport outcome = save();
    EXPECT_TRUE(outcome.succeeded());
    EXPECT_FALSE(QFile::exists(projectPath("door.mp3")));
    EXPECT_TRUE(QFile::exists(projectPath("Analyzer.mp3")));
}

// The project file and report are written before the plan is checked. The missing file then stops
// every copy, the analyzer's included, and the status is Incomplete rather than a failure.
TEST_F(ProjectSaveTest, MissingFileStopsBeforeAnyCopyAfterTheReport)
{
    putMp3(music("door.mp3"));
    job.inputs = QList<InputAssociation>{row(1, "door.mp3", music()), row(2, "deleted.mp3", music())};
    Project.Analyzer = true;
    const OperationReport outcome = save();
    EXPECT_EQ(problemsOf(outcome, OperationProblem::Kind::Missing), QStringList{"deleted.mp3"});
    EXPECT_EQ(outcome.status, OperationReport::Status::Incomplete);
    EXPECT_TRUE(QFile::exists(projectPath("Shop.htm")));
    EXPECT_FALSE(QFile::exists(projectPath("door.mp3")));
    EXPECT_FALSE(QFile::exists(projectPath("Analyzer.mp3")));

    // The Ok answer is queued before the report is shown. Expected: one notice whose text lists
    // the missing file after a colon and CRLF.
    dialogs->answer(Answer::Ok);
    showProjectSaveReport(host, outcome);
    ASSERT_EQ(dialogs->prompts().size(), 1);
    EXPECT_EQ(dialogs->prompts()[0].kind, Prompt::Kind::Notice);
    EXPECT_EQ(dialogs->prompts()[0].title, T("0070009"));
    EXPECT_EQ(dialogs->prompts()[0].text, T("0070019") + ":\r\ndeleted.mp3");
    EXPECT_EQ(dialogs->prompts()[0].okText, T("0140022"));
}

TEST_F(ProjectSaveTest, CancelWhileTheProjectFileIsWrittenSkipsTheRest)
{
    // Cancelling while the project file step is shown still leaves Config.cfg written. The report
    // is neither written nor announced, and the copy is skipped. The final message is the
    // informational one.
    progress.cancelOn = T("0070002");
    Project.Analyzer = true;
    const OperationReport outcome = save();
    EXPECT_TRUE((outcome.status == OperationReport::Status::Cancelled));
    EXPECT_TRUE(QFile::exists(projectPath("Config.cfg")));
    EXPECT_FALSE(QFile::exists(projectPath("Shop.htm")));
    EXPECT_FALSE(QFile::exists(projectPath("Analyzer.mp3")));
    EXPECT_FALSE(progress.events.contains("text " + T("0070003")));

    dialogs->answer(Answer::Ok);
    showProjectSaveReport(host, outcome);
    EXPECT_EQ(dialogs->prompts()[0].icon, MessageIcon::Information);
    EXPECT_EQ(dialogs->prompts()[0].title, T("0070005"));
    EXPECT_EQ(dialogs->prompts()[0].text, T("0070010"));
}

TEST_F(ProjectSaveTest, CancelWhileTheReportIsWrittenSkipsTheCopy)
{
    // Cancelling while the report step is shown lets the report finish but skips the copy.
    progress.cancelOn = T("0070003");
    Project.Analyzer = true;
    const OperationReport outcome = save();
    EXPECT_TRUE((outcome.status == OperationReport::Status::Cancelled));
    EXPECT_TRUE(QFile::exists(projectPath("Shop.htm")));
    EXPECT_FALSE(QFile::exists(projectPath("Analyzer.mp3")));
}

TEST_F(ProjectSaveTest, CancelInTheCopyWindowEndsCancelled)
{
    putMp3(music("a.mp3"));
    putMp3(music("b.mp3"));
    job.inputs = QList<InputAssociation>{row(1, "a.mp3", music()), row(2, "b.mp3", music())};
    // The copy window is cancelled after one progress step, so a.mp3 is copied and b.mp3 is not.
    dialogs->cancelProgressAfter(1);
    const OperationReport outcome = save();
    EXPECT_TRUE((outcome.status == OperationReport::Status::Cancelled));
    EXPECT_TRUE(QFile::exists(projectPath("a.mp3")));
    EXPECT_FALSE(QFile::exists(projectPath("b.mp3")));
}

// A copy that fails is named; the save does not end with the completed message.
TEST_F(ProjectSaveTest, FailedCopiesAreNamedInsteadOfTheCompletedMessage)
{
    putMp3(music("door.mp3"));
    // A folder in place of the destination makes the door.mp3 copy fail. Removing the program's
    // Analyzer.mp3 makes the analyzer's copy fail as well. The ../x.mp3 row is left out.
    QDir().mkpath(projectPath("door.mp3")); // a folder stands where the copy must go
    QFile::remove(program.path("Analyzer.mp3"));
    job.inputs = QList<InputAssociation>{row(1, "door.mp3", music()), row(2, "../x.mp3", music())};
    Project.Analyzer = true;
    const OperationReport outcome = save();
    EXPECT_FALSE(outcome.succeeded());
    EXPECT_FALSE((outcome.status == OperationReport::Status::Cancelled));
    EXPECT_EQ(problemsOf(outcome, OperationProblem::Kind::NotCopied),
              (QStringList{music("door.mp3"), program.path("Analyzer.mp3")}));
    EXPECT_EQ(problemsOf(outcome, OperationProblem::Kind::RowLeftOut), QStringList{"2.mp3 (../x.mp3)"});

    dialogs->answer(Answer::Ok);
    showProjectSaveReport(host, outcome);
    const Prompt& warning = dialogs->prompts()[0];
    EXPECT_EQ(warning.icon, MessageIcon::Warning);
    EXPECT_EQ(warning.title, T("0070007"));
    // Five lines: a heading, one "name: reason" line per failed copy in report order, a heading
    // for left-out rows, then the left-out row.
    const QStringList lines = warning.text.split("\r\n");
    ASSERT_EQ(lines.size(), 5) << warning.text.toStdString();
    EXPECT_EQ(lines[0], T("0070025"));
    EXPECT_TRUE(lines[1].startsWith("door.mp3: "));
    EXPECT_TRUE(lines[2].startsWith("Analyzer.mp3: "));
    EXPECT_EQ(lines[3], T("0040069"));
    EXPECT_EQ(lines[4], "2.mp3 (../x.mp3)");
    EXPECT_FALSE(dialogs->texts().contains(T("0070006")));
}

// Characters that patterns and lists use are plain characters of a file name.
TEST_F(ProjectSaveTest, NamesWithPatternOrListCharactersAreCopiedAsThemselves)
{
    // Why1.mp3 is what "Why?.mp3" would match as a wildcard. The final listing proves that it was
    // not copied.
    putMp3(music("Why?.mp3"));
    putMp3(music("A|B.mp3"), "id3v1.mp3");
    putMp3(music("Why1.mp3"), "xing-vbr.mp3"); // what "Why?.mp3" would match as a pattern
    job.inputs = QList<InputAssociation>{row(1, "Why?.mp3", music()), row(2, "A|B.mp3", music())};
    const OperationReport outcome = save();
    EXPECT_TRUE(outcome.succeeded());
    EXPECT_TRUE(QFileInfo(projectPath("Why?.mp3")).isFile());
    EXPECT_EQ(bytesOf(projectPath("Why?.mp3")), bytesOf(music("Why?.mp3")));
    EXPECT_EQ(bytesOf(projectPath("A|B.mp3")), bytesOf(music("A|B.mp3")));
    EXPECT_EQ(QDir(projectPath()).entryList({"*.mp3"}, QDir::AllEntries, QDir::Name), (QStringList{"A|B.mp3", "Why?.mp3"}));
}

// The project folder already holds a door.mp3 of another file (gathered by a playlist) and a
// BELL.MP3 with the association's own bytes: the first stays as it is and the user is told, the
// second is used as it is.
TEST_F(ProjectSaveTest, ADifferentFileOfTheSameNameInTheProjectFolderIsKept)
{
    // The project's door.mp3 holds other bytes than the source and must not be replaced. BELL.MP3
    // holds the same bytes as music's bell.mp3 and is matched despite the case, so no second bell
    // file is written.
    putMp3(projectPath("door.mp3"), "xing-vbr.mp3");
    putMp3(projectPath("BELL.MP3"), "id3v1.mp3");
    putMp3(music("door.mp3"));
    putMp3(music("bell.mp3"), "id3v1.mp3");
    job.inputs = QList<InputAssociation>{row(1, "door.mp3", music()), row(2, "bell.mp3", music())};
    const OperationReport outcome = save();
    EXPECT_EQ(bytesOf(projectPath("door.mp3")), bytesOf(fixtureMp3("xing-vbr.mp3")));
    EXPECT_EQ(QDir(projectPath()).entryList({"*.mp3"}, QDir::Files, QDir::Name), (QStringList{"BELL.MP3", "door.mp3"}));
    EXPECT_FALSE(outcome.succeeded());

    dialogs->answer(Answer::Ok);
    showProjectSaveReport(host, outcome);
    ASSERT_EQ(dialogs->prompts().size(), 1);
    // Only the kept door.mp3 is named, with its source path, after the text for code 0070026.
    EXPECT_EQ(dialogs->prompts()[0].text, T("0070026") + "\r\n" + music("door.mp3"));
}

// Config.txt that cannot be written is named in the warning that ends the save.
TEST_F(ProjectSaveTest, UnwrittenParameterFileIsNamedInsteadOfTheCompletedMessage)
{
    // With Config.txt removed, the save does not recreate it. It is the only problem, reported as
    // NotWritten without a reason.
    const QString configTxt = ProjectFiles(Project.ProjectFolder).deviceFile();
    ASSERT_TRUE(QFile::remove(configTxt));
    const OperationReport outcome = save();
    EXPECT_FALSE(outcome.succeeded());
    EXPECT_EQ(outcome.problems, (QList<OperationProblem>{{OperationProblem::Kind::NotWritten, configTxt, {}}}));
    dialogs->answer(Answer::Ok);
    showProjectSaveReport(host, outcome);
    EXPECT_EQ(dialogs->prompts()[0].title, T("0070007"));
    EXPECT_EQ(dialogs->prompts()[0].text, T("0030005") + "\r\n" + configTxt);
}

// The associations are committed with Config.txt; a commit that fails is named with its reason.
TEST_F(ProjectSaveTest, AssociationsThatCannotBeCommittedAreNamed)
{
    QStringList steps;
    // Records the last progress event at the moment of the commit. The returned text is the
    // failure reason the report carries.
    job.commitInputs = [&] {
        steps << progress.events.last();
        return QString("no space");
    };
    job.inputDatabase = projectPath("inputcfg.mdb");
    const OperationReport outcome = save();
    // "bar 1/2" places the commit after the project file's step and before the report's text.
    EXPECT_EQ(steps, QStringList{"bar 1/2"}) << "after the project file, before the report";
    EXPECT_EQ(outcome.problems,
              (QList<OperationProblem>{{OperationProblem::Kind::NotWritten, projectPath("inputcfg.mdb"), "no space"}}));
    dialogs->answer(Answer::Ok);
    showProjectSaveReport(host, outcome);
    EXPECT_EQ(dialogs->prompts()[0].text, T("0030005") + "\r\n" + projectPath("inputcfg.mdb") + ": no space");
}

TEST_F(ProjectSaveTest, AnalyzerWithoutAssociationsIsTheOnlyCopy)
{
    Project.Analyzer = true;
    const OperationReport outcome = save();
    EXPECT_TRUE(outcome.succeeded());
    EXPECT_EQ(projectMp3Files(), QStringList{"Analyzer.mp3"});
    // Expected: one progress step for Analyzer.mp3 and one for the end of the copy.
    EXPECT_EQ(dialogs->progressSteps(), 2) << "one file, then the end of the copy";
    EXPECT_TRUE(QFile::exists(projectPath("Analyzer.mp3")));
}

TEST_F(ProjectSaveTest, NoInputsAndNoAnalyzerEndsCompleted)
{
    // No list at all, as opposed to the empty list SetUp gives.
    job.inputs.reset();
    const OperationReport outcome = save();
    EXPECT_TRUE(outcome.succeeded());
    EXPECT_TRUE(projectMp3Files().isEmpty());
    dialogs->answer(Answer::Ok);
    showProjectSaveReport(host, outcome);
    EXPECT_EQ(dialogs->prompts()[0].title, T("0070005"));
    EXPECT_EQ(dialogs->prompts()[0].text, T("0070006"));
}

} // namespace
