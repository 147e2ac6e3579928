#pragma once
#include <QIcon>

// The program's icons, one name per action, so every screen shows the same picture for the same
// action.
enum class AppIcon {
    Yes, No, NewProject, Open, Exit, Settings, Help, Save, Back, Forward, Folder, Play, PlayOn, PlayOff, Stop,
    Add, Remove, Up, Down, Report, Card, Erase, Warning, Information,
};

QIcon appIcon(AppIcon id);
