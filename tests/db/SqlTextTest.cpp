/*
 * Checks analyseSelect, which decides whether a SELECT reads plainly from one table and, if so,
 * gives the table name as written, the select cut before its WHERE, ORDER BY or LIMIT, and the
 * count of ? placeholders left in that cut part. Each case gives the expected shape.
 */
#include "app/SqlText.h"

#include <gtest/gtest.h>

namespace {

// One case: the select text, whether it counts as one plain table, and the expected table name,
// cut select and placeholder count.
struct ShapeCase {
    const char* name;
    const char* select;
    bool singleTable;
    const char* table;
    const char* rowSelect;
    int placeholders;
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class SelectShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(SelectShapeTest, FindsTheTableOnlyForPlainSelects)
{
    const ShapeCase& c = GetParam();
    const SelectShape shape = analyseSelect(c.select);
    EXPECT_EQ(shape.singleTable, c.singleTable);
    // For a refused select the other fields are not checked.
    if (!c.singleTable)
        return;
    EXPECT_EQ(shape.tableName, c.table);
    EXPECT_EQ(shape.rowSelect, c.rowSelect);
    EXPECT_EQ(shape.placeholdersInRowSelect, c.placeholders);
}

// Quoted text hides FROM and ? from the scan. Joins, two tables, a table alias, DISTINCT, GROUP
// BY, UNION, a second statement, a named placeholder, an unclosed quote or a non-SELECT are
// refused. SubSelectColumns keeps its two ? inside the sub-select and drops the outer one, so the
// count is 2.
INSTANTIATE_TEST_SUITE_P(
    SqlText, SelectShapeTest,
    ::testing::Values(
        ShapeCase{"Ordered", "SELECT * FROM [List] ORDER BY [Pos] ASC", true, "List", "SELECT * FROM [List]", 0},
        ShapeCase{"Filtered", "select * from LIST where [NPlaylist]=? order by Pos", true, "LIST", "select * from LIST", 0},
        ShapeCase{"Limited", "SELECT * FROM [HEAD] ORDER BY ID DESC LIMIT 1", true, "HEAD", "SELECT * FROM [HEAD]", 0},
        ShapeCase{"SubSelectColumns", "SELECT [HEAD].ID,(SELECT [Filename] FROM [List] WHERE [NPlaylist]=? AND Pos=? LIMIT 1) "
                  "AS Spot1 FROM [HEAD] WHERE [NScheduler]=?", true, "HEAD",
                  "SELECT [HEAD].ID,(SELECT [Filename] FROM [List] WHERE [NPlaylist]=? AND Pos=? LIMIT 1) AS Spot1 FROM [HEAD]", 2},
        ShapeCase{"FromInsideText", "SELECT 'a FROM b' AS t, \"from\", * FROM [HEAD]", true, "HEAD",
                  "SELECT 'a FROM b' AS t, \"from\", * FROM [HEAD]", 0},
        ShapeCase{"QuestionMarkInText", "SELECT '?' AS q, * FROM [List] WHERE [Pos]=?", true, "List",
                  "SELECT '?' AS q, * FROM [List]", 0},
        ShapeCase{"Join", "SELECT * FROM [List] INNER JOIN [HEAD] ON [HEAD].[ID]=[List].[IDSched]", false, "", "", 0},
        ShapeCase{"TwoTables", "SELECT * FROM [List],[HEAD]", false, "", "", 0},
        ShapeCase{"Alias", "SELECT * FROM [List] L WHERE L.Pos=1", false, "", "", 0},
        ShapeCase{"Distinct", "SELECT DISTINCT [NPlaylist] FROM [List]", false, "", "", 0},
        ShapeCase{"Grouped", "SELECT [NPlaylist],COUNT(*) AS n FROM [List] GROUP BY [NPlaylist]", false, "", "", 0},
        ShapeCase{"Compound", "SELECT * FROM [List] WHERE ID=1 UNION SELECT * FROM [List]", false, "", "", 0},
        ShapeCase{"TwoStatements", "SELECT * FROM [List]; DELETE FROM [List]", false, "", "", 0},
        ShapeCase{"NamedPlaceholder", "SELECT * FROM [List] WHERE [Pos]=:pos", false, "", "", 0},
        ShapeCase{"UnclosedText", "SELECT * FROM [List] WHERE [FileName]='a", false, "", "", 0},
        ShapeCase{"NotASelect", "DELETE FROM [List]", false, "", "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
