/*
 * Splits SQL text into tokens and records how deeply each one sits in parentheses. analyseSelect
 * uses the tokens to decide whether a SELECT reads from a single table and where that table's name
 * ends. parseCriterion accepts only a three- or four-token "field op value", and criterionHolds
 * then tests a field value against the result.
 */
#include "app/SqlText.h"

#include <QList>
#include <QStringList>

#include <algorithm>

namespace {

struct Token {
    enum Kind { Word, QuotedName, Text, Number, Symbol };
    Kind kind;
    QString text;      // words and symbols as written; names and texts without their quotes
    qsizetype end = 0; // offset just after the token
    // Both parentheses of a pair carry the outer depth: ")" is counted before it is stored and "("
    // after.
    int depth = 0;     // parentheses around the token
};

bool isWordStart(QChar c) { return c.isLetter() || c == '_'; }
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == '_' || c == '$'; }

// Reads a text quoted by `quote` starting at s[i] (the opening quote), a doubled quote standing for
// one. Returns the offset after the closing quote, or -1 when it never closes.
qsizetype readQuoted(const QString& s, qsizetype i, QChar close, bool doubling, QString& out)
{
    for (++i; i < s.size(); ++i) {
        if (s[i] != close) {
            out += s[i];
            continue;
        }
        // Doubling applies only to "'", '"' and "`": in 'It''s' the doubled quote stands for one.
        // A bracketed name ends at its first "]".
        if (doubling && i + 1 < s.size() && s[i + 1] == close) {
            out += close;
            ++i;
            continue;
        }
        return i + 1;
    }
    return -1;
}

std::optional<QList<Token>> tokenize(const QString& s)
{
    QList<Token> tokens;
    int depth = 0;
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
            // The comment runs up to the newline, and the newline is then skipped as space.
            while (i < s.size() && s[i] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            const qsizetype close = s.indexOf("*/", i + 2);
            if (close < 0)
                return std::nullopt;
            i = close + 2;
        } else if (c == '[' || c == '"' || c == '`' || c == '\'') {
            Token t{c == '\'' ? Token::Text : Token::QuotedName, {}, 0, depth};
            const QChar close = c == '[' ? QChar(']') : c;
            i = readQuoted(s, i, close, c != '[', t.text);
            if (i < 0)
                return std::nullopt;
            t.end = i;
            tokens << t;
        } else if (c.isDigit() || (c == '.' && i + 1 < s.size() && s[i + 1].isDigit())) {
            const qsizetype start = i;
            while (i < s.size() && (s[i].isDigit() || s[i] == '.'))
                ++i;
            tokens << Token{Token::Number, s.mid(start, i - start), i, depth};
        } else if (isWordStart(c)) {
            const qsizetype start = i;
            while (i < s.size() && isWordChar(s[i]))
                ++i;
            tokens << Token{Token::Word, s.mid(start, i - start), i, depth};
        } else {
            // Two-character operators are tried first, so "<=" is one symbol rather than "<"
            // followed by "=".
            static const QStringList pairs{"<=", ">=", "<>", "!=", "==", "||"};
            const QString two = s.mid(i, 2);
            const QString symbol = pairs.contains(two) ? two : QString(c);
            if (symbol == ")")
                --depth;
            i += symbol.size();
            tokens << Token{Token::Symbol, symbol, i, depth};
            if (symbol == "(")
                ++depth;
            // A ")" with no matching "(" makes the text unreadable. An unclosed "(" is still
            // accepted.
            if (depth < 0)
                return std::nullopt;
        }
    }
    return tokens;
}

bool isWord(const Token& t, const char* word)
{
    return t.kind == Token::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool isAnyWord(const Token& t, std::initializer_list<const char*> words)
{
    for (const char* w : words)
        if (isWord(t, w))
            return true;
    return false;
}

bool isName(const Token& t) { return t.kind == Token::Word || t.kind == Token::QuotedName; }

} // namespace

SelectShape analyseSelect(const QString& select)
{
    const auto tokens = tokenize(select);
    // At least SELECT, a column, FROM and a table are needed.
    if (!tokens || tokens->size() < 4 || !isWord(tokens->at(0), "SELECT") || isAnyWord(tokens->at(1), {"DISTINCT"}))
        return {};
    const QList<Token>& t = *tokens;
    qsizetype from = 1;
    // Only a FROM at depth 0 counts, so a sub-select in the column list, such as "(SELECT COUNT(*)
    // FROM X)", is skipped over.
    while (from < t.size() && !(t[from].depth == 0 && isWord(t[from], "FROM")))
        ++from;
    if (from + 1 >= t.size() || !isName(t[from + 1]))
        return {};
    const qsizetype table = from + 1;
    // Example: in "SELECT ID, Name FROM List WHERE Pos>?" the table token is List and WHERE
    // follows it. A comma, alias or JOIN in that place gives an empty shape.
    if (table + 1 < t.size() && !isAnyWord(t[table + 1], {"WHERE", "ORDER", "LIMIT"}))
        return {}; // a join, a second table, an alias, GROUP BY...
    for (qsizetype i = table + 1; i < t.size(); ++i) {
        if (t[i].depth == 0 && isAnyWord(t[i], {"UNION", "INTERSECT", "EXCEPT", "GROUP", "HAVING", "WINDOW"}))
            return {};
        // A ";" at depth 0 would start a second statement.
        if (t[i].depth == 0 && t[i].kind == Token::Symbol && t[i].text == ";")
            return {};
    }
    SelectShape shape;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i].kind != Token::Symbol)
            continue;
        if (t[i].text == ":" || t[i].text == "@")
            return {}; // only "?" placeholders can be counted and handed on
        // Only placeholders before the table are counted, such as those in column sub-selects,
        // because only those stay in rowSelect.
        if (t[i].text == "?" && i < table)
            ++shape.placeholdersInRowSelect;
    }
    shape.singleTable = true;
    shape.tableName = t[table].text;
    // For the example above, rowSelect is "SELECT ID, Name FROM List".
    shape.rowSelect = select.left(t[table].end);
    return shape;
}

std::optional<Criterion> parseCriterion(const QString& text)
{
    const auto tokens = tokenize(text);
    // There are four tokens only when the value is a negative number: "ID=-5" reads as ID, =, -,
    // 5.
    if (!tokens || tokens->size() < 3 || tokens->size() > 4)
        return std::nullopt;
    const QList<Token>& t = *tokens;
    static const QList<std::pair<QString, CompareOp>> ops{
        {"=", CompareOp::Equal},  {"==", CompareOp::Equal},       {"<>", CompareOp::NotEqual},
        {"!=", CompareOp::NotEqual}, {"<", CompareOp::Less},      {"<=", CompareOp::LessOrEqual},
        {">", CompareOp::Greater}, {">=", CompareOp::GreaterOrEqual}};
    if (!isName(t[0]) || t[1].kind != Token::Symbol)
        return std::nullopt;
    Criterion c;
    c.field = t[0].text;
    auto op = std::find_if(ops.begin(), ops.end(), [&](const auto& p) { return p.first == t[1].text; });
    if (op == ops.end())
        return std::nullopt;
    c.op = op->second;

    const bool negative = t.size() == 4 && t[2].kind == Token::Symbol && t[2].text == "-";
    const Token& value = t.last();
    if (t.size() == 4 && !negative)
        return std::nullopt;
    if (value.kind == Token::Text && !negative) {
        c.value = value.text;
    } else if (value.kind == Token::Number) {
        const QString digits = (negative ? "-" : "") + value.text;
        bool ok = false;
        // "12" becomes a qlonglong. "2.5" fails as an integer and becomes a double.
        const qlonglong whole = digits.toLongLong(&ok);
        if (ok) {
            c.value = whole;
        } else {
            const double real = digits.toDouble(&ok);
            if (!ok)
                return std::nullopt;
            c.value = real;
        }
    } else {
        return std::nullopt;
    }
    return c;
}

namespace {

template <class T> bool compare(CompareOp op, const T& a, const T& b)
{
    switch (op) {
    case CompareOp::Equal: return a == b;
    case CompareOp::NotEqual: return a != b;
    case CompareOp::Less: return a < b;
    case CompareOp::LessOrEqual: return a <= b;
    case CompareOp::Greater: return a > b;
    case CompareOp::GreaterOrEqual: return a >= b;
    }
    return false;
}

} // namespace

bool criterionHolds(const Criterion& criterion, const QVariant& fieldValue)
{
    // A null field fails every operator, NotEqual included.
    if (fieldValue.isNull())
        return false;
    // A text criterion compares the field's text exactly, so case counts.
    if (criterion.value.typeId() == QMetaType::QString)
        return compare(criterion.op, fieldValue.toString(), criterion.value.toString());
    bool ok = false;
    if (criterion.value.typeId() == QMetaType::LongLong) {
        const qlonglong whole = fieldValue.toLongLong(&ok);
        // A Double field skips the integer path, so 2.5 is compared as 2.5 against the criterion.
        // A text field such as "12" converts and compares as an integer, while "abc" converts to
        // neither and fails.
        if (ok && fieldValue.typeId() != QMetaType::Double)
            return compare(criterion.op, whole, criterion.value.toLongLong());
    }
    const double real = fieldValue.toDouble(&ok);
    return ok && compare(criterion.op, real, criterion.value.toDouble());
}

QString quoteIdentifier(const QString& name)
{
    // Bracket quoting has no escape for "]", as readQuoted shows, so such a name cannot be
    // written.
    if (name.isEmpty() || name.contains(']'))
        return {};
    return "[" + name + "]";
}
