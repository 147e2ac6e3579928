// Reading a card back into a new project folder, from a card built out of the input: files with
// any names and contents, a config.cfg, a Config.txt, inputcfg.mdb and playlist.mdb that are
// project databases with rows from the input, databases of another shape or not databases at all,
// a subfolder and a link leading out of the card. A projects folder and a folder outside both sit
// beside the card.
// Input: two bytes of choices, config.cfg's bytes \x1F, the name asked for \x1F, then files
// "name \x1E content \x1F" and database rows "file name \x1E alias \x1F" (their counts in the choices).
// Checked: nothing outside the new project folder changes, whatever the outcome; a refused card
// or name leaves the projects folder as it was; success means every file of the card's root is in
// the new folder (under its card name or its own) and the folder is a project.
#include "FuzzSupport.h"

#include "project/FileNames.h"
#include "project/ProjectFolder.h"
#include "project/ProjectLoading.h"
#include "project/ProjectLock.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

struct Choices {
    int files = 0;
    int rows = 0;
    bool projectFile = false;
    bool deviceFile = false;
    bool nameGiven = false;
    bool nameInUse = false;
    bool extras = false;    // a subfolder and links in the card
    int inputDatabase = 0;  // 0 none, 1 project database, 2 another shape, 3 not a database
    int playlistDatabase = 0;
};

Choices choicesFrom(FuzzInput& input)
{
    const int a = input.byte();
    const int b = input.byte();
    return {a % 9, a / 9 % 9, bool(b & 1), bool(b & 2), bool(b & 4), bool(b & 8), bool(b & 16), b >> 5 & 3,
            (b >> 7) * 1 + (a >= 243 ? 2 : 0)};
}

fs::path pathOf(const QString& path) { return QFile::encodeName(path).toStdString(); }

// A file name the file system takes, from any bytes: no separator, no NUL, not too long.
std::string fileNameFrom(QByteArray bytes)
{
    bytes.replace('/', '_').replace('\0', '_');
    return bytes.left(200).toStdString();
}

void writeRaw(const fs::path& path, const QByteArray& bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.constData(), bytes.size());
}

void writeDatabase(const QString& path, int kind, const QList<ListRow>& rows, const QByteArray& noise)
{
    if (kind == 1) {
        check(makeProjectDatabase(path, rows), "a project database");
    } else if (kind == 2) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "fuzz-other");
            db.setDatabaseName(path);
            check(db.open(), "an SQLite file");
            QSqlQuery(db).exec("CREATE TABLE [List] ([Pos] TEXT, [Other] BLOB)");
            QSqlQuery insert(db);
            insert.prepare("INSERT INTO [List] VALUES (?, ?)");
            insert.addBindValue(noise);
            insert.addBindValue(noise);
            insert.exec();
            db.close();
        }
        QSqlDatabase::removeDatabase("fuzz-other");
    } else if (kind == 3) {
        writeBytes(path, noise);
    }
}

void makeCard(FuzzInput& input, const Choices& choices, const QByteArray& projectFile, const QString& card,
              const QString& outside)
{
    if (choices.projectFile)
        writeBytes(card + "/config.cfg", projectFile);
    if (choices.deviceFile)
        writeBytes(card + "/Config.txt", sourceFile("resources/Defaults/1Config.txt"));
    for (int i = 0; i < choices.files; ++i) {
        const QList<QByteArray> parts = input.bytesUntil('\x1F').split('\x1E');
        const std::string name = fileNameFrom(parts.value(0));
        if (!name.empty() && name != "." && name != "..")
            writeRaw(pathOf(card) / name, parts.value(1));
    }
    QList<ListRow> rows;
    for (int i = 0; i < choices.rows; ++i) {
        const QStringList parts = input.textUntil('\x1F').split('\x1E');
        rows.append({1, i + 1, parts.value(0), "C:\\Music\\", parts.value(1)});
    }
    const QByteArray noise = input.rest();
    writeDatabase(card + "/" + kInputDatabase, choices.inputDatabase, rows, noise);
    writeDatabase(card + "/" + kPlaylistDatabase, choices.playlistDatabase, rows, noise);
    if (choices.extras) {
        QDir(card).mkpath("sub");
        writeBytes(card + "/sub/inner.mp3", "inner");
        writeBytes(outside + "/secret.mp3", "secret");
        QFile::link(outside + "/secret.mp3", card + "/P01-001.mp3");
        QFile::link(outside, card + "/outside");
        writeBytes(card + "/" + kProjectLockFile, "lock");
    }
}

// The bytes of each regular file directly in `folder`, sorted; nullopt when it holds anything else.
std::optional<QStringList> rootContents(const QString& folder, bool skipLock)
{
    QStringList contents;
    std::error_code error;
    for (fs::directory_iterator it(pathOf(folder), error), end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        const bool regular = fs::is_regular_file(it->symlink_status(typeError));
        if (skipLock && it->path().filename() == kProjectLockFile)
            continue;
        if (!regular) {
            if (skipLock)
                continue; // the card's folders and links stay on the card
            return std::nullopt;
        }
        std::ifstream file(it->path(), std::ios::binary);
        contents << QString::fromLatin1(QByteArray::fromStdString(
                        std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>())).toHex());
    }
    contents.sort();
    return contents;
}

// The snapshot without the new project folder and what is in it.
QStringList outsideOf(const QStringList& entries, const QString& relativeFolder)
{
    if (relativeFolder.isEmpty())
        return entries;
    const QString folder = QString::fromLatin1(QFile::encodeName(relativeFolder).toHex());
    const QString inside = QString::fromLatin1(QFile::encodeName(relativeFolder + "/").toHex());
    QStringList kept;
    for (const QString& entry : entries)
        if (entry != folder + "/" && !entry.startsWith(inside))
            kept << entry;
    return kept;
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
    const Choices choices = choicesFrom(input);
    const ScratchFolder scratch;
    const QString card = scratch.file("card");
    const QString projects = scratch.file("projects");
    const QString outside = scratch.file("outside");
    for (const QString& folder : {card, projects, outside})
        QDir().mkpath(folder);
    writeBytes(outside + "/keep.txt", "keep");
    const QByteArray projectFile = input.bytesUntil('\x1F');
    const QString nameText = input.textUntil('\x1F');
    const QString givenName = choices.nameGiven ? nameText : QString();
    makeCard(input, choices, projectFile, card, outside);
    const QString cardName = readCardProjectName(card).name;
    const QString takenName = givenName.isEmpty() ? cardName : givenName;
    if (choices.nameInUse && isUsableName(takenName)) {
        QDir(projects).mkpath(takenName.toUpper());
        writeBytes(projects + "/" + takenName.toUpper() + "/Config.cfg", "[CONFIG]\r\nProjectName=old\r\n");
    }
    const QStringList before = snapshot(scratch.path());
    const std::optional<QStringList> cardFiles = rootContents(card, true);

    const CardReadBack result = readCardBack(card, projects, givenName, quietHost());

    using S = CardReadBack::Status;
    const bool folderKept = result.status == S::Done || result.status == S::Cancelled
        || result.status == S::NotAProject || result.status == S::DatabaseNotUsable;
    if (folderKept) {
        check(isUsableName(result.name) && result.folder == projects + "/" + result.name,
              "the new folder is the name's folder in the projects folder");
        check(!before.contains(QString::fromLatin1(QFile::encodeName("projects/" + result.name).toHex()) + "/"),
              "the new folder did not exist");
    }
    const QStringList after = snapshot(scratch.path());
    check(outsideOf(after, folderKept ? "projects/" + result.name : QString())
              == outsideOf(before, folderKept ? "projects/" + result.name : QString()),
          "nothing outside the new project folder changes");
    if (!folderKept)
        check(after == before, "a refused card or name leaves everything as it was");
    if (result.succeeded()) {
        check(cardFiles.has_value() && rootContents(result.folder, false) == cardFiles,
              "success: every file of the card's root is in the new folder");
        ProjectRecord opened;
        check(openProjectFolder(result.folder, opened) == ProjectCheck::Opened, "success: the folder is a project");
    }
    return 0;
}
