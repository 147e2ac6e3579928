#pragma once
// The texts of the editor's start-time boxes (hours, minutes) and of start times in messages.

#include <QString>
#include <QTime>

// A box left by the user: a text that is not a number, or a number not below `limit` (24 for
// hours, 60 for minutes), becomes "00"; any other number is written with two digits ("7" -> "07").
QString normalisedTimePart(const QString& text, int limit);

// "HH.mm", as messages and the report show a start time.
QString dottedTime(const QTime& time);
