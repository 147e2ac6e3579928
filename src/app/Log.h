#pragma once
#include <QDateTime>
#include <QString>
#include <functional>

// Decides from the settings whether the diagnostic log is on (AppSettings.DebugLogging).
void InitLog();
// Appends "HH:mm:ss text" to yyyymmdd.log in programLogFolder(); the file is opened and closed for every line.
// It does not look at DebugLogging: each caller decides.
void WriteLog(const QString& text);

// The clock the log reads; tests set one (an empty function restores the system clock).
void setLogClock(std::function<QDateTime()> clock);
