/*
 * Wraps one DbConnection and one RowSet on table [List], on either inputcfg.mdb itself or its
 * working copy. Every open() starts with discard(), so an earlier working copy is deleted and
 * m_working is cleared before anything is read. A failure found before any statement ran is held
 * in m_ownError; otherwise the connection's last error is reported. Row operations move the shared
 * row set's cursor, so its position is not kept between calls.
 */
#include "device/InputAssociations.h"

#include "app/Helpers.h"
#include "app/WorkingCopy.h"
#include "device/PlayerConfigLayout.h"
#include "project/ProjectFolder.h"

#include <QSqlError>

bool InputAssociation::hasPlainNames() const { return isPlainFileName(fileName) && isPlainFileName(alias); }

QString InputAssociation::describe() const
{
    // A row with an empty Alias is named by the card name of its Pos.
    const QString name = alias.isEmpty() ? inputCardName(pos) : alias;
    return name + " (" + fileName + ")";
}

InputAssociations::InputAssociations() : m_db(QStringLiteral("inputs")) {}

InputAssociations::~InputAssociations() { discard(); }

namespace {

constexpr const char* kWorkingInputDatabase = "tmpInputcfg.mdb";

} // namespace

bool InputAssociations::open(const QString& projectFolder)
{
    // Because m_working is cleared here, commit() refuses until openWorkingCopy sets it again.
    discard();
    m_ownError.clear();
    const ProjectFiles files(projectFolder);
    if (!files.holds(kInputDatabase))
        return fail(QObject::tr("%1 is missing from the project folder").arg(kInputDatabase));
    // m_saved is set before the connection opens, so savedFile() names the file even when opening
    // fails.
    m_saved = files.inputDatabase();
    return m_db.open(m_saved) && openRows();
}

bool InputAssociations::openWorkingCopy(const QString& projectFolder)
{
    if (!open(projectFolder))
        return false;
    // The saved database was opened only to prove it is readable; close() ends that connection
    // without touching the working-copy path that WorkingCopy is about to use.
    close();
    m_working = AddBackslash(projectFolder) + kWorkingInputDatabase;
    if (!WorkingCopy(m_db, m_saved, m_working).open())
        return m_db.lastError().isValid() ? false
                                          : fail(QObject::tr("the working copy %1 cannot be made").arg(m_working));
    return openRows();
}

bool InputAssociations::openRows() { return m_rows.open(m_db, kSelect); }

bool InputAssociations::reopen()
{
    if (!m_db.isOpen())
        return fail(QObject::tr("the input associations database is not open"));
    m_rows.close();
    return openRows();
}

QString InputAssociations::commit()
{
    if (m_working.isEmpty())
        return QObject::tr("no working copy of the input associations is open");
    m_rows.close();
    WorkingCopy copy(m_db, m_saved, m_working);
    const QString failure = copy.commit();
    // A commit failure takes precedence. When the commit succeeded but reopening failed, the
    // connection's error text is returned, so a non-empty text can come back even though
    // inputcfg.mdb was replaced.
    if (!copy.reopen() || !openRows())
        return failure.isEmpty() ? lastErrorText() : failure;
    return failure;
}

void InputAssociations::discard()
{
    m_rows.close();
    // With inputcfg.mdb itself open there is no copy to delete; the connection is only closed.
    if (!m_working.isEmpty())
        WorkingCopy(m_db, m_saved, m_working).discard();
    m_db.close();
    m_working.clear();
}

void InputAssociations::close()
{
    m_rows.close();
    m_db.close();
}

bool InputAssociations::fail(const QString& text)
{
    // Setting the own error makes lastErrorNumber return 0 and lastErrorText return this text.
    m_ownError = text;
    return false;
}

InputAssociation InputAssociations::current() const
{
    InputAssociation row;
    row.pos = m_rows.value("Pos").toInt();
    row.fileName = m_rows.value("FileName").toString();
    row.filePath = m_rows.value("FilePath").toString();
    row.alias = m_rows.value("Alias").toString();
    return row;
}

std::optional<InputAssociation> InputAssociations::find(int combination)
{
    if (!isOpen())
        return std::nullopt;
    // Starting from the first row lets the search find the row even when an earlier call left the
    // cursor at the end.
    m_rows.moveFirst();
    if (!m_rows.find("Pos=" + QString::number(combination)))
        return std::nullopt;
    return current();
}

bool InputAssociations::store(int combination, const QString& fileName, const QString& folder)
{
    m_ownError.clear();
    if (!isOpen())
        return fail(QObject::tr("the input associations database is not open"));
    // The editor keeps one row per combination: a found row is reused, else one is appended.
    if (!find(combination) && !m_rows.addNew())
        return false;
    const bool set = m_rows.setValue("FileName", fileName) && m_rows.setValue("FilePath", folder)
        && m_rows.setValue("Pos", combination) && m_rows.setValue("Alias", inputCardName(combination))
        && m_rows.setValue("NPlaylist", 1);
    if (!set || !m_rows.store())
        return false;
    m_rows.requery();
    // After the re-read, the cursor stands on the last row in Pos order, which is not necessarily
    // the row just stored.
    m_rows.moveLast();
    return true;
}

bool InputAssociations::remove(int combination)
{
    m_ownError.clear();
    if (!isOpen())
        return fail(QObject::tr("the input associations database is not open"));
    // A combination with no row counts as removed.
    if (!find(combination))
        return true;
    return m_rows.deleteCurrent();
}

QList<InputAssociation> InputAssociations::rows()
{
    QList<InputAssociation> result;
    if (!isOpen())
        return result;
    // The loop leaves the row set at its end.
    for (m_rows.moveFirst(); !m_rows.isEof(); m_rows.moveNext())
        result.append(current());
    return result;
}

int InputAssociations::lastErrorNumber() const
{
    if (!m_ownError.isEmpty())
        return 0;
    return m_db.lastError().nativeErrorCode().toInt();
}

QString InputAssociations::lastErrorText() const
{
    if (!m_ownError.isEmpty())
        return m_ownError;
    return m_db.lastError().text();
}
