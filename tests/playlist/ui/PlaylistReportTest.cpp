// The playlist report Playlist.htm for the single and multi forms and the named playlists.
#include "PlaylistFixture.h"

#include "report/PlaylistReport.h"
#include "project/PlayerModel.h"

namespace {

// Report lines end in CRLF, so expected texts are built with "\r\n".
const QString kHead = "<CENTER><P><B><FONT COLOR='Blue'><FONT SIZE=+2>Playlist</FONT></FONT></FONT></B></P></CENTER>\r\n";
const QString kEnd = "</BODY>\r\n</HTML>\r\n";

// The heading the report puts before each playlist's entries.
QString group(const QString& text) { return "<BR>\r\n<B><FONT COLOR='Blue'>" + text + "</FONT></B><BR>\r\n"; }

class PlaylistReportTest : public PlaylistTest {
protected:
    void SetUp() override
    {
        PlaylistTest::SetUp();
        // Playlist 1 holds two entries, the second with &, < and > so HTML escaping is checked;
        // playlists 2 and 3 hold one entry each.
        addRow(1, 1, "a.mp3", "/m/");
        addRow(1, 2, "Rock & <Roll>.mp3", "/m/");
        addRow(2, 1, "b.mp3", "/m/");
        addRow(3, 1, "c.mp3", "/m/");
    }
    QString write(int type, int mode, int current = 1)
    {
        // The layout comes from the player type and mode through PlayerModel; current is the
        // playlist the single form reports. The return value is the path written, or empty if
        // nothing was written.
        return WritePlaylistReport(db(), {projectFolder(), PlayerModel::fromNumbers(type, 0, mode).playlistLayout(), current});
    }
    QString report() const { return program.readFile("Projects/Shop/Playlist.htm"); }
};

TEST_F(PlaylistReportTest, MultiFormHasAHeadPerPlaylistFile)
{
    // Type 3 mode 5 gives one heading per playlist, named by its number and .m3u.
    EXPECT_EQ(write(3, 5), projectFile("Playlist.htm"));
    EXPECT_EQ(report(), kHead + group(T("0050033") + " 1.m3u") + "a.mp3<BR>\r\nRock &amp; &lt;Roll&gt;.mp3<BR>\r\n"
                            + group(T("0050033") + " 2.m3u") + "b.mp3<BR>\r\n" + group(T("0050033") + " 3.m3u")
                            + "c.mp3<BR>\r\n" + kEnd);
}

TEST_F(PlaylistReportTest, WeekdayPlaylistsNameTheirDay)
{
    write(3, 6);
    // Under mode 6, playlist 2's heading also carries a day text.
    EXPECT_TRUE(report().contains(group(T("0050033") + " 2.m3u - " + T("0140002"))));
}

TEST_F(PlaylistReportTest, SingleFormReportsTheEditedPlaylistUnderOneHead)
{
    write(2, 0);
    // The single form shows only playlist current (1 by default) under one fixed heading.
    EXPECT_EQ(report(), kHead + group(T("0050018")) + "a.mp3<BR>\r\nRock &amp; &lt;Roll&gt;.mp3<BR>\r\n" + kEnd);
}

TEST_F(PlaylistReportTest, NamedPlaylistsByNameWithEscapedNames)
{
    // The names are added out of order: "<b>old</b>" comes before "Zed" because '<' sorts before
    // 'Z'. Playlist 2 has no name, so b.mp3 is left out.
    addName(3, "Zed");
    addName(1, "<b>old</b>");
    write(3, 9);
    EXPECT_EQ(report(), kHead + group(T("0050033") + " &lt;b&gt;old&lt;/b&gt;.m3u")
                            + "a.mp3<BR>\r\nRock &amp; &lt;Roll&gt;.mp3<BR>\r\n" + group(T("0050033") + " Zed.m3u")
                            + "c.mp3<BR>\r\n" + kEnd);
}

TEST_F(PlaylistReportTest, NoEntryLeavesTheOlderReport)
{
    program.writeFile("Projects/Shop/Playlist.htm", "older");
    // Playlist 7 has no entries, so nothing is written and the older file stays as it was.
    EXPECT_EQ(write(2, 0, 7), "");
    EXPECT_EQ(report(), "older");
    EXPECT_EQ(write(3, 9), ""); // no named playlist
    EXPECT_EQ(report(), "older");
}

} // namespace
