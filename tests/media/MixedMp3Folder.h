#pragma once
// A folder of MP3 files of every kind the analyser meets, made from the committed real files:
// plain copies, files shifted by leading bytes, cut short, given an ID3v1 tag, made long (sparse),
// with their first frame at the edge of the searched bytes, and files that are no MP3 at all.
// The same count always gives the same files under the same names, so the analysis of the folder
// can be compared byte for byte with a committed result.

#include <QString>
#include <QStringList>

// Makes `count` files in `folder` (which must exist) and returns their names in the order made;
// an empty list when a file cannot be written.
QStringList makeMixedMp3Folder(const QString& folder, int count);
