// A grid bound to a row set, driven headless: the grid's selected row and the row set's current
// row follow each other, and the grid follows what happens to the rows.

#include "DbTestSupport.h"

#include "app/RowSet.h"
#include "app/ui/RowSetModel.h"

#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The statement behind every fixture grid. The ? takes the playlist number, so reopening with {2}
// shows another playlist through the same model.
const QString kPlaylistOne = "SELECT * FROM [List] WHERE [NPlaylist]=? ORDER BY [Pos] ASC";

// Each test gets a fresh template database, a row set opened on playlist 1, and a model bound to a
// shown view.
class Grid : public ::testing::Test {
protected:
    void SetUp() override
    {
        fillPlaylists(t); // playlist 1 by place: ID 1 b.mp3, ID 2 Rock'n'Roll.mp3, ID 5 A.mp3
        ASSERT_TRUE(rows.open(t.db(), kPlaylistOne, {1}));
        model.setRowSet(&rows);
        model.setColumns({{"FileName", "File", {}}, {"Alias", "Card name", {}}});
        model.bindView(&view);
        view.resize(500, 300);
        view.show();
        // The view is exposed before any test runs, so visualRect gives real cell geometry for the
        // mouse clicks in click().
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    // The one selected grid row, -1 for none, -2 for several.
    int selectedRow() const
    {
        // Several selected rows give -2 so a test can tell a multi-row selection apart from a
        // single one. For example, rows 0 and 2 selected give -2, not 0.
        const QModelIndexList selected = view.selectionModel()->selectedRows();
        if (selected.size() > 1)
            return -2;
        return selected.isEmpty() ? -1 : selected.first().row();
    }
    QString cell(int row, int column) const { return model.index(row, column).data().toString(); }
    void click(int row)
    {
        // Clicks the centre of the row's column 1, the "Card name" cell.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(model.index(row, 1)).center());
    }

    TemplateDb t;
    RowSet rows;
    RowSetTableModel model;
    QTableView view;
};

TEST_F(Grid, ShowsTheChosenFieldsUnderTheirCaptions)
{
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "File");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Card name");
    EXPECT_EQ(cell(0, 0), "b.mp3");
    EXPECT_EQ(cell(1, 0), "Rock'n'Roll.mp3");
    EXPECT_EQ(cell(2, 0), "A.mp3");
    // A null Alias shows as an empty string.
    EXPECT_EQ(cell(0, 1), ""); // null
    // Opening the row set makes its first row current, so the grid starts with row 0 selected.
    EXPECT_EQ(selectedRow(), 0);

    model.setCaption(0, "Brano");
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Brano");
}

TEST_F(Grid, SelectingInTheGridMovesTheCurrentRow)
{
    click(2);
    // The row set counts positions from 1 while grid rows count from 0, so grid row 2 is position
    // 3.
    EXPECT_EQ(rows.position(), 3);
    EXPECT_EQ(rows.value("FileName").toString(), "A.mp3");
    EXPECT_EQ(selectedRow(), 2);
    QTest::keyClick(&view, Qt::Key_Up);
    EXPECT_EQ(rows.position(), 2);
    QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(rows.position(), 1);
    EXPECT_EQ(rows.value("ID").toInt(), 1);
}

TEST_F(Grid, MovingTheRowSetSelectsItsRowInTheGrid)
{
    rows.moveLast();
    EXPECT_EQ(selectedRow(), 2);
    EXPECT_EQ(view.currentIndex().row(), 2);
    rows.moveFirst();
    ASSERT_TRUE(rows.find("ID=2"));
    EXPECT_EQ(selectedRow(), 1);
    // A failed find leaves no current row, and the grid then has no selection and no valid current
    // index.
    EXPECT_FALSE(rows.find("ID=99"));
    EXPECT_EQ(selectedRow(), -1);
    EXPECT_FALSE(view.currentIndex().isValid());
    // From no current row, movePrevious lands on the last row, grid row 2.
    rows.movePrevious();
    EXPECT_EQ(selectedRow(), 2);
}

TEST_F(Grid, FollowsAppendStoreDeleteAndRequery)
{
    ASSERT_TRUE(rows.addNew());
    EXPECT_EQ(model.rowCount(), 4);
    // The new row appears at the end and is selected before it is stored.
    EXPECT_EQ(selectedRow(), 3);
    rows.setValue("FileName", "new.mp3");
    rows.setValue("NPlaylist", 1);
    rows.setValue("Pos", 4);
    ASSERT_TRUE(rows.store());
    EXPECT_EQ(cell(3, 0), "new.mp3");
    EXPECT_EQ(selectedRow(), 3);

    click(1);
    // Deleting grid row 1 makes the following row, A.mp3, current at the same grid row.
    ASSERT_TRUE(rows.deleteCurrent());
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(selectedRow(), 1);
    EXPECT_EQ(cell(1, 0), "A.mp3");
    EXPECT_EQ(rows.value("FileName").toString(), "A.mp3");

    // Only the entry at Pos 1 survives this delete, so the requery leaves one row and selects it.
    ASSERT_TRUE(t.db().execute("DELETE FROM [List] WHERE [NPlaylist]=? AND [Pos]>?", {1, 1}));
    ASSERT_TRUE(rows.requery());
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(selectedRow(), 0);
    ASSERT_TRUE(t.db().execute("DELETE FROM [List] WHERE [NPlaylist]=?", {1}));
    ASSERT_TRUE(rows.requery());
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(selectedRow(), -1);
}

TEST_F(Grid, ShowsStatementChangesOnRefreshAndOnRowsReached)
{
    EXPECT_EQ(cell(1, 1), "");
    EXPECT_EQ(cell(2, 0), "A.mp3");
    ASSERT_TRUE(t.db().execute("UPDATE [List] SET [Alias]=? WHERE [ID]=?", {"P01-002.mp3", 2}));
    ASSERT_TRUE(t.db().execute("UPDATE [List] SET [FileName]=? WHERE [ID]=?", {"renamed.mp3", 5}));
    // Reaching a row reloads it, so the rename of ID 5 shows after moveLast. The Alias of row 1
    // only shows after refresh.
    rows.moveLast();
    EXPECT_EQ(cell(2, 0), "renamed.mp3");
    model.refresh();
    EXPECT_EQ(cell(1, 1), "P01-002.mp3");
    EXPECT_EQ(selectedRow(), 2);
}

TEST_F(Grid, ClosingOrDestroyingTheRowSetEmptiesTheGrid)
{
    rows.close();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(selectedRow(), -1);
    ASSERT_TRUE(rows.open(t.db(), kPlaylistOne, {2}));
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(cell(0, 0), "a.mp3");
    EXPECT_EQ(selectedRow(), 0);

    auto other = std::make_unique<RowSet>();
    ASSERT_TRUE(other->open(t.db(), kPlaylistOne, {1}));
    model.setRowSet(other.get());
    EXPECT_EQ(model.rowCount(), 3);
    // The detached row set moves, but the grid selection stays at 0.
    rows.moveNext(); // no longer shown: the grid does not follow it
    EXPECT_EQ(selectedRow(), 0);
    // Destroying the row set the model shows empties the grid. The repaint then paints with no row
    // set behind the model.
    other.reset();
    EXPECT_EQ(model.rowCount(), 0);
    view.repaint();
}

TEST(GridColumns, TimesFormattedAndAllFieldsWithoutColumns)
{
    TemplateDb t;
    fillSchedule(t);
    RowSet segments;
    ASSERT_TRUE(segments.open(t.db(),
                              "SELECT [HEAD].ID,[HEAD].[StartTime],(SELECT [FileName] FROM [List] WHERE IDSched=[HEAD].ID "
                              "AND Pos=1) AS Spot1 FROM [HEAD] WHERE [NScheduler]=? ORDER BY [StartTime] ASC",
                              {0}));
    RowSetTableModel model;
    model.setRowSet(&segments);
    // With no setColumns call, every field of the statement is a column captioned by its field
    // name, and StartTime shows its stored text.
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "Spot1");
    EXPECT_EQ(model.index(0, 1).data().toString(), "09:05:00");

    // The third element of a column formats its value. Here hh:mm drops the seconds, and the 23:59
    // segment has no spot at Pos 1, so its Spot1 cell is empty.
    model.setColumns({{"StartTime", "Time", [](const QVariant& v) { return timeFromDb(v).toString("hh:mm"); }},
                      {"Spot1", "Spot1", {}}});
    EXPECT_EQ(model.columnCount(), 2);
    QStringList shownTimes;
    for (int row = 0; row < model.rowCount(); ++row)
        shownTimes << model.index(row, 0).data().toString() + " " + model.index(row, 1).data().toString();
    EXPECT_EQ(shownTimes, QStringList({"09:05 x.mp3", "10:00 y.mp3", "23:59 "}));
}

} // namespace
