/*
 * Implements the fade dialog's rules. Stored mix levels become slider positions 0..20, labelled
 * from a 21-entry table. Seconds boxes are normalised and stepped within 1..30, and a key filter
 * guards those boxes. The TAVC list is built from language texts, and the read and save key orders
 * are kept. All parsing goes through wholeNumber, so signs, blanks and empty text count as not a
 * number.
 */
#include "device/DeviceParameters.h"
#include "device/FadeSettings.h"

#include "app/Language.h"

#include <algorithm>

namespace {

const char* const kSpotLevelTexts[] = {
    "OFF", "2%",  "5%",   "9%",   "14%",  "20%",  "26%",  "33%",  "40%",  "48%", "56%",
    "66%", "77%", "88%", "100%", "112%", "128%", "144%", "161%", "178%", "200%",
};

// Positions outside 1..20 show the text of position 0.
QString levelText(const char* const (&table)[21], int position)
{
    // Position 0 and anything outside 1..20 (for example -3 or 25) index entry 0, so no position
    // reads past the 21 entries.
    return table[position >= 1 && position <= kMixLevelMaximum ? position : 0];
}

constexpr char kEnter = '\r';
// Enter is code 13, below this bound, which is why timeBoxKey tests for Enter before applying it.
constexpr int kFirstTypedCharacter = 14; // codes below are control keys (backspace, tab...)
constexpr int kDeleteCharacter = 127;    // the Delete key, which types nothing

} // namespace

std::optional<int> mixLevelFromText(const QString& storedText)
{
    const auto number = wholeNumber(storedText);
    // "07" gives 7 and "20" gives 20; "21", "-1" or "" give nullopt.
    if (number && *number >= kMixLevelMinimum && *number <= kMixLevelMaximum)
        return number;
    return std::nullopt;
}

QString spotLevelText(int position) { return levelText(kSpotLevelTexts, position); }

ParameterList volumeControlReactionList()
{
    const QString seconds = GetString("0170010");
    return {"TAVC",
            {{"0 - " + GetString("0170005"), 0},
             {"1 - 2/10 " + GetString("0170011"), 1},
             {"2 - 2 " + seconds, 2},
             {"3 - 4 " + seconds, 3},
             {"4 - 8 " + seconds, 4}},
            0,
            0};
}

QString normalisedSeconds(const QString& text)
{
    const auto number = wholeNumber(text);
    if (!number)
        return QString::number(kSecondsMinimum);
    // "45" gives "30", "0" gives "1", "007" gives "7", and "" or "a1" give "1".
    return QString::number(std::clamp(*number, kSecondsMinimum, kSecondsMaximum));
}

TimeBoxKey timeBoxKey(const QString& typedText)
{
    // Empty text comes from keys that type nothing, such as the arrows.
    if (typedText.isEmpty())
        return TimeBoxKey::Pass;
    const QChar c = typedText.front();
    if (c == QChar(kEnter))
        return TimeBoxKey::Normalise;
    // Only the first character is tested here; a control or Delete character passes whatever
    // follows it.
    if (c.unicode() < kFirstTypedCharacter || c.unicode() == kDeleteCharacter)
        return TimeBoxKey::Pass;
    // Text of several characters passes only when every one is a digit: "12" passes, "1a" is
    // swallowed.
    const bool digitsOnly =
        std::all_of(typedText.begin(), typedText.end(), [](QChar d) { return d >= u'0' && d <= u'9'; });
    return digitsOnly ? TimeBoxKey::Pass : TimeBoxKey::Swallow;
}

QStringList fadeReadOrder() { return {"LMP3", "LLIN", "LLI2", "TFOU", "TFIN", "TADU", "TAVC"}; }

// TAVC is read last but saved fourth, so the two orders are separate lists.
QStringList fadeSaveOrder() { return {"LMP3", "LLIN", "LLI2", "TAVC", "TFOU", "TFIN", "TADU"}; }

QString steppedSeconds(const QString& text, int step)
{
    // The text is normalised before stepping: "abc" with +1 gives "2", and "30" with +1 stays
    // "30".
    const int seconds = normalisedSeconds(text).toInt() + step;
    return QString::number(std::clamp(seconds, kSecondsMinimum, kSecondsMaximum));
}
