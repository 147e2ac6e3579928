/*
 * Writes the diagnostic log. InitLog reads EnableDebug from the settings file into
 * AppSettings.DebugLogging. WriteLog appends time-stamped lines to one file per day, taking the
 * time from a replaceable clock.
 */
#include "app/Log.h"

#include "app/AppState.h"
#include "app/Ini.h"
#include "app/ProgramFolder.h"
#include "app/TextFile.h"

#include <QDateTime>
#include <QDir>

namespace {
std::function<QDateTime()>& logClock()
{
    static std::function<QDateTime()> clock;
    return clock;
}
}

void setLogClock(std::function<QDateTime()> clock) { logClock() = std::move(clock); }

void InitLog()
{
    AppSettings.DebugLogging = ReadIni(settingsFilePath(), "Config", "EnableDebug", "") == "1";
    // Logging is switched off again when the log folder cannot be made, so callers that check
    // DebugLogging stop writing.
    if (AppSettings.DebugLogging && !QDir().mkpath(programLogFolder()))
        AppSettings.DebugLogging = false;
}

void WriteLog(const QString& text)
{
    QDir().mkpath(programLogFolder());
    // An empty clock function means the system clock. One instant both names the day's file and
    // stamps the line, so a line written at midnight lands in the file of its own date.
    const QDateTime now = logClock() ? logClock()() : QDateTime::currentDateTime();
    const QString file = programLogFolder() + "/" + now.toString("yyyyMMdd") + ".log";
    appendTextLine(file, now.toString("HH:mm:ss") + " " + text);
}
