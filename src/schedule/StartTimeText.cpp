/*
 * Turns typed hours and minutes into two-digit values, and formats valid times as "HH.mm" for
 * messages.
 */
#include "schedule/StartTimeText.h"

QString normalisedTimePart(const QString& text, int limit)
{
    bool number = false;
    const int value = text.trimmed().toInt(&number);
    if (!number || value < 0 || value >= limit)
        return QStringLiteral("00");
    return QString::number(value).rightJustified(2, '0');
}

QString dottedTime(const QTime& time) { return time.isValid() ? time.toString("HH.mm") : QString(); }
