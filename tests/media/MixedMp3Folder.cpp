/*
 * Builds `count` test files from the committed MP3 fixtures by fixed rules, so the same count and
 * fixtures always give the same bytes and names. The fixtures are read once, sorted by name. File
 * i takes fixture i mod N and variant (i div N) mod 8, and nameFor gives it a numbered, decorated
 * name.
 */
#include "MixedMp3Folder.h"

#include <QDir>
#include <QFile>

namespace {

// A few names carry what a JSON writer must escape or pass through: a quote, a backslash,
// blanks, letters outside ASCII.
QString nameFor(int i, const QString& variant, const QString& kind)
{
    // The decoration cycles with i mod 6. For example, with variant "copy" and fixture "a.mp3", i
    // = 4 gives "0004-Città-copy-a.mp3".
    static const char* const kDecorations[] = {"-", " (copy) ", "-\"quoted\"-", "-back\\slash-", "-Città-", "-Größe-"};
    const int decorations = int(std::size(kDecorations));
    return QString("%1%2%3-%4").arg(i, 4, 10, QChar('0')).arg(QString::fromUtf8(kDecorations[i % decorations])).arg(variant, kind);
}

QByteArray textBytes(int i) { return QByteArray("not an MP3 file\n").repeated(1 + i % 50); }

} // namespace

QStringList makeMixedMp3Folder(const QString& folder, int count)
{
    const QDir fixtures(QStringLiteral(ORVEL_SOURCE_DIR) + "/tests/fixtures/mp3");
    const QStringList kinds = fixtures.entryList({"*.mp3"}, QDir::Files, QDir::Name);
    QList<QByteArray> originals;
    for (const QString& kind : kinds) {
        QFile file(fixtures.filePath(kind));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        originals << file.readAll();
    }
    if (originals.isEmpty())
        return {};

    constexpr int kVariants = 8;
    QStringList names;
    for (int i = 0; i < count; ++i) {
        const int k = i % int(originals.size());
        const QByteArray& original = originals[k];
        // With 12 fixtures, i = 13 takes fixture 1 and variant 1, padded with 13 × 7 mod 600 = 91
        // zero bytes.
        const int variant = i / int(originals.size()) % kVariants;
        QByteArray bytes;
        qint64 sparseLength = 0;
        QString label;
        switch (variant) {
        case 0: label = "copy"; bytes = original; break;
        case 1: label = "shifted"; bytes = QByteArray(i * 7 % 600, '\0') + original; break;
        case 2: label = "cut"; bytes = original.left(original.size() * (1 + i % 9) / 10); break;
        case 3: label = "id3v1"; bytes = original + "TAG" + QByteArray(125, char(i % 251)); break;
        // The resize after the write makes the file 1 to 5 MiB plus i bytes long, and the added
        // tail reads as zeros.
        case 4: label = "long"; bytes = original; sparseLength = (1 + i % 5) * qint64(1048576) + i; break;
        // 16,383 − i mod 4 leading zeros put the first frame at offsets 16,380 to 16,383.
        case 5: label = "edge"; bytes = QByteArray(16383 - i % 4, '\0') + original; break;
        case 6: label = "text"; bytes = textBytes(i); break;
        default: label = i % 3 == 0 ? "empty" : "tiny"; bytes = original.left(i % 3 == 0 ? 0 : 1 + i % 7); break;
        }
        const QString name = nameFor(i, label, kinds[k]);
        QFile file(QDir(folder).filePath(name));
        // Any failed open, short write or failed resize returns an empty list, and files already
        // made stay in the folder.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()
            || (sparseLength > 0 && !file.resize(sparseLength)))
            return {};
        names << name;
    }
    return names;
}
