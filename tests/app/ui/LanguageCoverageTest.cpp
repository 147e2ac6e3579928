// Every text the program asks for must be in every language file installed with it: the codes
// named in the sources, the codes built at run time, and the captions of every translated screen.

#include "app/AppState.h"
#include "app/Helpers.h"
#include "app/Ini.h"
#include "app/TextFile.h"
#include "app/ui/Widgets.h"
#include "app/ui/frmConfig.h"
#include "app/ui/frmMain.h"
#include "card/ui/frmCopiaFile.h"
#include "app/ui/frmProgress.h"
#include "card/ui/frmSelectFlash.h"
#include "device/ui/frmConfig485.h"
#include "device/ui/frmPanelExtra.h"
#include "device/ui/frmPlayerConfig.h"
#include "device/ui/frmTempiFade.h"
#include "playlist/ui/frmPlaylistEditor.h"
#include "playlist/ui/frmPlaylistName.h"
#include "project/ui/frmCaricaProgetto.h"
#include "project/ui/frmRichiestaNomeForm.h"
#include "project/ui/frmSalva.h"
#include "project/ui/frmWizard1.h"
#include "project/ui/frmWizardDin1.h"
#include "project/ui/frmWizardModes.h"
#include "schedule/ui/frmPalinsesto.h"
#include "support/ui/ScriptedDialogs.h"
#include "support/TestProgram.h"

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// formNumber is the screen's group: padded to three digits, it heads every code of that screen.
struct TranslatedScreen {
    int formNumber;
    std::function<QWidget*()> make;
};

// Add every translated screen here.
std::vector<TranslatedScreen> translatedScreens()
{
    // The numbers run 1 to 19 and each gives a distinct group; frmConfig485 is built with false
    // and an empty second argument.
    return {
        {1, [] { return new frmWizard1; }},
        {2, [] { return new frmMain; }},
        {3, [] { return new frmRichiestaNomeForm; }},
        {4, [] { return new frmPlayerConfig; }},
        {5, [] { return new frmPlaylistEditor; }},
        {6, [] { return new frmSelectFlash; }},
        {7, [] { return new frmProgress; }},
        {8, [] { return new frmCaricaProgetto; }},
        {9, [] { return new frmConfig; }},
        {10, [] { return new frmWizardDin1; }},
        {11, [] { return new frmConfig485(false, {}); }},
        {12, [] { return new frmSalva; }},
        {13, [] { return new frmWizardReplay1; }},
        {14, [] { return new frmPalinsesto; }},
        {15, [] { return new frmPlaylistName; }},
        {16, [] { return new frmWizardPanel1; }},
        {17, [] { return new frmTempiFade; }},
        {18, [] { return new frmCopiaFile; }},
        {19, [] { return new frmPanelExtra; }},
    };
}

// Codes the program builds at run time from a fixed head and a number.
QSet<QString> runTimeCodes()
{
    // These give seven-digit codes "0100001" to "0100004" and "0140001" to "0140007".
    QSet<QString> codes;
    for (int config = 1; config <= 4; ++config)
        codes << "010000" + QString::number(config);
    for (int day = 1; day <= 7; ++day)
        codes << "014000" + QString::number(day);
    return codes;
}

QSet<QString> codesNamedInSources()
{
    // Matches a double-quoted run of seven digits, or the literal "70008", with at most one space
    // before the closing quote; the capture leaves the space out.
    static const QRegularExpression literal(R"re("(\d{7}|70008) ?")re");
    QSet<QString> codes;
    // Walks every .cpp and .h file under src recursively; a file that cannot be read adds no
    // codes.
    QDirIterator it(sourceFolder() + "/src", {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString text = readTextFile(it.next()).value_or(QString());
        for (const auto& match : literal.globalMatch(text))
            codes << match.captured(1);
    }
    return codes;
}

QSet<QString> captionCodesOfScreens()
{
    QSet<QString> codes;
    for (const TranslatedScreen& screen : translatedScreens()) {
        std::unique_ptr<QWidget> form(screen.make());
        // Worked example: form 4 gives group "004" and caption code "0040000"; a control with Tag
        // 65 there gives "0040065".
        const QString group = PadWithZeros(QString::number(screen.formNumber), 3);
        codes << group + "0000";
        for (QWidget* control : form->findChildren<QWidget*>()) {
            const QString tag = tagOf(control);
            const QString prefix = control->objectName().left(3);
            // Only controls whose names start with lbl, cmd, opt, fra or chk are looked up; a
            // tagged picture or text box adds no code.
            const bool translated = QStringList{"lbl", "cmd", "opt", "fra", "chk"}.contains(prefix);
            if (!tag.isEmpty() && translated)
                codes << group + PadWithZeros(tag, 4);
        }
    }
    return codes;
}

TEST(LanguageCoverage, EveryLanguageFileHoldsEveryCodeTheProgramAsksFor)
{
    TestProgram program;
    ScopedDialogs dialogs;
    dialogs->lenient();
    program.writeSettings({"[Config]", "UseExternalPlayer=0", "[Path]", "ProjectsDir=" + program.path("Projects")});
    program.writeFile("Projects/P/Config.txt", "[Config]\r\n");
    program.writeFile("Projects/P/Config.cfg", "[CONFIG]\r\n");
    Project.ProjectFolder = program.path("Projects/P");
    Project.PlayerType = 4; // Panel: every section of the parameter dialogs shows
    Project.PlayerMode = 1;

    // The required set is the union of all three sources, so a code found by more than one counts
    // once.
    QSet<QString> required = codesNamedInSources() + runTimeCodes() + captionCodesOfScreens();
    const QStringList languages = QDir(builtProgramFolder() + "/Language").entryList({"*.lan"}, QDir::Files);
    // At least two language files must be installed, so the test cannot pass on an empty folder.
    ASSERT_GE(languages.size(), 2);
    for (const QString& language : languages) {
        const QString file = builtProgramFolder() + "/Language/" + language;
        // A language file that cannot be read becomes an empty list, so every required code is
        // reported missing for it.
        const IniText ini(readTextLines(file).value_or(QStringList()));
        QStringList missing;
        for (const QString& code : required)
            if (ini.value("Strings", code).value_or(QString()).isEmpty())
                missing << code;
        // QSet has no fixed order, so the list is sorted to keep the failure message the same from
        // run to run.
        missing.sort();
        EXPECT_TRUE(missing.isEmpty()) << language.toStdString() << " lacks " << missing.join(", ").toStdString();
        EXPECT_FALSE(ini.value("HelpFiles", "001").value_or(QString()).isEmpty()) << language.toStdString();
        const QString help = ini.value("HelpFiles", "001").value_or(QString());
        // The document named by 001 must exist in the built Help folder.
        EXPECT_TRUE(QFile::exists(builtProgramFolder() + "/Help/" + help)) << help.toStdString();
    }
}

// A language file is read as UTF-8 only when all of it is valid UTF-8: one line added in another
// encoding would turn every accented letter of the file into two wrong ones.
TEST(LanguageFiles, AreValidUtf8Throughout)
{
    const QString folder = builtProgramFolder() + "/Language";
    for (const QString& name : QDir(folder).entryList({"*.lan"}, QDir::Files)) {
        QFile file(folder + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8.decode(file.readAll());
        // hasError is checked after the whole file is decoded, so one bad byte anywhere fails the
        // file.
        EXPECT_FALSE(utf8.hasError()) << name.toStdString();
    }
}

} // namespace
