#pragma once
// Projects on disk and memory cards for the loading tests: a program folder whose language file
// gives every installed code the text "T" + code, project folders made file by file, a card folder
// that the card selection finds as the only card, and the loading screen driven by its widgets.

#include "app/Helpers.h"
#include "app/TextFile.h"
#include "app/ui/frmMain.h"
#include "card/RemovableDrives.h"
#include "project/PlayerModel.h"
#include "project/ProjectFolder.h"
#include "project/ui/frmCaricaProgetto.h"
#include "ProjectFixture.h"

#include <QDialog>
#include <QFile>
#include <QTemporaryDir>

template <class W = QWidget> W* child(QWidget* window, const QString& name)
{
    W* w = window ? window->findChild<W*>(name) : nullptr;
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
}

inline void click(QWidget* window, const QString& name)
{
    if (QWidget* w = child(window, name))
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, w->height() / 2));
}

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

class LoadingTest : public ProjectTest {
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        program.installCodeNamedLanguage();
    }
    void TearDown() override { resetDriveLookupRoots(); }

    // A project folder in `folder` for the player: Config.cfg (with `name` as ProjectName), the
    // mode's template as Config.txt and the databases its type uses.
    void makeProject(const QString& folder, const QString& name, int type, int config, int mode)
    {
        QDir().mkpath(folder);
        ProjectRecord record;
        record.ProjectName = name;
        record.ProjectFolder = folder;
        record.PlayerType = type;
        record.PlayerName = playerTypeName(playerTypeOf(type));
        record.PlayerConfig = config;
        record.PlayerMode = mode;
        record.PlayerConfigDesc = playerTypeName(playerTypeOf(type)) + " test";
        ASSERT_TRUE(ProjectFiles(record.ProjectFolder).saveSettings(record));
        ASSERT_TRUE(QFile::copy(program.path("Defaults/" + PlayerModel::fromNumbers(type, config, mode).templateFileName()), folder + "/Config.txt"));
        for (const QString& database : PlayerModel::fromNumbers(type, config, mode).databases())
            ASSERT_TRUE(QFile::copy(program.path("source.mdb"), folder + "/" + database));
    }
    void makeListedProject(const QString& name, int type, int config, int mode)
    {
        makeProject(projectPath(name), name, type, config, mode);
    }

    QString cardFolder() const { return work.path() + "/card"; }
    QString cardPath() const { return cardFolder() + "/"; }
    // The card selection lists the card folder as the only card.
    void fakeCardReader()
    {
        QDir().mkpath(cardFolder());
        program.writeFile("fake/sys/block/sdz/removable", "1\n");
        QDir().mkpath(program.path("fake/sys/block/sdz/sdz1"));
        program.writeFile("fake/mounts", ("/dev/sdz1 " + cardFolder() + " vfat rw 0 0\n").toUtf8());
        setDriveLookupRoots({program.path("fake/mounts"), program.path("fake/sys/block"), {}});
    }
    // The next card selection is answered with OK on the card.
    void chooseCard(ScopedDialogs& dialogs)
    {
        dialogs->onModal([](QDialog* d) { click(d, "lblOk"); });
    }

    frmCaricaProgetto* openLoader()
    {
        auto* loader = new frmCaricaProgetto;
        loader->frmDaMostrare = ScreenRef::fresh<frmMain>();
        loader->show();
        return loader;
    }
    QStringList projectFolders() const
    {
        return QDir(AppSettings.ProjectsDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir work;
};
