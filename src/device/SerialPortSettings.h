#pragma once
// The serial line parameters of the player (frmConfig485): one list per Config.txt key.

#include "device/ParameterList.h"

// In the dialog's order: CMAD, CMCK, CMCL, CMBR, CMPR, CMSB, CMDB, CMDR, CMI3, ORI3. The entry texts
// come from the active language file.
QList<ParameterList> serialPortLists();

// CMAD is the RS-485 address: the RS-232 mode neither reads nor writes it.
bool isSerialKeyUsed(const QString& key, bool tipo232);
