/*
 * Describes the player's device parameters and reads and writes them in the device section of a
 * config file. A static catalogue gives each key its caption, the dialog that writes it and its
 * allowed values. readEditorParameters and writeEditorParameters move the editor's own options
 * between that section and an EditorParameters value. keysWrittenFor filters the catalogue by the
 * sections shown, under the same conditions writeEditorParameters uses for its optional keys.
 * wholeNumber is the number parser, and the Volume, Loudness and Tone texts turn a slider position
 * from 0 to 20 into its label.
 */
#include "device/DeviceParameters.h"

#include "app/Helpers.h"
#include "app/Ini.h"

#include <algorithm>
#include <climits>

namespace {

using W = ParameterWriter;

// A parameter that takes every whole number from minimum to maximum; the empty choice list makes
// allows check the range.
DeviceParameter range(const char* key, const char* caption, W writer, int minimum, int maximum, int defaultValue)
{
    return {key, caption, writer, minimum, maximum, defaultValue, {}};
}

// A parameter that takes only the listed values. choices must not be empty; minimum and maximum
// come from its first and last entries, which are the lowest and highest because every list in the
// catalogue is in ascending order.
DeviceParameter oneOf(const char* key, const char* caption, W writer, QList<int> choices, int defaultValue)
{
    return {key, caption, writer, choices.first(), choices.last(), defaultValue, choices};
}

const QStringList kSerialKeys = {"CMAD", "CMCK", "CMCL", "CMBR", "CMPR", "CMSB", "CMDB", "CMDR", "CMI3", "ORI3"};

bool isEditorOptionShown(const QString& key, const ShownSections& shown)
{
    if (key == "MOMN") return shown.monitor;
    if (key == "IMOD") return shown.inputLogic;
    if (key == "MICP" || key == "MIRS") return shown.continuousPlay;
    if (key == "MPLL") return shown.loopMode;
    return true; // the levels and TPCM are written at every save
}

bool isWritten(const DeviceParameter& p, const ShownSections& shown)
{
    switch (p.writer) {
    case W::Editor: return isEditorOptionShown(p.key, shown);
    // The serial dialog's keys are written with the RS-485 section; when only RS-232 is shown,
    // every key but the CMAD address is written.
    case W::SerialPortDialog: return shown.serial485 || (shown.serial232 && p.key != "CMAD");
    case W::ExtraDialog: return shown.extra;
    case W::FadeDialog: return shown.fade;
    }
    // Reached only for a writer value outside the four cases handled.
    return false;
}

bool equalsIgnoringCase(const QString& a, const char* b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString readValue(const QString& configTxt, const char* key) { return readDeviceParameter(configTxt, key); }

int readLevel(const QString& configTxt, const char* key, int defaultPosition)
{
    const auto value = wholeNumber(readValue(configTxt, key));
    // Text that is not a whole number, or is above 20, gives the default; wholeNumber allows no
    // sign, so the value is never below 0. Example: "25" gives defaultPosition, "7" gives 7.
    return value && *value <= 20 ? *value : defaultPosition;
}

QString levelText(const char* const (&table)[21], int position)
{
    // Positions 1 to 20 index the table directly; 0 and anything outside that fall back to entry
    // 0.
    return table[position >= 1 && position <= 20 ? position : 0];
}

} // namespace

QString readDeviceParameter(const QString& configTxt, const QString& key)
{
    return ReadIni(configTxt, kDeviceSection, key, "");
}

bool writeDeviceParameter(const QString& configTxt, const QString& key, const QString& value)
{
    return WriteIni(configTxt, kDeviceSection, key, value);
}

bool DeviceParameter::allows(int value) const
{
    // With choices only the listed values pass: for PYDL 10 passes but 7 does not, though 7 lies
    // between minimum 0 and maximum 240.
    return choices.isEmpty() ? value >= minimum && value <= maximum : choices.contains(value);
}

const QList<DeviceParameter>& deviceParameterCatalogue()
{
    // Built once on first use; keysWrittenFor returns keys in this order.
    static const QList<DeviceParameter> catalogue = {
        range("LOUT", "Output Level", W::Editor, 0, 20, 14),
        range("LLOU", "Loudness", W::Editor, 0, 20, 0),
        range("LTRE", "Treble", W::Editor, 0, 20, 10),
        range("LBAS", "Bass", W::Editor, 0, 20, 10),
        range("MOMN", "Monitor", W::Editor, 0, 1, 0),
        range("IMOD", "Modalità gestione ingressi", W::Editor, 0, 1, 1),
        range("TPCM", "Tempo persistenza", W::Editor, 0, 255, 0),
        range("MICP", "Continuos Play", W::Editor, 0, 1, 0),
        range("MIRS", "Modalità restart", W::Editor, 0, 1, 0),
        oneOf("MPLL", "Modalità loop playlist", W::Editor, {5, 6}, 5),
        range("CMAD", "serial port: address (RS-485)", W::SerialPortDialog, 0, 64, 64),
        range("CMCK", "serial port: checksum", W::SerialPortDialog, 0, 1, 0),
        range("CMCL", "serial port: CR LF line end", W::SerialPortDialog, 0, 1, 0),
        range("CMBR", "serial port: line speed", W::SerialPortDialog, 0, 3, 0),
        range("CMPR", "serial port: CMPR, one of three settings", W::SerialPortDialog, 0, 2, 0),
        range("CMSB", "serial port: stop bits", W::SerialPortDialog, 1, 2, 1),
        range("CMDB", "serial port: data bits", W::SerialPortDialog, 7, 8, 7),
        range("CMDR", "serial port: time (4 ms or 10 to 150 ms)", W::SerialPortDialog, 0, 15, 0),
        range("CMI3", "serial port, second page: CMI3", W::SerialPortDialog, 0, 5, 0),
        range("ORI3", "serial port, second page: ORI3", W::SerialPortDialog, 0, 1, 0),
        range("OMON", "panel: OMON, one of two settings", W::ExtraDialog, 0, 1, 0),
        range("INVR", "panel: bridge mode", W::ExtraDialog, 0, 1, 0),
        range("PYDT", "panel, motion sensor: PYDT", W::ExtraDialog, 0, 1, 0),
        oneOf("PYDL", "panel, motion sensor: PYDL", W::ExtraDialog, {0, 1, 2, 3, 4, 5, 10, 20, 30, 60, 120, 180, 240}, 0),
        oneOf("TAPL", "panel, motion sensor: TAPL", W::ExtraDialog, {0, 1, 2, 3, 4, 5, 6, 12, 18, 30, 60, 180, 240}, 0),
        range("RSPL", "panel, motion sensor: RSPL", W::ExtraDialog, 1, 50, 1),
        range("MOMD", "panel: MOMD, one of two settings", W::ExtraDialog, 0, 1, 0),
        range("LMP3", "level of the MP3 spot", W::FadeDialog, 0, 20, 14),
        range("LLIN", "line-input level", W::FadeDialog, 0, 20, 14),
        range("LLI2", "second line-input level", W::FadeDialog, 0, 20, 14),
        range("TAVC", "reaction time of the automatic output-volume control", W::FadeDialog, 0, 4, 0),
        range("TFOU", "fade time of the line input before the spot", W::FadeDialog, 1, 30, 1),
        range("TFIN", "fade time of the line input after the spot", W::FadeDialog, 1, 30, 1),
        range("TADU", "time before the end of the track at which the spot starts", W::FadeDialog, 1, 30, 1),
    };
    return catalogue;
}

const DeviceParameter* findDeviceParameter(const QString& key)
{
    // The key is trimmed and compared without case, so " lout" finds LOUT; the pointer is into the
    // static catalogue and stays valid.
    for (const DeviceParameter& p : deviceParameterCatalogue())
        if (p.key.compare(key.trimmed(), Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

QStringList keysWrittenFor(const ShownSections& shown)
{
    QStringList keys;
    for (const DeviceParameter& p : deviceParameterCatalogue())
        if (isWritten(p, shown))
            keys << p.key;
    return keys;
}

std::optional<int> wholeNumber(const QString& text)
{
    // Empty text, or any character but 0 to 9 (a sign, a space, a point), gives no number.
    if (text.isEmpty())
        return std::nullopt;
    for (QChar c : text)
        if (c < '0' || c > '9')
            return std::nullopt;
    // Example: "99999999999" passes the digit check, fails toInt and gives INT_MAX.
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        return INT_MAX; // more digits than an int holds: a number, and out of every range
    return value;
}

EditorParameters readEditorParameters(const QString& configTxt, bool readLoopMode)
{
    // Keys that are unset or unreadable keep the defaults EditorParameters starts with.
    EditorParameters p;
    p.volume = readLevel(configTxt, "LOUT", p.volume);
    p.loudness = readLevel(configTxt, "LLOU", p.loudness);
    p.treble = readLevel(configTxt, "LTRE", p.treble);
    p.bass = readLevel(configTxt, "LBAS", p.bass);
    p.monitorOn = equalsIgnoringCase(readValue(configTxt, "MOMN"), "1");
    // Inputs are active high only when IMOD reads 0; writeEditorParameters stores the same
    // inversion.
    p.activeHigh = equalsIgnoringCase(readValue(configTxt, "IMOD"), "0");

    // "0" switches persistence off; any other text, a missing key included, switches it on, with
    // the value as a whole number in the box ("0" when it is not a number). The box holds three
    // characters, so a larger number shows as the largest value the player takes.
    const QString persistenceValue = readValue(configTxt, "TPCM");
    const auto persistence = wholeNumber(persistenceValue);
    p.persistenceOn = persistenceValue != "0";
    // Example: "300" gives on and "255", "abc" gives on and "0", and "0" gives off and "0".
    p.persistenceText = p.persistenceOn && persistence ? QString::number(std::min(*persistence, 255)) : QString("0");

    p.continuousPlay = equalsIgnoringCase(readValue(configTxt, "MICP"), "1");
    p.restart = equalsIgnoringCase(readValue(configTxt, "MIRS"), "1");
    // When readLoopMode is false, loop keeps its default; otherwise any value but 6, a missing key
    // included, means loop.
    if (readLoopMode)
        p.loop = !equalsIgnoringCase(readValue(configTxt, "MPLL"), "6");
    return p;
}

bool writeEditorParameters(const QString& configTxt, const EditorParameters& values, const ShownSections& shown)
{
    // Every value is gathered first and then written in one WriteIniValues call.
    QList<IniEntry> entries;
    const auto write = [&](const char* key, const QString& value) { entries.append({kDeviceSection, key, value}); };
    const auto flag = [](bool on) { return QString(on ? "1" : "0"); };
    write("LOUT", QString::number(values.volume));
    write("LLOU", QString::number(values.loudness));
    write("LTRE", QString::number(values.treble));
    write("LBAS", QString::number(values.bass));
    // Optional keys go into this write only while their section is shown, the same conditions
    // isEditorOptionShown uses.
    if (shown.monitor)
        write("MOMN", flag(values.monitorOn));
    if (shown.inputLogic)
        write("IMOD", flag(!values.activeHigh));
    write("TPCM", values.persistenceText);
    if (shown.continuousPlay) {
        write("MICP", flag(values.continuousPlay));
        write("MIRS", flag(values.restart));
    }
    if (shown.loopMode)
        write("MPLL", values.loop ? "5" : "6");
    return WriteIniValues(configTxt, entries);
}

QString VolumeText(int position)
{
    // Position 14 reads "0 dB"; like every table here, a position outside 1 to 20 shows entry 0,
    // here "OFF".
    static const char* const texts[21] = {
        "OFF", "-55 dB", "-35 dB", "-28 dB", "-23 dB", "-20 dB", "-17 dB", "-14 dB", "-12 dB", "-10 dB", "-8 dB",
        "-6 dB", "-4 dB", "-2 dB", "0 dB", "+2 dB", "+4 dB", "+6 dB", "+8 dB", "+10 dB", "+12 dB"};
    return levelText(texts, position);
}

QString LoudnessText(int position)
{
    // Position 0 is no boost; each step adds 0.5 dB up to position 6, and 1 dB after that.
    static const char* const texts[21] = {
        "0 dB", "+0.5 dB", "+1 dB", "+1.5 dB", "+2 dB", "+2.5 dB", "+3 dB", "+4 dB", "+5 dB", "+6 dB", "+7 dB",
        "+8 dB", "+9 dB", "+10 dB", "+11 dB", "+12 dB", "+13 dB", "+14 dB", "+15 dB", "+16 dB", "+17 dB"};
    return levelText(texts, position);
}

QString ToneText(int position)
{
    // Position 10 reads "0 dB", the middle of the 21 positions.
    static const char* const texts[21] = {
        "-12", "-10 dB", "-8 dB", "-7 dB", "-6 dB", "-5 dB", "-4 dB", "-3 dB", "-2 dB", "-1 dB", "0 dB",
        "+1 dB", "+2 dB", "+3 dB", "+4 dB", "+5 dB", "+6 dB", "+7 dB", "+8 dB", "+10 dB", "+12 dB"};
    return levelText(texts, position);
}
