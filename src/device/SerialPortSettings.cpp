/*
 * Builds the serial line parameter lists that the serial dialog shows. Each ParameterList pairs a
 * Config.txt key with its entries and a default index, and most lists number their entries so that
 * an entry's value is its position. Entry texts are composed from the active language's strings.
 */
#include "device/DeviceParameters.h"
#include "device/SerialPortSettings.h"

#include "app/Language.h"

namespace {

// Entries "0 - <text>", "1 - <text>" ... whose value is their position.
QList<ParameterEntry> numbered(const QStringList& texts)
{
    QList<ParameterEntry> entries;
    // Entry i reads "i - text" and carries the value i. For example, {"A", "B"} gives "0 - A" = 0
    // and "1 - B" = 1.
    for (int i = 0; i < texts.size(); ++i)
        entries.append({QString::number(i) + " - " + texts[i], i});
    return entries;
}

ParameterList addressList()
{
    ParameterList list{"CMAD", {}, 64, 0};
    // Sixty-five entries, 0 to 64, whose text equals their value.
    for (int i = 0; i <= 64; ++i)
        list.entries.append({QString::number(i), i});
    // The default is looked up by text, so it selects the entry for address 31.
    list.defaultIndex = list.indexOfText("31");
    return list;
}

ParameterList delayList()
{
    ParameterList list{"CMDR", {{"0 - " + GetString("0110017") + " 4 ms", 0}}, 0, 0};
    const QString step = GetString("0110018");
    for (int k = 1; k <= 15; ++k)
        list.entries.append({QString::number(k) + " - " + step + " " + QString::number(10 * k) + " ms", k});
    return list;
}

ParameterList relayInputList()
{
    QStringList texts;
    // String numbers 110024 to 110029, padded to seven digits, give six entries.
    for (int k = 0; k <= 5; ++k)
        texts << GetString(QString::number(110024 + k).rightJustified(7, '0'));
    // Default index 4 selects the fifth of those six entries.
    return {"CMI3", numbered(texts), 0, 4};
}

} // namespace

QList<ParameterList> serialPortLists()
{
    const QString first = GetString("0110012");
    const QString second = GetString("0110013");
    return {
        addressList(),
        {"CMCK", numbered({"Checksum " + first, "Checksum " + second}), 0, 1},
        {"CMCL", numbered({"CR LF " + first, "CR LF " + second}), 0, 0},
        {"CMBR", numbered({"1200 bps", "2400 bps", "4800 bps", "9600 bps"}), 0, 3},
        {"CMPR", numbered({GetString("0110014"), GetString("0110015"), GetString("0110016")}), 0, 0},
        {"CMSB", {{"1 - 1 StopBits", 1}, {"2 - 2 StopBits", 2}}, 0, 0},
        {"CMDB", {{"7 - 7 Bits", 7}, {"8 - 8 Bits", 8}}, 0, 1},
        delayList(),
        relayInputList(),
        {"ORI3", numbered({GetString("0110031"), GetString("0110032")}), 0, 0},
    };
}

// Returns false only for CMAD in RS-232 mode. Every other key, and CMAD on RS-485, is used.
bool isSerialKeyUsed(const QString& key, bool tipo232) { return !(tipo232 && key == "CMAD"); }
