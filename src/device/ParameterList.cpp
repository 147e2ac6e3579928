/*
 * Maps list entries to the numbers stored in Config.txt and back.
 */
#include "device/ParameterList.h"

#include "device/DeviceParameters.h"

std::optional<int> ParameterList::indexForStoredText(const QString& storedText) const
{
    const auto number = wholeNumber(storedText);
    if (!number)
        return std::nullopt;
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].value == *number)
            return i;
    return std::nullopt;
}

QString ParameterList::storedValue(int index) const
{
    // An index out of range falls back to the initialIndex entry; if that index is also out of
    // range, a default entry's value 0 is stored as "0".
    return QString::number(entries.value(index, entries.value(initialIndex)).value);
}

int ParameterList::indexOfText(const QString& text) const
{
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].text == text)
            return i;
    return -1;
}
