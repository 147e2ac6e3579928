#pragma once
// How the player mixes its spots with the line input (frmTempiFade): three mix levels shown as
// vertical sliders, three times in seconds typed into small boxes, and the reaction time of the
// automatic output-volume control.

#include "device/ParameterList.h"

#include <QStringList>

// ---- mix levels LMP3, LLIN, LLI2: slider positions ----

inline constexpr int kMixLevelMinimum = 0;
inline constexpr int kMixLevelMaximum = 20;
inline constexpr int kMixLevelPageStep = 4;
inline constexpr int kMixLevelBeforeReading = 14;

// A whole number from 0 to 20; nullopt for anything else (the slider then keeps its position).
std::optional<int> mixLevelFromText(const QString& storedText);
QString spotLevelText(int position); // LMP3: "OFF", "2%" ... "100%" ... "200%"

// ---- TAVC ----

ParameterList volumeControlReactionList();

// ---- time boxes TFOU, TFIN, TADU: seconds from 1 to 30 ----

inline constexpr int kTimeBoxMaxLength = 2;
inline constexpr int kSecondsMinimum = 1;
inline constexpr int kSecondsMaximum = 30;

// What a box makes of its text when it loses the focus, on Enter and after loading: anything but a
// whole number becomes "1", a number is held between 1 and 30 and written without leading zeros.
QString normalisedSeconds(const QString& text);

// The up/down arrows beside a box: its seconds, normalised, one step up (+1) or down (-1), held
// between 1 and 30.
QString steppedSeconds(const QString& text, int step);

// What a key typed into a time box does, judged by the text the key produces.
enum class TimeBoxKey {
    Pass,      // digits, control characters (backspace...), keys that type nothing (arrows...)
    Swallow,   // any other character
    Normalise, // Enter: swallowed, and the box is normalised at once
};
TimeBoxKey timeBoxKey(const QString& typedText);

// ---- order of the keys ----

QStringList fadeReadOrder(); // LMP3, LLIN, LLI2, TFOU, TFIN, TADU, TAVC
QStringList fadeSaveOrder(); // LMP3, LLIN, LLI2, TAVC, TFOU, TFIN, TADU
