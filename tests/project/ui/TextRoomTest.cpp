// Every screen, in every installed language, at the size it opens with: no caption of a label,
// button, check box, option or frame needs more room than the screen gives it.

#include "app/ui/WindowPlacement.h"
#include "app/ui/frmConfig.h"
#include "app/ui/frmMain.h"
#include "app/ui/frmProgress.h"
#include "app/ui/frmSiNo.h"
#include "card/ui/frmCopiaFile.h"
#include "card/ui/frmSelectFlash.h"
#include "device/ui/frmConfig485.h"
#include "device/ui/frmPanelExtra.h"
#include "device/ui/frmPlayerConfig.h"
#include "device/ui/frmTempiFade.h"
#include "playlist/ui/frmPlaylistEditor.h"
#include "playlist/ui/frmPlaylistName.h"
#include "project/ProjectLoading.h"
#include "project/ui/frmCaricaProgetto.h"
#include "project/ui/frmRichiestaNomeForm.h"
#include "project/ui/frmSalva.h"
#include "project/ui/frmWizard1.h"
#include "project/ui/frmWizardDin1.h"
#include "project/ui/frmWizardModes.h"
#include "schedule/ui/frmPalinsesto.h"
#include "support/ui/Windows.h"
#include "LoadingFixture.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QRegularExpression>
#include <QToolButton>
#include <functional>

namespace {

// The room a caption lacks: how much wider (or taller) than the control its text needs to be; an
// empty text when it fits.
QString lackOfRoom(const QWidget* control)
{
    const auto describe = [](int needed, int has, const char* axis) {
        return needed > has ? QString("needs %1 px %2, has %3").arg(needed).arg(axis).arg(has) : QString();
    };
    if (auto* label = qobject_cast<const QLabel*>(control)) {
        if (label->text().isEmpty() || !label->pixmap().isNull())
            return {};
        if (!label->wordWrap()) {
            const QSize needed = label->sizeHint();
            const QString wide = describe(needed.width(), label->width(), "wide");
            return wide.isEmpty() ? describe(needed.height(), label->height(), "high") : wide;
        }
        int longestWord = 0;
        for (const QString& word : label->text().split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
            longestWord = std::max(longestWord, label->fontMetrics().horizontalAdvance(word));
        const QString wide = describe(longestWord, label->contentsRect().width(), "wide for its longest word");
        return wide.isEmpty() ? describe(label->heightForWidth(label->width()), label->height(), "high") : wide;
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(control)) {
        auto* tool = qobject_cast<const QToolButton*>(control);
        if (button->text().isEmpty() || (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly))
            return {};
        return describe(button->sizeHint().width(), button->width(), "wide");
    }
    if (auto* frame = qobject_cast<const QGroupBox*>(control)) {
        if (frame->title().isEmpty())
            return {};
        return describe(frame->minimumSizeHint().width(), frame->width(), "wide");
    }
    return {};
}

QStringList clippedCaptions(QWidget* window)
{
    QStringList clipped;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (!control->isVisibleTo(window))
            continue;
        const QString lack = lackOfRoom(control);
        if (!lack.isEmpty()) {
            const QString text = control->property(qobject_cast<QGroupBox*>(control) ? "title" : "text").toString();
            clipped << QString("%1 \"%2\" %3").arg(control->objectName(), text.left(60), lack);
        }
    }
    return clipped;
}

struct Player {
    int type;
    int config;
    int mode;
};

// Every player the program knows, each with its own layout of the player configuration editor.
QList<Player> everyPlayer()
{
    QList<Player> players = {{1, 0, 0}};
    for (int config = 1; config <= 4; ++config)
        players.append({2, config, 0});
    for (int mode = 1; mode <= 9; ++mode)
        players.append({3, 0, mode});
    for (int mode : {1, 2, 4, 5, 6, 7})
        players.append({4, 0, mode});
    return players;
}

class TextRoomTest : public LoadingTest {
protected:
    void SetUp() override
    {
        LoadingTest::SetUp();
        program.installResource("Language");
        dialogs->lenient(); // the notices some screens give while they load
    }

    // Opens the project of `player` as the loading screen does.
    void openProject(const Player& p)
    {
        const QString name = QString("P%1%2%3").arg(p.type).arg(p.config).arg(p.mode);
        if (!QFileInfo::exists(projectPath(name)))
            makeListedProject(name, p.type, p.config, p.mode);
        ASSERT_EQ(openProjectFolder(projectPath(name), Project), ProjectCheck::Opened);
    }

    // Shows the screen at the size it opens with and lists its captions that lack room.
    QStringList clippedIn(const std::function<QWidget*()>& make)
    {
        QWidget* window = make();
        window->show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        QStringList clipped;
        for (const QString& caption : clippedCaptions(window))
            clipped << window->objectName() + ": " + caption;
        closeAllWindows();
        return clipped;
    }

    QStringList clippedInEveryScreen()
    {
        QStringList clipped;
        const auto check = [&](const std::function<QWidget*()>& make) { clipped << clippedIn(make); };
        check([] { return new frmMain; });
        check([] { return new frmConfig; });
        check([] { return new frmSiNo; });
        check([] {
            auto* notice = new frmSiNo;
            notice->MostraSoloOk("OK");
            return notice;
        });
        check([] { return new frmWizard1; });
        check([] { return new frmWizardDin1; });
        check([] { return new frmWizardReplay1; });
        check([] { return new frmWizardPanel1; });
        check([] { return new frmRichiestaNomeForm; });
        check([] { return new frmCaricaProgetto; });
        check([] { return new frmSalva; });
        check([] { return new frmSelectFlash; });
        check([] { return new frmProgress; });
        check([] { return new frmPlaylistName; });
        for (const Player& p : everyPlayer()) {
            openProject(p);
            const PlayerModel player = PlayerModel::of(Project);
            clipped << clippedIn([] {
                auto* editor = new frmPlayerConfig;
                editor->Funzione = 1;
                return editor;
            });
            if (player.databases().contains("playlist.mdb"))
                check([] { return new frmPlaylistEditor; });
            if (player.hasSchedule())
                check([] { return new frmPalinsesto; });
        }
        openProject({4, 0, 1});
        check([] { return new frmConfig485(false, {}); });
        check([] { return new frmPanelExtra; });
        check([] { return new frmTempiFade; });
        check([] { return new frmCopiaFile; });
        return clipped;
    }

    ScopedDialogs dialogs;
    WindowPlacement placement; // windows open and keep their size as in the program
};

// Captions that lack room today in screens whose owners are fixing them, by language and
// "screen: control". An entry that fits again fails the test too, so the list only shrinks.
const QMap<QString, QStringList> kAwaitingRoom = {
};

TEST_F(TextRoomTest, EveryCaptionHasRoomInEveryLanguage)
{
    for (const char* language : {"English.lan", "Italiano.lan"}) {
        SCOPED_TRACE(language);
        AppSettings.LanguageFilePath = program.path(QString("Language/") + language);
        QStringList lacking;  // "screen: control"
        QStringList details;
        for (const QString& clipped : clippedInEveryScreen()) {
            const QString control = clipped.section(' ', 0, 1);
            if (!lacking.contains(control)) {
                lacking << control;
                details << clipped;
            }
        }
        QStringList unexpected;
        for (qsizetype i = 0; i < lacking.size(); ++i)
            if (!kAwaitingRoom[language].contains(lacking[i]))
                unexpected << details[i];
        EXPECT_TRUE(unexpected.isEmpty()) << unexpected.join("\n").toStdString();
        for (const QString& awaited : kAwaitingRoom[language])
            EXPECT_TRUE(lacking.contains(awaited)) << awaited.toStdString() << " has room now: take it off the list";
    }
}

} // namespace
