#pragma once
// The device parameter file Config.txt of a project: the catalogue of its keys, which of the
// player configuration editor's sections a player shows, the editor's reading rules and its writer,
// and the texts of the level sliders.
//
// Values are read with ReadIni and set in place with WriteIni/WriteIniValues, so the template's
// order, unknown lines and comments survive every write.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

inline constexpr const char* kDeviceSection = "Config";

// One entry of section "Config": ReadIni with an empty default (a missing file is created after
// ReadIni's warning), WriteIni (a missing file stays missing; false when nothing was written).
QString readDeviceParameter(const QString& configTxt, const QString& key);
bool writeDeviceParameter(const QString& configTxt, const QString& key, const QString& value);

// ---- catalogue ----

enum class ParameterWriter { Editor, SerialPortDialog, ExtraDialog, FadeDialog };

struct DeviceParameter {
    QString key;             // four upper-case letters
    QString caption;         // what the setting is (the editor's built-in caption for its own keys)
    ParameterWriter writer;
    int minimum = 0;
    int maximum = 0;
    int defaultValue = 0;    // what the screen shows when the key is missing or unusable
    QList<int> choices;      // when not empty, the only values allowed (minimum..maximum otherwise)

    bool allows(int value) const;
};

const QList<DeviceParameter>& deviceParameterCatalogue();
const DeviceParameter* findDeviceParameter(const QString& key); // without regard to case

// The sections of the player configuration editor a player shows (the four level sliders and the
// persistence value are written at every save whatever is shown).
struct ShownSections {
    bool monitor = false;        // MOMN (and the Analyzer choice)
    bool inputLogic = false;     // IMOD
    bool persistence = false;    // TPCM
    bool continuousPlay = false; // MICP and MIRS
    bool loopMode = false;       // MPLL
    bool serial232 = false;      // serial port dialog, RS-232
    bool serial485 = false;      // serial port dialog, RS-485
    bool extra = false;          // extra parameters dialog
    bool fade = false;           // fade times and mix levels dialog
    bool inputs = false;         // the input area (input associations)
};

// A player's sections are PlayerModel::sections().

// Every key some writer of the program writes into the Config.txt of a player showing `shown`, in
// the catalogue's order: what the player's template holds, so a save never has to add a line.
QStringList keysWrittenFor(const ShownSections& shown);

// ---- the editor's parameters ----

struct EditorParameters {
    int volume = 14;               // LOUT
    int loudness = 0;              // LLOU
    int treble = 10;               // LTRE
    int bass = 10;                 // LBAS
    bool monitorOn = false;        // MOMN
    bool activeHigh = false;       // IMOD: 0 active high, 1 active low
    bool persistenceOn = true;     // TPCM other than "0", a missing key included
    QString persistenceText = "0"; // TPCM as it stands in the box
    bool continuousPlay = false;   // MICP
    bool restart = false;          // MIRS
    bool loop = true;              // MPLL: 5 loop, 6 no loop
};

// The reading rules of the editor's load. `readLoopMode` is true only for Replay mode 9; otherwise
// MPLL is not read and `loop` keeps its default.
EditorParameters readEditorParameters(const QString& configTxt, bool readLoopMode);

// AggiornaFile_ConfigTXT: sets the editor's parameters in the fixed order, the option keys only
// while their section is shown, with one rewrite of Config.txt (the old file or the new one, never
// a mix). False when the file is missing or could not be written.
bool writeEditorParameters(const QString& configTxt, const EditorParameters& values, const ShownSections& shown);

// A value made of decimal digits only, taken as a whole number; nullopt for anything else
// (letters, signs, blanks inside, empty). Leading zeros are allowed ("007" gives 7).
std::optional<int> wholeNumber(const QString& text);

// ---- level texts shown beside the sliders ----

QString VolumeText(int position);   // LOUT
QString LoudnessText(int position); // LLOU
QString ToneText(int position);     // LTRE, LBAS
