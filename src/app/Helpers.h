#pragma once
// Small text, path and file helpers shared by every subsystem.

#include <QList>
#include <QString>
#include <QStringList>

QString PadWithZeros(const QString& text, int length);
QString AddBackslash(const QString& path);     // appends the separator unless the path ends in / or '\'
QString ExtractFolder(const QString& path);    // up to and including the last / or '\'; empty if none
QString ExtractFileName(const QString& path);  // after the last / or '\'
QString StripExtension(const QString& name);   // before the last '.'
QString SecondsToTime(qint64 seconds);         // "hh.mm.ss", hours at least two digits

// The existing entry of `folder` whose name equals `name` without regard to case (the exact
// spelling wins); empty text when there is none.
QString findEntryIgnoringCase(const QString& folder, const QString& name);

// The names of the MP3 files of a folder ("*.mp3" in any case), sorted by name without regard to
// case; empty for an empty or missing folder.
QStringList mp3FilesIn(const QString& folder);

// True for a name that can be joined to a folder without leaving it: not empty, no / or '\',
// not "." or "..".
bool isPlainFileName(const QString& name);

// Processes pending events (a window repaints, a Cancel is seen): "yield to the event loop".
void yieldToEvents();
