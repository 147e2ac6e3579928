/*
 * Turns the editor's ticked inputs into a combination number and its card name, builds the file
 * frame's caption, takes the mode text out of a configuration description, and settles the
 * persistence box's typing and leaving. The functions keep no state, and each result depends only
 * on its arguments.
 */
#include "device/PlayerConfigLayout.h"

// Index 3 gives 1 << 2 = 4. Index 0 or 9 is outside 1..kInputCount and weighs 0.
int inputWeight(int index) { return index >= 1 && index <= kInputCount ? 1 << (index - 1) : 0; }

int inputCombination(const QList<bool>& ticked)
{
    int combination = 0;
    // Ticks after the eighth are ignored, so the result stays within 0..255. For example, {true,
    // false, true} gives 1 + 4 = 5.
    for (int i = 0; i < ticked.size() && i < kInputCount; ++i)
        if (ticked[i])
            combination += inputWeight(i + 1);
    return combination;
}

QString inputCardName(int combination) { return QString::number(combination) + ".mp3"; }

QString fileFrameCaption(const QString& title, int combination)
{
    const QString head = title + " - ";
    return combination > 0 ? head + inputCardName(combination) : head;
}

QString modeTextPart(const QString& description)
{
    const qsizetype open = description.indexOf('(');
    if (open >= 0) {
        const qsizetype close = description.indexOf(')');
        // In "A (b) c", open is 2 and close is 4, so the single character "b" is taken. A ")" that
        // comes before the "(" yields an empty text, never a negative length.
        return close > open ? description.mid(open + 1, close - open - 1).trimmed() : QString();
    }
    const QString din = QStringLiteral("Din Player");
    const qsizetype at = description.indexOf(din);
    return at >= 0 ? description.mid(at + din.size()).trimmed() : QString();
}

// Codes below 14 include control keys such as backspace (8) and carriage return (13).
bool persistenceBoxAccepts(QChar c) { return c.unicode() < 14 || (c >= '0' && c <= '9'); }

std::optional<bool> persistenceStateOf(const QString& text)
{
    const auto number = wholeNumber(text);
    if (!number)
        return std::nullopt;
    return *number != 0;
}

QString persistenceTextOnLeave(const QString& text)
{
    const auto number = wholeNumber(text);
    if (!number)
        return QStringLiteral("0");
    // A number within range keeps its text unchanged. "300" becomes "255", and a text that is not
    // a number becomes "0".
    return *number > kPersistenceMaximum ? QString::number(kPersistenceMaximum) : text;
}
