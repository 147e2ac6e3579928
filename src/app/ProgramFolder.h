#pragma once
#include <QString>

// Where the program reads its resources and keeps the files it writes itself.
//
// A build or a portable copy keeps everything in one folder, the program folder: the executables,
// the resources (languages, help, templates, pictures, report template, source.mdb, Analyzer.mp3),
// the settings file OrvelCfg.ini, the Logs folder and the default Projects folder.
//
// An installed program (executables in <prefix>/bin, resources in <prefix>/share/orvel) reads its
// resources from share/orvel, which is then its program folder, and keeps its own files in the
// user's folders: the settings in $XDG_CONFIG_HOME/orvel, the logs in $XDG_STATE_HOME/orvel and
// the projects in the documents folder. A program folder that cannot be written (a portable copy
// on a read-only medium) does the same. An installed program never writes beside itself, not even
// when run by a user who could write there (root).
//
// ORVEL_PROGRAM_FOLDER names the program folder instead; tests point it at a temporary folder.
constexpr const char* kProgramFolderVariable = "ORVEL_PROGRAM_FOLDER";

QString programFolder();                      // the resources' folder, without trailing separator
void setProgramFolder(const QString& folder); // for tests and the command line
QString programPath(const QString& relative); // programFolder() + separator + relative

// True when the settings, logs and projects live in the program folder (a writable build or
// portable copy), false when they live in the user's folders.
bool ownFilesInProgramFolder();
QString settingsFilePath();    // OrvelCfg.ini; in the user's folders, its folder is made when missing
QString programLogFolder();    // the folder of the diagnostic log
QString programProjectsFolder(); // the default projects folder
