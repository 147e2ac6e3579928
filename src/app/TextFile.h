#pragma once
// Every text file the program reads or writes goes through these functions.
// Writing: CR LF after every line, Windows-1252 when every character fits, UTF-8 (no BOM) otherwise.
// Reading: UTF-8 when the bytes are valid UTF-8, Windows-1252 otherwise; any line end is accepted.
// Whatever is written reads back identically: a text whose Windows-1252 bytes would be taken for
// UTF-8 with another meaning is written in UTF-8.
// Files larger than a limit are not read, so that a huge file on a card cannot exhaust the memory:
// kTextFileSizeLimit for settings, project and language files, which never come near it.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

QString decodeText(const QByteArray& bytes);
QByteArray encodeText(const QString& text);

// Splits text at CR LF, LF or CR; a final line end does not make an empty last line.
QStringList splitLines(const QString& text);
QString joinLines(const QStringList& lines); // every line followed by CR LF

inline constexpr qint64 kTextFileSizeLimit = 1024 * 1024;

// nullopt when the file cannot be opened or holds more than `limit` bytes.
std::optional<QByteArray> readTextBytes(const QString& path, qint64 limit = kTextFileSizeLimit);
std::optional<QString> readTextFile(const QString& path, qint64 limit = kTextFileSizeLimit);
std::optional<QStringList> readTextLines(const QString& path, qint64 limit = kTextFileSizeLimit);
bool isTooLargeToRead(const QString& path); // an existing file of more than kTextFileSizeLimit bytes

// Writes beside the target and renames over it, so the old file is never half written.
bool writeTextFileAtomically(const QString& path, const QString& text);
bool writeLinesAtomically(const QString& path, const QStringList& lines);

// Opens for appending (creating the file), writes one line with CR LF, closes.
bool appendTextLine(const QString& path, const QString& line);
