/*
 * Builds on ScheduleFixture. SetUp swaps the preview channel factory for one that makes logging
 * FakeChannels, and shows a plain widget named frmPlayerConfig to open the editor from. TearDown
 * closes every window and restores the default factory. open() selects a project type and mode,
 * then opens frmPalinsesto from that widget. The helpers find its widgets by object name and read
 * the working database's rows as strings, so tests can compare both what the window offers and
 * what it stored.
 */
#pragma once
// The schedule editor opened from a stand-in for the player configuration editor, with previews
// recorded instead of played, scripted dialogs, and helpers that act on its widgets by name.

#include "ScheduleFixture.h"
#include "support/ui/Windows.h"
#include "app/ui/Widgets.h"
#include "media/ui/Mp3FolderBrowser.h"
#include "media/ui/PreviewChannel.h"
#include "schedule/ui/frmPalinsesto.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

// Records each play as "<objectName> play <path>" and each stop as "<objectName> stop", instead of
// playing anything; log must be set before either is called.
class FakeChannel : public PreviewChannel {
public:
    using PreviewChannel::PreviewChannel;
    void Play(const QString& path) override { log->append(objectName() + " play " + path); }
    void Stop() override { log->append(objectName() + " stop"); }
    QStringList* log = nullptr;
};

class PalinsestoTest : public ScheduleFixture {
protected:
    void SetUp() override
    {
        ScheduleFixture::SetUp();
        // The factory captures this fixture, and TearDown resets it so that later tests do not
        // reach a fixture that is gone.
        setPreviewChannelFactory([this](QObject* parent) {
            auto* channel = new FakeChannel(parent);
            channel->log = &previews;
            return channel;
        });
        hub = new QWidget;
        // The editor is opened from a window bearing this object name.
        hub->setObjectName("frmPlayerConfig");
        hub->show();
    }
    void TearDown() override
    {
        closeAllWindows();
        setPreviewChannelFactory({});
    }

    frmPalinsesto* open(int type = 3, int mode = 2)
    {
        // The defaults give type 3 and mode 2 when a test names neither.
        useProject(type, mode);
        editor = openScheduleEditor(hub);
        return editor;
    }
    // The editor as the user has it: shown, active, its first day loaded.
    frmPalinsesto* openActive(int type = 3, int mode = 2)
    {
        open(type, mode);
        QApplication::setActiveWindow(editor);
        // The test fails if the editor never becomes the active window.
        EXPECT_TRUE(QTest::qWaitForWindowActive(editor));
        return editor;
    }

    template <class W = QWidget> W* child(const QString& name)
    {
        W* widget = editor->findChild<W*>(name);
        // A missing widget fails the test with its object name.
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    void click(const QString& name) { child<QToolButton>(name)->click(); }
    // Place buttons are named "<name>_<place>", with places counted from 0 up to kSpotPlaces - 1.
    QToolButton* placeButton(const QString& name, int place) { return child<QToolButton>(name + "_" + QString::number(place)); }
    QToolButton* arrow(int place, const char* which)
    {
        // Each place's up and down arrows are named children of its UpDownFile_<place> widget.
        return child<QWidget>("UpDownFile_" + QString::number(place))->findChild<QToolButton*>(which);
    }
    QString text(const QString& name) { return child<QLabel>(name)->text(); }

    // Each segment becomes one string of its NScheduler and StartTime fields, in ID order.
    QStringList segments() { return rowsOf(workingDb(), "SELECT * FROM [HEAD] ORDER BY [ID]", "NScheduler,StartTime"); }
    QStringList spots(const QString& fields = "Pos,FileName")
    {
        // Spots are listed by segment and then by place, with the chosen fields only.
        return rowsOf(workingDb(), "SELECT * FROM [List] ORDER BY [IDSched],[Pos]", fields);
    }

    // Picks a file of the MP3 list and lets the panel analyse it.
    void pick(const QString& name)
    {
        // A 1 ms interval makes the analysis start at once, and the wait below ends when the timer
        // has stopped, meaning the panel has finished with the file.
        child<QTimer>("tmrInfoMp3")->setInterval(1);
        auto* list = child<QListWidget>("filMp3");
        list->clearSelection();
        const auto found = list->findItems(name, Qt::MatchExactly);
        // The name must match exactly one item of the list.
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        list->setCurrentItem(found.first());
        QTRY_VERIFY(!child<QTimer>("tmrInfoMp3")->isActive());
    }
    void addSpot(int place, const QString& name)
    {
        pick(name);
        // The file must be picked and analysed before the place's add button is clicked.
        placeButton("picAggiungiSpot", place)->click();
    }

    // What the place buttons offer: per place "a" add, "r" remove, "p" play, "s" stop, "u" up,
    // "d" down, "-" nothing.
    QStringList offered()
    {
        QStringList places;
        // For example, a place with only its remove and play buttons shown gives "rp".
        for (int i = 0; i < kSpotPlaces; ++i) {
            QString p;
            if (!placeButton("picAggiungiSpot", i)->isHidden())
                p += "a";
            if (!placeButton("picRimuoviSpot", i)->isHidden())
                p += "r";
            if (!placeButton("picPlay", i)->isHidden())
                p += "p";
            if (!placeButton("picStop", i)->isHidden())
                p += "s";
            // The arrows count only while their container is shown, whatever their own state.
            const bool arrows = !child<QWidget>("UpDownFile_" + QString::number(i))->isHidden();
            if (arrows && !arrow(i, "up")->isHidden())
                p += "u";
            if (arrows && !arrow(i, "down")->isHidden())
                p += "d";
            places << (p.isEmpty() ? "-" : p);
        }
        return places;
    }

    void typeTime(const QString& box, const QString& typed)
    {
        auto* edit = child<QLineEdit>(box);
        edit->setFocus();
        // Selecting all and pressing Delete empties the box before the new time is typed.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, typed);
        child<QTableView>("grdSegmenti")->setFocus(); // leave the box
    }

    // QPointer turns null once a window is deleted, for instance by closeAllWindows in TearDown.
    QPointer<QWidget> hub;
    QPointer<frmPalinsesto> editor;
    // Filled by every FakeChannel, in the order of the calls.
    QStringList previews;
    ScopedDialogs dialogs;
};
