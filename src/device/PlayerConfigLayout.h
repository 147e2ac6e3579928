#pragma once
// What the player configuration editor shows for a player, and the small rules of its controls:
// the input combination, the file frame's caption, the mode texts and the persistence box.

#include "device/DeviceParameters.h"

#include <QList>
#include <QString>
#include <optional>

enum class PlayerPicture { None, SecuritySmall, DinSmall, DinLarge, ReplayLarge, PanelLarge };
// The mode label beside the picture: the large one goes with a large picture.
enum class ModeLabel { None, DinSmall, DinLarge, ReplaySmall, ReplayLarge, PanelSmall, PanelLarge };

struct EditorLayout {
    ShownSections sections;      // option sections, serial port, extra, fade, input area
    int inputCount = 0;          // inputs offered: 0 (no input area), 6 (IN1-IN6) or 8 (IN1-IN8)
    bool analyzer = false;       // the Analyzer section, beside the Monitor section
    bool manualCopy = false;     // the manual file copy section
    bool playlistButton = false;
    bool scheduleButton = false; // takes the playlist button's place; the two are never shown together
    PlayerPicture picture = PlayerPicture::None;
    ModeLabel modeLabel = ModeLabel::None;

    // The player works without input associations (no inputcfg.mdb connection, no save dialog).
    bool noInputMode() const { return inputCount == 0; }
};

// A player's layout is PlayerModel::editorLayout().

// ---- inputs ----

inline constexpr int kInputCount = 8;

// The weight of input `index` (1..8) in a combination: IN1 = 1, IN2 = 2, IN3 = 4 ... IN8 = 128.
int inputWeight(int index);
// The combination number of the ticked inputs (ticked[0] is IN1): 0 when none is ticked.
int inputCombination(const QList<bool>& ticked);
// The card name of a combination: "5.mp3".
QString inputCardName(int combination);

// The caption of the file frame: its title, " - ", and the card name of the combination when one
// is chosen ("File - 12.mp3"); just the title and " - " for combination 0.
QString fileFrameCaption(const QString& title, int combination);

// The associated file's name is cut on screen from this length on, which the "..." marker shows.
inline constexpr int kAssociatedNameMarkerLength = 39;

// ---- mode texts ----

// The part of a configuration description that names the mode: the text between the first "("
// and the first ")" (empty when ")" is missing or comes first); without "(", the text after
// "Din Player"; otherwise empty. Surrounding blanks are removed.
QString modeTextPart(const QString& description);

// ---- persistence box (TPCM) ----

inline constexpr int kPersistenceMaximum = 255;
inline constexpr int kPersistenceBoxLength = 3;

// Typing: characters below code 14 pass (backspace, Enter is handled by the box), others only
// when they are digits.
bool persistenceBoxAccepts(QChar c);
// The state a text selects while it is typed: OFF for a number equal to 0, ON for any other
// number, nothing for a text that is not a number.
std::optional<bool> persistenceStateOf(const QString& text);
// The text once the box is left: a text that is not a number becomes "0", a number of 256 or more "255".
QString persistenceTextOnLeave(const QString& text);
