/*
 * Checks the HTML project report. WriteProjectReport writes <ProjectName>.htm in the project
 * folder with translated labels, the player picture, the analyzer flag, the inputs and the
 * Config.txt lines. When Report/report.htm exists, the report is wrapped in its head and banner
 * and followed by the bodies of playlist.htm and Scheduler.htm. The fixture writes every file a
 * report reads, and report() reads the output back. A separate test drives HtmlReport directly
 * through BeginReport, CopyHtmlBody and EndReport.
 */
#include "app/AppState.h"
#include "report/HtmlReport.h"
#include "report/ProjectReport.h"
#include "support/TestProgram.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class ProjectReportTest : public ::testing::Test {
protected:
    TestProgram program;
    ProjectReportContent content;

    void SetUp() override
    {
        // Only the label numbers the report looks up are given; Yes and No come from 9011015 and
        // 9011016.
        program.writeFile("Language/English.lan",
                          "[Strings]\r\n0030000=Project name\r\n9011011=Configuration\r\n9011014=Analyzer\r\n"
                          "9011015=Yes\r\n9011016=No\r\n0040033=Inputs\r\n");
        AppSettings.LanguageFilePath = program.path("Language/English.lan");
        program.writeFile("Pictures/Security.gif", "GIF89a");
        program.writeFile("Report/logo_menu.jpg", "logo");
        program.writeFile("Report/sf_menu.jpg", "background");
        // Only the trimmed VOLU and LOUD lines reach the report; the section header and the blank
        // line do not.
        program.writeFile("Projects/Shop/Config.txt", "[CONFIG]\r\n\r\n  VOLU=10  \r\nLOUD=1\r\n");
        content.project.ProjectName = "Shop";
        content.project.ProjectFolder = program.path("Projects/Shop");
        content.project.PlayerName = "Security";
        // The Analyzer line needs both this and showsAnalyzer, which OptionalSections turns off.
        content.project.Analyzer = true;
        content.showsAnalyzer = true;
        // The second name holds &, < and >, which the report must escape as entities.
        content.inputs = QList<ReportedInput>{{"1.mp3", "alarm.mp3"}, {"3.mp3", "Rock & <Roll>.mp3"}};
    }
    QString report() { return program.readFile("Projects/Shop/Shop.htm"); }
};

// These are the lines WriteProjectReport generates itself. With no PlayerConfigDesc set, the
// configuration line falls back to "<PlayerName> Player", and the picture is <PlayerName>.gif.
const QString kGeneratedLines =
    "<CENTER><P><B><FONT COLOR='Blue'><FONT SIZE=+2>Security Player</FONT></FONT></FONT></B></P></CENTER>\r\n"
    "<CENTER><P><IMG SRC='Security.gif'></P></CENTER>\r\n"
    "<FONT COLOR=BLUE>Project name:</FONT> Shop<BR>\r\n"
    "<FONT COLOR=BLUE>Configuration:</FONT> Security Player<BR>\r\n"
    "<FONT COLOR=BLUE>Analyzer:</FONT> Yes<BR>\r\n"
    "<P><B><FONT COLOR='Blue'>Inputs</FONT></B></P>\r\n"
    "<FONT COLOR='Blue'>1.mp3 </FONT>alarm.mp3<BR>\r\n"
    "<FONT COLOR='Blue'>3.mp3 </FONT>Rock &amp; &lt;Roll&gt;.mp3<BR>\r\n"
    "<BR><P><B><FONT COLOR='Blue'> File CONFIG.TXT</FONT></B></P>\r\n"
    "VOLU=10<BR>\r\n"
    "LOUD=1<BR>\r\n";

TEST_F(ProjectReportTest, WithoutTemplateHoldsOnlyTheGeneratedLines)
{
    EXPECT_EQ(WriteProjectReport(content), program.path("Projects/Shop/Shop.htm"));
    EXPECT_EQ(report(), kGeneratedLines + "</BODY>\r\n</HTML>\r\n");
    // The player picture is copied from Pictures into the project folder, so the relative IMG SRC
    // resolves next to the report.
    EXPECT_EQ(program.readFile("Projects/Shop/Security.gif"), "GIF89a");
}

TEST_F(ProjectReportTest, TemplateHeadAndEmbeddedReports)
{
    // From the template, the text before <HTML> is dropped and lines are trimmed, as on the HEAD
    // line. Everything from </body> on is dropped, whatever its case. The generated lines follow
    // the banner line.
    program.writeFile("Report/report.htm", "<div id=a>\r\n<HTML>\r\n  <HEAD><TITLE>T</TITLE></HEAD>  \r\n<BODY>\r\n"
                                           "<div class=banner></div>\r\n</body>\r\n<P>after</P>\r\n");
    program.writeFile("Projects/Shop/logo_menu.jpg", "mine");
    // From each embedded report only the body content is kept. Here that drops the HTML and BODY
    // lines, the banner DIV line and the closing tags, leaving the List lines; Scheduler.htm keeps
    // only its Schedule line.
    program.writeFile("Projects/Shop/playlist.htm", "<HTML>\r\n<BODY>\r\n<DIV>banner</DIV>\r\n<B>List</B><BR>\r\n"
                                                    "a.mp3<BR>\r\n</BODY>\r\n</HTML>\r\n");
    program.writeFile("Projects/Shop/Scheduler.htm", "<HTML>\r\n<body>\r\n<B>Schedule</B>\r\n</BODY>\r\n");
    WriteProjectReport(content);
    EXPECT_EQ(report(), "<HTML>\r\n<HEAD><TITLE>T</TITLE></HEAD>\r\n<BODY>\r\n<div class=banner></div>\r\n"
                            + kGeneratedLines + "<B>List</B><BR>\r\na.mp3<BR>\r\n<B>Schedule</B>\r\n</BODY>\r\n</HTML>\r\n");
    // A logo already in the project folder is kept; sf_menu.jpg, absent there, is copied from
    // Report.
    EXPECT_EQ(program.readFile("Projects/Shop/logo_menu.jpg"), "mine");
    EXPECT_EQ(program.readFile("Projects/Shop/sf_menu.jpg"), "background");
}

TEST_F(ProjectReportTest, OptionalSections)
{
    content.showsAnalyzer = false;
    // Emptying the optional inputs drops the whole Inputs section, heading included.
    content.inputs.reset();
    // The en dash and the a-grave must come out as the numeric character references 8211 and 224.
    content.project.PlayerConfigDesc = QString::fromUtf8("Configurazione 2 \xe2\x80\x93 citt\xc3\xa0");
    content.project.ProjectName = "Shop";
    WriteProjectReport(content);
    const QString text = report();
    EXPECT_FALSE(text.contains("Analyzer"));
    EXPECT_FALSE(text.contains("Inputs"));
    EXPECT_TRUE(text.contains("<FONT COLOR=BLUE>Configuration:</FONT> Configurazione 2 &#8211; citt&#224;<BR>\r\n"));
}

// Among the first two lines after <BODY>, divs are dropped whatever their case, so <div>1 and
// <DIV>2 go while <div>3 stays. Lines after </BODY> go, and a missing file adds nothing.
TEST(HtmlReport, CopyHtmlBodyDropsDivsOnlyAmongTheFirstTwoBodyLines)
{
    TestProgram program;
    program.writeFile("p/body.htm", "<BODY>\r\n<div>1</div>\r\n<DIV>2</DIV>\r\n<div>3</div>\r\n</BODY>\r\n<div>after</div>\r\n");
    HtmlReport report;
    ASSERT_TRUE(report.BeginReport(program.path("p"), "r"));
    report.CopyHtmlBody(program.path("p/body.htm"));
    report.CopyHtmlBody(program.path("p/missing.htm"));
    ASSERT_TRUE(report.EndReport());
    // BeginReport writes nothing before the copied body here; EndReport appends the closing tags.
    EXPECT_EQ(program.readFile("p/r.htm"), "<div>3</div>\r\n</BODY>\r\n</HTML>\r\n");
}

} // namespace
