#pragma once
// A device parameter edited by choosing one entry of a list: the entries with the value each one
// stores in Config.txt, the entry selected before the file is read and the one the Defaults button
// selects. The parameter dialogs read and write their keys one at a time with ReadIni/WriteIni on
// the project's Config.txt (section "Config") and Config.cfg, so every other line stays as it is.

#include <QList>
#include <QString>
#include <optional>

struct ParameterEntry {
    QString text;
    int value = 0; // what Config.txt holds when this entry is chosen
};

struct ParameterList {
    QString key;                  // four upper-case letters
    QList<ParameterEntry> entries;
    int initialIndex = 0;         // selected before the value is read
    int defaultIndex = 0;         // selected by the Defaults button

    // The first entry whose value is the number `storedText` holds; nullopt when the text is not
    // a whole number or no entry stores it (the selection then stays as it was).
    std::optional<int> indexForStoredText(const QString& storedText) const;
    QString storedValue(int index) const;
    int indexOfText(const QString& text) const; // -1 when no entry shows this text
};

