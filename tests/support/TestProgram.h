#pragma once
// Gives a test its own program folder, fresh shared state, and records the program's ends and
// every file or folder it asks the desktop to open.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class TestProgram {
public:
    TestProgram();
    ~TestProgram();
    TestProgram(const TestProgram&) = delete;
    TestProgram& operator=(const TestProgram&) = delete;

    QString folder() const;                       // the program folder, no trailing separator
    QString path(const QString& relative) const;  // folder() + "/" + relative
    QString settingsFile() const { return path("OrvelCfg.ini"); }

    // Copies a file or folder of the built program folder (resources) into this program folder.
    void installResource(const QString& relative);
    // Writes raw bytes to a file under the program folder, making its folder.
    void writeFile(const QString& relative, const QByteArray& bytes);
    // A settings file holding `lines` joined by CR LF.
    void writeSettings(const QStringList& lines);
    QString readFile(const QString& relative) const;

    // Installs Language/Test.lan holding every code of the installed English.lan with the text
    // codeText(code), and a help document "Guide.htm", and makes it the active language file.
    void installCodeNamedLanguage();

    int programEnds() const { return m_programEnds; }
    const QStringList& opened() const { return m_opened; }
    void recordOpened(const QString& path) { m_opened << path; }

    // What the screens' test programs add to every test program's start and end (closing windows,
    // recording what the desktop is asked to open); nothing in the logic's test programs.
    struct Hooks {
        void (*begin)(TestProgram&) = nullptr;
        void (*end)() = nullptr;
    };
    static Hooks& hooks();

private:
    QTemporaryDir m_dir;
    int m_programEnds = 0;
    QStringList m_opened;
};

QString builtProgramFolder();
// The text installCodeNamedLanguage() gives a code: "T" + code.
inline QString T(const QString& code) { return "T" + code; }
QString sourceFolder();
