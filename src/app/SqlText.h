#pragma once
// Reads the shape of SQL texts that the program itself writes. Values never go into these texts:
// they are bound parameters ("?"). What is read here is where a SELECT takes its rows from, and a
// row set's find criterion such as "ID=12", "[Pos] >= 3" or "FileName='Rock''n''Roll.mp3'".

#include <QString>
#include <QVariant>
#include <optional>

// A SELECT whose rows come from one table, with no DISTINCT, JOIN, GROUP BY or compound part, can
// re-read any of its rows by the row's key: rowSelect + " WHERE <table>.[ID]=?" gives that row's
// current values, computed columns (sub-selects) included.
struct SelectShape {
    bool singleTable = false;
    QString tableName;                // unquoted, as written: "List"
    QString rowSelect;                // the text up to and including the table
    int placeholdersInRowSelect = 0;  // the "?" of rowSelect: they take the first bound values
};
SelectShape analyseSelect(const QString& select);

enum class CompareOp { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

// field, operator, value: a number (qlonglong or double) or a text between apostrophes.
struct Criterion {
    QString field;
    CompareOp op = CompareOp::Equal;
    QVariant value;
};
// Nothing for anything but exactly "field op value" (so "Pos=1 OR 1=1" is refused).
std::optional<Criterion> parseCriterion(const QString& text);
// A null field satisfies no criterion. Numbers compare as numbers, texts exactly.
bool criterionHolds(const Criterion& criterion, const QVariant& fieldValue);

// [name] for use in SQL text; names holding ']' are refused (empty result).
QString quoteIdentifier(const QString& name);
