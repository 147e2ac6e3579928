#include "device/ParameterList.h"

#include "app/Helpers.h"

#include <climits>

std::optional<int> ParameterList::indexForStoredText(const QString& storedText) const
{
    const auto number = ParameterFiles::wholeNumber(storedText);
    if (!number)
        return std::nullopt;
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].value == *number)
            return i;
    return std::nullopt;
}

QString ParameterList::storedValue(int index) const
{
    return QString::number(entries.value(index, entries.value(initialIndex)).value);
}

int ParameterList::indexOfText(const QString& text) const
{
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].text == text)
            return i;
    return -1;
}

namespace ParameterFiles {

namespace {
QString projectFile(const QString& projectFolder, const QString& name)
{
    const QString existing = findEntryIgnoringCase(projectFolder, name);
    return AddBackslash(projectFolder) + (existing.isEmpty() ? name : existing);
}
}

QString configTxt(const QString& projectFolder) { return projectFile(projectFolder, "Config.txt"); }

QString configCfg(const QString& projectFolder) { return projectFile(projectFolder, "Config.cfg"); }

std::optional<int> wholeNumber(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    bool ok = false;
    const int number = text.toInt(&ok);
    return ok ? number : INT_MAX;
}

} // namespace ParameterFiles
