#pragma once
// Lists of the parameter dialogs: a combo box filled from a ParameterList, the value each entry
// stores held as the entry's item data.

#include "app/Ini.h"
#include "device/ParameterList.h"

class QComboBox;
class QWidget;

// A list named `objectName` holding the entries, with the entry before reading selected.
QComboBox* makeParameterCombo(QWidget* parent, const QString& objectName, const ParameterList& list);
// The same for a list that a form has made.
void fillParameterCombo(QComboBox* combo, const ParameterList& list);

// Selects the entry that a value read from Config.txt stands for; anything else keeps the selection.
void selectStoredText(QComboBox* combo, const ParameterList& list, const QString& storedText);

// The value the selected entry stores.
QString storedValueOf(const QComboBox* combo);

// What a parameter dialog's Save does: every value in one rewrite of `file`. A file that cannot be
// written is named to the user and false comes back, so the dialog stays open with its values.
bool storeParameters(QWidget* dialog, const QString& file, const QList<IniEntry>& entries);
