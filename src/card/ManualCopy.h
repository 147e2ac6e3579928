#pragma once
// The logic of the manual copy screen: single MP3 files onto the memory card's root under their
// own names, or off it.

#include "app/Helpers.h"
#include "app/Operation.h"
#include "card/FileCopy.h"

#include <QLocale>
#include <QString>
#include <QStringList>


// "#,###,###,##0" + "Kb" in `locale`: the whole number of Kb with the locale's thousands separators.
QString formatKb(double kb, const QLocale& locale = QLocale());
// The free-space label: text "0180002" + ": " + the card's free space in Kb, then in a unit for
// people: "Free space on the memory card: 242,544,500Kb (231.3 GB)".
QString freeSpaceCaption(const QString& cardPath, const QLocale& locale = QLocale());

// The card already holds a file of that name (names on a card compare without regard to case).
bool cardHolds(const QString& cardPath, const QString& name);

// The copies that "copy all" makes: every file of `names` in `folder` that the players can play,
// that the card does not hold yet, each source once, to the card's root under its own name.
QList<CopyPair> planCopyAll(const QString& folder, const QStringList& names, const QString& cardPath);

// Deletes every file matching "*.mp3" in the card's root; returns the names that could not be deleted.
QStringList deleteCardMp3Files(const QString& cardPath);

// Copies the pairs to the card (never making its folder) and flushes the card. The report names the
// card name of every file that did not arrive, and the card itself when the flush failed.
OperationReport copyToCard(const QList<CopyPair>& pairs, const QString& cardPath, OperationHost& host);
