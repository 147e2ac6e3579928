#pragma once
#include <QIcon>

// The program's icons, one name per action, so every screen shows the same picture for the same
// action. They come from one set: the desktop's icon theme when it has every one of them, else the
// program's own drawing. Both are drawn at whatever size a button asks for.
enum class AppIcon {
    Yes, No, NewProject, Open, Exit, Settings, Help, Save, Back, Forward, Folder, Play, PlayOn, PlayOff, Stop,
    Add, Remove, Up, Down, Report, Card, Erase, Warning, Information,
};
inline constexpr int kAppIconCount = int(AppIcon::Information) + 1;

QIcon appIcon(AppIcon id);
// The program's own drawing of an icon, whatever the desktop's theme has.
QIcon drawnIcon(AppIcon id);
