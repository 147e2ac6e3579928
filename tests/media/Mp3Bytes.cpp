/*
 * Gives ScratchFolder its writer and maps a fixture name to the committed MP3 folder in the source
 * tree.
 */
#include "Mp3Bytes.h"

#include "support/TestProgram.h"

#include <QFile>

QString ScratchFolder::write(const QString& name, const QByteArray& bytes)
{
    QFile file(path(name));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    return path(name);
}

QString fixturePath(const QString& name) { return sourceFolder() + "/tests/fixtures/mp3/" + name; }
