/*
 * Builds the Panel extra dialog's lists from language texts and holds the bridge-mode rule for
 * OMON. BridgeModeRule keeps the shown OMON entry and a remembered one. Choosing an entry sets
 * both; turning bridge on saves the shown entry and forces entry 1, and turning it off restores
 * the saved entry.
 */
#include "device/DeviceParameters.h"
#include "device/PanelExtraSettings.h"

#include "app/Language.h"

namespace {

constexpr int kForcedOmonEntry = 1;

// Entries whose texts are the codes "01900" + firstItem, firstItem + 1 ... and whose values are `numbers`.
QList<ParameterEntry> textsByCode(int firstItem, const QList<int>& numbers)
{
    QList<ParameterEntry> entries;
    for (int i = 0; i < numbers.size(); ++i)
        entries.append({GetString("01900" + QString::number(firstItem + i)), numbers[i]});
    return entries;
}

QList<ParameterEntry> twoChoices(const char* code0, const char* code1)
{
    return {{"0 - " + GetString(code0), 0}, {"1 - " + GetString(code1), 1}};
}

QList<int> oneToFifty()
{
    QList<int> numbers;
    for (int n = 1; n <= 50; ++n)
        numbers << n;
    return numbers;
}

} // namespace

QList<ParameterList> panelExtraLists()
{
    return {
        {"OMON", twoChoices("0190002", "0190003"), 0, 0},
        {"PYDT", twoChoices("0190013", "0190014"), 0, 0},
        {"PYDL", textsByCode(15, {0, 1, 2, 3, 4, 5, 10, 20, 30, 60, 120, 180, 240}), 0, 0},
        {"TAPL", textsByCode(28, {0, 1, 2, 3, 4, 5, 6, 12, 18, 30, 60, 180, 240}), 0, 0},
        {"RSPL", textsByCode(41, oneToFifty()), 0, 0},
        {"MOMD", twoChoices("0190091", "0190092"), 0, 0},
    };
}

QStringList panelExtraSaveOrder() { return {"OMON", "INVR", "PYDT", "PYDL", "TAPL", "RSPL", "MOMD"}; }

// Empty or non-numeric text counts as off, "0" is off, and "2" is on.
bool isBridgeModeOn(const QString& storedText) { return wholeNumber(storedText).value_or(0) != 0; }

void BridgeModeRule::chooseOmon(int entry)
{
    m_omon = entry;
    m_remembered = entry;
}

void BridgeModeRule::setBridge(bool on)
{
    // Repeating the current state is ignored, so turning bridge on twice cannot overwrite the
    // remembered entry with the forced entry 1.
    if (on == m_bridge)
        return;
    m_bridge = on;
    if (on) {
        m_remembered = m_omon;
        m_omon = kForcedOmonEntry;
    } else {
        m_omon = m_remembered;
    }
}
