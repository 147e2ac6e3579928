#pragma once
// The Panel player's extra parameters (frmPanelExtra): OMON, MOMD, the bridge mode INVR and the four
// settings of the infrared motion sensor PYDT, PYDL, TAPL, RSPL.

#include "device/ParameterList.h"

#include <QStringList>

// In the dialog's order: OMON, PYDT, PYDL, TAPL, RSPL, MOMD. PYDL, TAPL and RSPL show only the
// language file's texts; the number each entry stores is its value.
QList<ParameterList> panelExtraLists();

// The order in which Save writes the keys (INVR is the bridge mode check box).
QStringList panelExtraSaveOrder();

// INVR as read with the default "0": bridge mode is on when its number is not 0.
bool isBridgeModeOn(const QString& storedText);

// The bridge mode forces OMON to entry 1 and locks the list; turning it off gives back the entry
// remembered before it was turned on (or, after loading, the entry shown when loading ended).
class BridgeModeRule {
public:
    int omonEntry() const { return m_omon; }
    bool bridgeOn() const { return m_bridge; }
    bool omonEnabled() const { return !m_bridge; }
    int rememberedOmon() const { return m_remembered; }

    void chooseOmon(int entry);   // the user (or loading) selects an OMON entry
    void setBridge(bool on);
    void loadingFinished() { m_remembered = m_omon; }

private:
    int m_omon = 0;
    bool m_bridge = false;
    int m_remembered = 0;
};
