#pragma once
// A project folder "Shop" in the test's program folder, a small language file with the codes the
// parameter dialogs' tests look at, scripted dialogs, and a stand-in for the player configuration
// editor that the dialogs show again when they close.

#include "app/AppState.h"
#include "support/ui/ScriptedDialogs.h"
#include "support/TestProgram.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>

class ParameterDialogTest : public ::testing::Test {
protected:
    TestProgram program;
    ScopedDialogs dialogs;
    QWidget editor;

    void SetUp() override
    {
        program.writeFile("Language/English.lan", lines({
            "[Strings]",
            "0040051=Attention",
            "0110000=RS485 setup",
            "0110004=Line speed",
            "0110010=Save it",
            "0110012=off",
            "0110013=on",
            "0110014=none",
            "0110015=even",
            "0110016=odd",
            "0110017=min",
            "0110018=delay",
            "0110019=RS232 setup",
            "0110022=Check the RS-485 wiring",
            "0110024=in0",
            "0110029=in5",
            "0110031=out0",
            "0110032=out1",
            "0110033=Use the RS-485 line",
            "0140022=OK",
            "0170000=Fade times",
            "0170005=off",
            "0170006=Fade out",
            "0170010=sec",
            "0170011=tenths",
            "0190002=normal",
            "0190003=inverted",
            "0190004=Bridge mode (translated)",
            "0190012=IR sensor",
            "0190015=no delay",
            "0190024=one minute",
            "0190027=four minutes",
            "0190041=once",
            "0190090=fifty times",
            "0190093=Monitor mode",
            "9500010=spot",
            "9500011=line in",
            "9500012=line in 2",
            "9500013=time axis",
            "[HelpFiles]",
            "001=Guide.html",
        }));
        AppSettings.LanguageFilePath = program.path("Language/English.lan");
        QDir().mkpath(program.path("Projects/Shop"));
        Project.ProjectFolder = program.path("Projects/Shop");
        Project.ProjectName = "Shop";
    }

    static QByteArray lines(const QStringList& list) { return (list.join("\r\n") + "\r\n").toUtf8(); }

    void writeProjectFile(const QString& name, const QStringList& content)
    {
        program.writeFile("Projects/Shop/" + name, lines(content));
    }
    QByteArray projectFile(const QString& name) const
    {
        QFile file(program.path("Projects/Shop/" + name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    bool projectFileExists(const QString& name) const { return QFile::exists(program.path("Projects/Shop/" + name)); }

    template <class T = QWidget> static T* child(QWidget* dialog, const QString& name)
    {
        T* found = dialog->findChild<T*>(name);
        EXPECT_TRUE(found) << name.toStdString();
        return found;
    }
    static void click(QWidget* dialog, const QString& name)
    {
        QWidget* w = child(dialog, name);
        if (!w)
            return;
        // A check box answers to clicks on its box and caption only, which sit at its left.
        const bool checkBox = qobject_cast<QCheckBox*>(w);
        QTest::mouseClick(w, Qt::LeftButton, {}, checkBox ? QPoint(8, w->height() / 2) : w->rect().center());
    }
    // Every way to leave a parameter dialog without saving: its Cancel picture and caption, the close
    // box and Escape.
    static QList<std::function<void(QDialog*)>> waysToCancel()
    {
        return {
            [](QDialog* d) { click(d, "picCancel"); },
            [](QDialog* d) { click(d, "lblCanc"); },
            [](QDialog* d) { d->close(); },
            [](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); },
        };
    }
    static bool shown(QWidget* dialog, const QString& name)
    {
        QWidget* w = child(dialog, name);
        return w && w->isVisibleTo(dialog);
    }
};
