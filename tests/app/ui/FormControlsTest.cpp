// The screens whose layout is a Designer form keep every control that the code, the tests and the
// translation look up: the same name, the same kind of widget, the same Tag.

#include "app/ui/Widgets.h"
#include "app/ui/frmConfig.h"
#include "app/ui/frmMain.h"
#include "app/ui/frmSiNo.h"
#include "card/ui/frmCopiaFile.h"
#include "app/ui/frmProgress.h"
#include "card/ui/frmSelectFlash.h"
#include "device/ui/frmPanelExtra.h"
#include "device/ui/frmPlayerConfig.h"
#include "playlist/ui/frmPlaylistName.h"
#include "project/ui/frmCaricaProgetto.h"
#include "project/ui/frmRichiestaNomeForm.h"
#include "project/ui/frmSalva.h"
#include "project/ui/frmWizard1.h"
#include "project/ui/frmWizardDin1.h"
#include "project/ui/frmWizardModes.h"
#include "support/ui/ScriptedDialogs.h"
#include "support/TestProgram.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct FormControls {
    const char* screen;
    std::function<QWidget*()> make;
    QStringList controls; // "class name", then the Tag if it has one, then "#index" for a member of a control array
};

std::vector<FormControls> formScreens()
{
    return {
        {"frmCopiaFile", [] { return new frmCopiaFile; },
         {"QLabel lblFileMp3 3", "QToolButton picDisk", "QListWidget DirDirectoryMp3", "QListWidget filMp3",
          "QToolButton cmdAggiungiFile", "QToolButton cmdAggiungiTuttiFiles", "QToolButton cmdRimuoviFile",
          "QToolButton cmdRimuoviTuttiFile", "QLabel lblFileMemoryCard 4", "QListWidget filMemoryCard",
          "QLabel lblSpazioLibero", "QToolButton picHelp", "QToolButton picSi", "ClickableLabel lblYes 1",
          "QToolButton cmdPlayFileSx", "QToolButton cmdStopFileSx"}},
        {"frmPlayerConfig", [] { return new frmPlayerConfig; },
         {"QLabel picSecuritySmall", "QLabel picDinSmall", "QLabel lblNomeProgetto", "QLabel lblModoDin",
          "QLabel lblModoReplay", "QLabel lblModoPanel", "QLabel lblVolume 1", "QSlider sliVolume",
          "QLabel lblVolume_DB", "QLabel lblLoudness 2", "QSlider sliLoudness", "QLabel lblLoudness_dB",
          "QLabel lblTreble 3", "QSlider sliTreble", "QLabel lblTreble_dB", "QLabel lblBass 4",
          "QSlider sliBass", "QLabel lblBass_dB", "QGroupBox fraMonitor 5", "QRadioButton optMonitor_Off 35",
          "QRadioButton optMonitor_On 31", "QGroupBox fraAnalyzer 6", "QRadioButton optAlalizer_Off 35",
          "QRadioButton opt_Analizer_On 31", "QGroupBox fraIMOD 7", "QRadioButton optIMOD_ActiveHigh 8",
          "QRadioButton optIMOD_ActiveLow 9", "QGroupBox fraTPCM 10", "QRadioButton optTPCM_On 31",
          "QRadioButton optTPCM_Off 35", "QLineEdit lstTPCM", "QToolButton u_dTPCM_Up",
          "QToolButton u_dTPCM_Down", "QLabel lblTPCMUnit 11", "QGroupBox fraMICP 12",
          "QRadioButton optMICP_Zero", "QRadioButton optMICP_ContinuosPlay 13", "QGroupBox fraMirs 14",
          "QRadioButton optMirs_Zero", "QRadioButton optMIRS_Restart 15", "QGroupBox fraMPLL 16",
          "QRadioButton optMPLL_loop", "QRadioButton optMPLL_NoLoop", "QGroupBox fra232", "QLabel lblConfig232",
          "QToolButton cmdConfigure232", "ClickableLabel lblConfigure232 65", "QLabel lblRS232",
          "QGroupBox fra485 64", "QLabel lblConfigPorta485 68", "QToolButton picConfig485",
          "ClickableLabel lblConfig485 65", "QLabel lbl485 64", "QGroupBox fraExtra 66",
          "QToolButton cmdConfigureExtra 65", "QGroupBox fraFADE 67", "QToolButton picConfiguraFade",
          "ClickableLabel lblConfiguraFade 65", "QGroupBox fraCopiaFilesFlash 46",
          "QToolButton cmdCopiaFileManuale", "ClickableLabel lblManualFileCopy 46", "QLabel picDin",
          "QLabel picReplay", "QLabel picPanel", "QLabel lblModoDinBig", "QLabel lblModoReplayBig",
          "QLabel lblModoPanelBig", "QGroupBox fra232bis", "QLabel lblConfig232bis",
          "QToolButton cmdConfigure232bis", "ClickableLabel lblConfigure232bis", "QGroupBox fra485bis",
          "QLabel lblConfigPorta485bis", "QToolButton picConfig485bis", "ClickableLabel lblConfig485bis",
          "QToolButton picReport", "ClickableLabel lblReport 36", "QWidget picPlaylistCell",
          "QToolButton picPlaylist", "ClickableLabel lblPlaylist 38", "QWidget picPalinsestoCell",
          "QToolButton picPalinsesto", "ClickableLabel lblPalinsesto 39", "QToolButton picCancellaFlash",
          "ClickableLabel lblCancellaFlash 40", "QToolButton picRecordFlash", "ClickableLabel lblRecordFlash 41",
          "QToolButton picSave", "ClickableLabel lblSave 44", "QToolButton picEsci",
          "ClickableLabel lblTermina 45", "QToolButton picHelp", "QLabel lblPathMemoryCard 29",
          "QLabel lblTipoPlayer"}},
        {"frmConfig", [] { return new frmConfig; },
         {"QLabel lblLanguage 4", "QComboBox cmbLanguage", "QLabel lblMp3_Dir 1", "QLineEdit txtProjectDir",
          "QToolButton cmdSelPrjDir", "QLabel lblPlayer 6", "QRadioButton optInternal 13",
          "QRadioButton optExternal 14", "QToolButton cmdSave", "ClickableLabel lblSave 2",
          "QToolButton cmdExit", "ClickableLabel lblEsci 3", "QToolButton picHelp"}},
        {"frmSelectFlash", [] { return new frmSelectFlash; },
         {"QLabel lblMp3_Dir 3", "QComboBox cmdFlash", "QToolButton picOpen", "ClickableLabel lblExplore 4",
          "QLabel lblNoCard", "QToolButton picAltraCartella", "ClickableLabel lblAltraCartella 7",
          "QToolButton picCancel", "ClickableLabel lblCancel 6", "QToolButton picOk", "ClickableLabel lblOk 5"}},
        {"frmMain", [] { return new frmMain; },
         {"QToolButton picNuovoProgetto", "ClickableLabel lblNuovoProgetto 1",
          "ClickableLabel lblCaricaDaDisco 2", "ClickableLabel lblConfigurazione 4", "QToolButton picEsci",
          "ClickableLabel lblUscita 3", "QToolButton picHelp"}},
        {"frmCaricaProgetto", [] { return new frmCaricaProgetto; },
         {"QLabel lblPrjInDefaultDir 1", "QToolButton picOpen", "ClickableLabel lblLoadSelected 2",
          "QToolButton picLoad", "ClickableLabel lblCaricaDaDisco 4", "QToolButton picLoadFlash",
          "ClickableLabel lblCaricaDaFlash 5", "QToolButton picIndietro", "ClickableLabel lblIndietro 3",
          "QToolButton picHelp"}},
        {"frmSalva", [] { return new frmSalva; },
         {"QLabel lblSalvaprogetto 0", "QCheckBox chkSaveMp3Inputs", "ClickableLabel lblSaveMp3Inputs 1",
          "QLabel lblNota 2", "QToolButton picGoBack", "ClickableLabel lblIndietro 3", "QToolButton picSalva",
          "ClickableLabel lblSalva 4"}},
        {"frmPlaylistName", [] { return new frmPlaylistName; },
         {"QLabel lblNomePlaylist 1", "QLineEdit txtNomePlaylist", "QLabel lblCaratteriDisponibili 2",
          "QLabel lblWarn 5", "QToolButton picCancel", "ClickableLabel lblCanc 4", "ClickableLabel lblOk 3",
          "QToolButton picOk"}},
        {"frmProgress", [] { return new frmProgress; },
         {"QLabel lblOperazione", "QLabel lblNumFile", "QProgressBar picBar", "QToolButton picAnnulla",
          "ClickableLabel lblAnnulla 1"}},
        {"frmRichiestaNomeForm", [] { return new frmRichiestaNomeForm; },
         {"QLabel lblDigitareNomeProgetto 1", "QLineEdit txtNomeProgetto", "QLabel lblNota", "QToolButton picGoBack",
          "ClickableLabel lblIndietro 4", "QToolButton picHelp", "ClickableLabel lblOn 3", "QToolButton picGoOn"}},
        {"frmWizard1", [] { return new frmWizard1; },
         {"TypePicture picSecurity", "TypePicture picDin", "TypePicture picReplay", "TypePicture picPanel",
          "QFrame shaSecurity", "QFrame shaDIN", "QFrame shaReplay", "QFrame shaPanel", "QToolButton picGoBack",
          "ClickableLabel lblIndietro 2", "QToolButton picHelp", "ClickableLabel lblOn 1", "QToolButton picGoOn"}},
        {"frmWizardDin1", [] { return new frmWizardDin1; },
         {"QLabel lblSelectType 7", "QRadioButton optDinPlayer_0 #0", "ClickableLabel lblOpt_0 8 #0",
          "QRadioButton optDinPlayer_1 2 #1", "ClickableLabel lblOpt_1 2 #1", "QRadioButton optDinPlayer_2 3 #2",
          "ClickableLabel lblOpt_2 9 #2", "QRadioButton optDinPlayer_3 4 #3", "ClickableLabel lblOpt_3 4 #3",
          "QToolButton picGoBack", "ClickableLabel lblIndietro 6", "QToolButton picHelp", "ClickableLabel lblOn 5",
          "QToolButton picGoOn"}},
        {"frmWizardReplay1", [] { return new frmWizardReplay1; },
         {"QLabel lblSelectType 6", "QRadioButton optReplay_1 1 #1", "QRadioButton optReplay_11 2 #11",
          "QComboBox cmbOrario", "QRadioButton optReplay_21 3 #21", "QComboBox cmbPlaylist", "QToolButton picGoBack",
          "ClickableLabel lblIndietro 5", "QToolButton picHelp", "ClickableLabel lblOn 4", "QToolButton picGoOn"}},
        {"frmWizardPanel1", [] { return new frmWizardPanel1; },
         {"QLabel lblSelectType 6", "QRadioButton optPanel_1 1 #1", "QRadioButton optPanel_2 2 #2",
          "QRadioButton optPanel_21 3 #21", "QComboBox cmbPlaylist", "QToolButton picGoBack",
          "ClickableLabel lblIndietro 5", "QToolButton picHelp", "ClickableLabel lblOn 4", "QToolButton picGoOn"}},
        {"frmPanelExtra", [] { return new frmPanelExtra; },
         {"QLabel lblDescrizione_1 1 #1", "QComboBox cmbOMON", "QCheckBox chkPonte 4", "QLabel lblDescrizione_2 93 #2",
          "QComboBox cmbMomd", "QFrame picIR", "QLabel lblParametriIR 12", "QLabel lblDescrizione_3 5 #3",
          "QComboBox cmbPYDT", "QLabel lblDescrizione_4 6 #4", "QComboBox cmbPYDL", "QLabel lblDescrizione_5 7 #5",
          "QComboBox cmbTAPL", "QLabel lblDescrizione_6 8 #6", "QComboBox cmbRSPL", "QToolButton picDefaults",
          "ClickableLabel lblDefaults 9", "QToolButton imgHelp", "QToolButton picCancel", "ClickableLabel lblCanc 11",
          "QToolButton picSave", "ClickableLabel lblSave 10"}},
        {"frmSiNo", [] { return new frmSiNo; },
         {"QLabel lblNota", "AnswerArea cmdSi", "QToolButton picSi", "ClickableLabel lblYes", "AnswerArea cmdNo",
          "QToolButton picNo", "ClickableLabel lblNo"}},
    };
}

TEST(FormControls, EveryControlKeepsItsNameKindAndTag)
{
    TestProgram program;
    ScopedDialogs dialogs;
    dialogs->lenient();
    for (const FormControls& screen : formScreens()) {
        SCOPED_TRACE(screen.screen);
        std::unique_ptr<QWidget> form(screen.make());
        EXPECT_EQ(form->objectName(), screen.screen);
        for (const QString& entry : screen.controls) {
            QStringList parts = entry.split(' ');
            const QString index = parts.last().startsWith('#') ? parts.takeLast().mid(1) : QString();
            const QString name = parts[1];
            const QList<QWidget*> found = form->findChildren<QWidget*>(name);
            ASSERT_EQ(found.size(), 1) << name.toStdString();
            EXPECT_TRUE(found[0]->inherits(parts[0].toLatin1().constData())) << name.toStdString();
            EXPECT_EQ(tagOf(found[0]), parts.value(2)) << name.toStdString();
            EXPECT_EQ(found[0]->property("Index").toString(), index) << name.toStdString();
        }
    }
}

} // namespace
