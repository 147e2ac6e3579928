#pragma once
#include <QString>

// Decides from the settings whether the diagnostic log is on (AppSettings.DebugLogging).
void InitLog();
// Appends "HH:mm:ss text" to Logs/yyyymmdd.log; the file is opened and closed for every line.
// It does not look at DebugLogging: each caller decides.
void WriteLog(const QString& text);
QString logFolder();
