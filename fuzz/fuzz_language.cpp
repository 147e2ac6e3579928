// The language-file reader on any file text. Input: the bytes of a first and a second version of
// the file, separated by \x1F; the second replaces the first in the same place, as when a
// translator saves the file while the program runs. Every text of [Strings] is looked up in each.
// Checked: a text is at most 253 characters on one line, whole characters, and the same as a fresh
// parse of the file's bytes gives (so a cached parse never outlives the content it was made from).
#include "FuzzSupport.h"

#include "app/AppState.h"
#include "app/Ini.h"
#include "app/Language.h"
#include "app/TextFile.h"

namespace {

// The keys of the file's lines, as many as a look-up can be tried for, plus one from nowhere.
QStringList keysOf(const QStringList& lines)
{
    QStringList keys{"0020001"};
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf('=');
        if (eq > 0)
            keys << line.left(eq);
        if (keys.size() >= 16)
            break;
    }
    return keys;
}

void checkLookUps(const QString& file, const QByteArray& bytes)
{
    const IniText fresh = IniText::fromText(decodeText(bytes));
    for (const QString& key : keysOf(fresh.lines())) {
        const QString text = ReadLanguageValue(file, "Strings", key, "");
        check(text.size() <= kLanguageValueLimit, "at most 253 characters");
        check(!text.contains('\r') && !text.contains('\n'), "one line");
        check(text.isEmpty() || !text.back().isHighSurrogate(), "no character cut in half");
        check(text == fresh.value("Strings", key).value_or(QString()).left(text.size()), "the file's text");
        const QString whole = fresh.value("Strings", key).value_or(QString());
        check(text.size() == std::min<qsizetype>(whole.size(), kLanguageValueLimit)
                  || (text.size() == kLanguageValueLimit - 1 && whole.at(text.size()).isHighSurrogate()),
              "cut only where the limit is");
        check(GetString(key) == text, "GetString reads the active file the same way");
    }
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
    const QByteArray first = input.bytesUntil('\x1F');
    const QByteArray second = input.rest();

    const ScratchFolder scratch;
    const QString file = scratch.file("English.lan");
    AppSettings.LanguageFilePath = file;
    check(writeBytes(file, first), "the file is written");
    checkLookUps(file, first);
    check(writeBytes(file, second), "the file is written");
    checkLookUps(file, second);
    AppSettings.LanguageFilePath.clear();
    return 0;
}
