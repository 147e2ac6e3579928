// Where windows open, the size they keep, and what the settings file remembers of them.

#include "app/AppState.h"
#include "app/Ini.h"
#include "app/ProgramFolder.h"
#include "app/ui/WindowPlacement.h"
#include "app/ui/frmMain.h"
#include "app/ui/frmSiNo.h"
#include "support/TestProgram.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

class WindowPlacementTest : public ::testing::Test {
protected:
    TestProgram program;
    WindowPlacement placement;

    // Without a [Windows] section, no window has a remembered place.
    void SetUp() override
    {
        program.writeFile("Language/English.lan", "[Strings]\r\n");
        AppSettings.LanguageFilePath = program.path("Language/English.lan");
        program.writeSettings({"[Config]"});
    }
    // The primary screen's area minus the parts reserved by the desktop.
    static QRect screenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }
    static void settleLayouts()
    {
        // Posted layout requests are sent first, so layouts have settled before sizes are read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
};

// How far apart the centres of two rectangles are, in pixels along the longer axis.
qreal centresApart(const QRect& a, const QRect& b)
{
    // Distance along the longer axis. For example, centres at (100, 50) and (101, 48) are 2 apart.
    const QPointF distance = QRectF(a).center() - QRectF(b).center();
    return std::max(std::abs(distance.x()), std::abs(distance.y()));
}

TEST_F(WindowPlacementTest, AWindowOpensCentredOnItsParentElseOnTheScreen)
{
    auto* menu = new frmMain;
    menu->show();
    // A tolerance of one pixel allows for rounding when a size is odd.
    EXPECT_LE(centresApart(menu->geometry(), screenArea()), 1);

    QWidget owner;
    owner.setGeometry(screenArea().left() + 150, screenArea().top() + 100, 600, 400);
    owner.show();
    frmSiNo dialog(&owner);
    dialog.setNota("A question");
    dialog.show();
    EXPECT_LE(centresApart(dialog.geometry(), owner.geometry()), 1);
}

TEST_F(WindowPlacementTest, AWindowOpensWhereItWasLastHiddenAtItsSize)
{
    const QRect remembered(screenArea().left() + 30, screenArea().top() + 40, 700, 520);
    // Stored as "x,y,width,height" under [Windows] with the class name as the key.
    WriteIni(settingsFilePath(), "Windows", "frmMain",
             QString("%1,%2,%3,%4").arg(remembered.x()).arg(remembered.y()).arg(700).arg(520));
    auto* first = new frmMain;
    first->show();
    EXPECT_EQ(first->geometry(), remembered);

    const QRect moved(screenArea().left() + 50, screenArea().top() + 20, 720, 540);
    first->setGeometry(moved);
    first->close();
    // Closing writes the new place, and the count of 1 shows the key was replaced, not added
    // again.
    EXPECT_EQ(program.readFile("OrvelCfg.ini").count("frmMain="), 1);
    auto* second = new frmMain;
    second->show();
    EXPECT_EQ(second->geometry(), moved);
}

TEST_F(WindowPlacementTest, ARememberedPlaceOffEveryScreenIsNotUsed)
{
    // A place far off every screen is ignored, and the window's centre must land on the screen.
    WriteIni(settingsFilePath(), "Windows", "frmMain", "-5000,-5000,700,520");
    auto* screen = new frmMain;
    screen->show();
    EXPECT_TRUE(screenArea().contains(screen->geometry().center()));
}

TEST_F(WindowPlacementTest, AShownWindowDoesNotGrowWhenItsContentDoes)
{
    auto* menu = new frmMain;
    menu->show();
    settleLayouts();
    const QSize menuSize = menu->size();
    // Content that grows after showing must not resize the window, for both the menu and the
    // dialog.
    menu->findChild<QLabel*>("lblNuovoProgetto")->setText(QString(120, 'x'));
    settleLayouts();
    EXPECT_EQ(menu->size(), menuSize);

    frmSiNo dialog; // its layout fits the dialog to its message before it shows
    dialog.setNota("Short");
    dialog.show();
    settleLayouts();
    const QSize dialogSize = dialog.size();
    dialog.setNota(QString(400, 'x'));
    settleLayouts();
    EXPECT_EQ(dialog.size(), dialogSize);
}

} // namespace
