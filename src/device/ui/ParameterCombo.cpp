/*
 * Fills combo boxes from a ParameterList, with each entry's stored value kept as its item data. It
 * can also select an entry from text read back, and it writes a dialog's values in one batch,
 * warning the user and returning false when the file cannot be written.
 */
#include "device/ui/ParameterCombo.h"

#include "app/ui/Dialogs.h"
#include "app/Language.h"

#include <QComboBox>
#include <QWidget>

QComboBox* makeParameterCombo(QWidget* parent, const QString& objectName, const ParameterList& list)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(objectName);
    fillParameterCombo(combo, list);
    return combo;
}

void fillParameterCombo(QComboBox* combo, const ParameterList& list)
{
    for (const ParameterEntry& entry : list.entries)
        combo->addItem(entry.text, entry.value);
    combo->setCurrentIndex(list.initialIndex);
}

void selectStoredText(QComboBox* combo, const ParameterList& list, const QString& storedText)
{
    if (const auto index = list.indexForStoredText(storedText))
        combo->setCurrentIndex(*index);
}

// The item data is read as an int, so the stored text is a decimal number; with no selection
// currentData is invalid and toInt gives 0.
QString storedValueOf(const QComboBox* combo) { return QString::number(combo->currentData().toInt()); }

bool storeParameters(QWidget* dialog, const QString& file, const QList<IniEntry>& entries)
{
    if (WriteIniValues(file, entries))
        return true;
    showMessageBox(dialog, MessageIcon::Warning, MessageButtons::Ok, dialog->windowTitle(),
                   GetString("0090020") + "\r\n" + file);
    return false;
}
