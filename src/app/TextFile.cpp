#include "app/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F. Zero marks the five unassigned bytes,
// which are read as the C1 control of the same value, as Windows does.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

QString decodeCp1252(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 && b <= 0x9F && kCp1252High[b - 0x80] != 0)
            text.append(QChar(kCp1252High[b - 0x80]));
        else
            text.append(QChar(b));
    }
    return text;
}

std::optional<QByteArray> encodeCp1252(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF) || (u >= 0x80 && u <= 0x9F && kCp1252High[u - 0x80] == 0)) {
            bytes.append(static_cast<char>(u));
            continue;
        }
        int found = -1;
        for (int i = 0; i < 32; ++i)
            if (kCp1252High[i] == u) found = i;
        if (found < 0)
            return std::nullopt;
        bytes.append(static_cast<char>(0x80 + found));
    }
    return bytes;
}

} // namespace

QString decodeText(const QByteArray& bytes)
{
    // The decoder keeps a leading byte-order mark, so that exactly one is dropped below.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    return decodeCp1252(bytes);
}

QByteArray encodeText(const QString& text)
{
    // Windows-1252 bytes that form valid UTF-8 ("È…" is C8 85, the UTF-8 of "ȅ") would be read
    // back as UTF-8: such a text is written in UTF-8 itself.
    if (auto bytes = encodeCp1252(text); bytes && decodeText(*bytes) == text)
        return *bytes;
    // Reading drops a leading byte-order mark: a text that starts with U+FEFF keeps it behind one.
    if (text.startsWith(QChar(0xFEFF)))
        return "\xEF\xBB\xBF" + text.toUtf8();
    return text.toUtf8();
}

QStringList splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != '\r' && c != '\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == '\r' && i + 1 < text.size() && text.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

QString joinLines(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + "\r\n";
    return text;
}

std::optional<QByteArray> readTextBytes(const QString& path, qint64 limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > limit)
        return std::nullopt;
    // A device or pipe reports no size: it is read up to one byte past the limit.
    QByteArray bytes = file.read(limit + 1);
    if (bytes.size() > limit || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

bool isTooLargeToRead(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.size() > kTextFileSizeLimit;
}

std::optional<QString> readTextFile(const QString& path, qint64 limit)
{
    auto bytes = readTextBytes(path, limit);
    if (!bytes)
        return std::nullopt;
    return decodeText(*bytes);
}

std::optional<QStringList> readTextLines(const QString& path, qint64 limit)
{
    auto text = readTextFile(path, limit);
    if (!text)
        return std::nullopt;
    return splitLines(*text);
}

bool writeTextFileAtomically(const QString& path, const QString& text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(encodeText(text));
    return file.commit();
}

bool writeLinesAtomically(const QString& path, const QStringList& lines)
{
    return writeTextFileAtomically(path, joinLines(lines));
}

bool appendTextLine(const QString& path, const QString& line)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray bytes = encodeText(line + "\r\n");
    // The bytes reach the disk only on flush: a full disk fails there, not in write().
    return file.write(bytes) == bytes.size() && file.flush();
}
