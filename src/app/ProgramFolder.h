#pragma once
#include <QString>

// The program folder holds the executable and everything installed beside it (languages, help,
// templates, settings file). ORVEL_PROGRAM_FOLDER overrides it; tests point it at a temporary folder.
constexpr const char* kProgramFolderVariable = "ORVEL_PROGRAM_FOLDER";

QString programFolder();                      // without trailing separator
void setProgramFolder(const QString& folder); // for tests and the command line
QString programPath(const QString& relative); // programFolder() + separator + relative
QString settingsFilePath();                   // OrvelCfg.ini in the program folder
