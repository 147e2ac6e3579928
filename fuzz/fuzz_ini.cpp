// The INI reader and writer behind OrvelCfg.ini, Config.cfg and Config.txt, on any file text.
// Input: the file's bytes, then entries "section \x1E key \x1E value", each ended by \x1F.
// Checked: a written value reads back (without surrounding blanks), every other line of the file
// stays as it was and in its order, and writing the same values again leaves the bytes alone.
#include "FuzzSupport.h"

#include "app/Ini.h"
#include "app/TextFile.h"

#include <QList>
#include <algorithm>

namespace {

bool sameName(const QString& a, const QString& b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; }

QString withoutLineBreaks(QString text) { return text.remove('\r').remove('\n'); }

// The entries a caller can write: names and values on one line; a key that the reader takes for
// an entry key (not blank, no '=', not starting a section or a comment).
QList<IniEntry> entriesFrom(FuzzInput& input)
{
    QList<IniEntry> entries;
    while (!input.atEnd() && entries.size() < 8) {
        const QStringList parts = input.textUntil('\x1F').split('\x1E');
        IniEntry entry{withoutLineBreaks(parts.value(0)), withoutLineBreaks(parts.value(1)).remove('='),
                       withoutLineBreaks(parts.value(2))};
        const QString key = entry.key.trimmed();
        if (key.isEmpty() || key.startsWith('[') || key.startsWith(';') || key.startsWith('#'))
            continue;
        entries.append(entry);
    }
    return entries;
}

// The last value written under the entry's names.
QString expectedValue(const QList<IniEntry>& entries, const IniEntry& entry)
{
    QString value;
    for (const IniEntry& e : entries)
        if (sameName(e.section, entry.section) && sameName(e.key, entry.key))
            value = e.value;
    return value.trimmed();
}

// The lines a write must not touch: all but section heads and entries of the written names.
QStringList untouchedLines(const QStringList& lines, const QList<IniEntry>& entries)
{
    QStringList kept;
    for (const QString& line : lines) {
        const QString t = line.trimmed();
        const bool written = std::any_of(entries.begin(), entries.end(), [&](const IniEntry& e) {
            if (t.startsWith('[') && t.endsWith(']') && t.size() >= 2)
                return sameName(t.mid(1, t.size() - 2), e.section);
            return !t.startsWith(';') && !t.startsWith('#') && t.indexOf('=') > 0
                && sameName(t.left(t.indexOf('=')), e.key);
        });
        if (!written)
            kept << line;
    }
    return kept;
}

QStringList linesOf(const QString& file)
{
    const auto ini = IniText::read(file);
    check(ini.has_value(), "the file reads");
    return ini->lines();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    prepareFuzzProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput input(data, size);
    const QByteArray original = input.bytesUntil('\x1F');
    const QList<IniEntry> entries = entriesFrom(input);

    const ScratchFolder scratch;
    const QString file = scratch.file("Config.cfg");
    check(writeBytes(file, original), "the file is written");
    const QStringList before = linesOf(file);

    check(WriteIniValues(file, entries), "the write succeeds");
    const QStringList after = linesOf(file);
    const IniText written(after);
    for (const IniEntry& entry : entries) {
        const QString expected = expectedValue(entries, entry);
        check(written.value(entry.section, entry.key) == expected, "a written value reads back");
        check(readIniValue(file, entry.section, entry.key, "\x01") == (expected.isEmpty() ? "\x01" : expected),
              "readIniValue gives the written value or the default");
    }
    check(untouchedLines(after, entries) == untouchedLines(before, entries), "other lines stay as they were");
    check(after.size() <= before.size() + 2 * entries.size(), "at most a section head and an entry per value");

    const QByteArray bytes = readBytes(file);
    check(WriteIniValues(file, entries) && readBytes(file) == bytes, "writing the same values again changes no byte");
    check(WriteIniValues(file, {}) && readBytes(file) == bytes, "a rewrite without changes changes no byte");
    check(decodeText(encodeText(joinLines(after))) == joinLines(after), "the text reads back as written");
    return 0;
}
